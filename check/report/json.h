// The whole judged result as JSON, for any program to read: every folder, program, verdict,
// place, slip, hint and run, with the words the checker says of them; and the groups of what to
// explain again. Its schema is
// docs/result.schema.json; `json_version` changes with any change a reader would notice.
#pragma once

#include "report/context.h"
#include "result/result.h"
#include "words/words.h"

#include <string>
#include <vector>

namespace check {

constexpr int json_version = 2; // 2: the groups of what to explain again

std::string json(const std::vector<FolderResult> &results, const Words &words,
                 const Context &context);

} // namespace check
