// The class's mistakes, grouped by what the checker found, for a teacher who explains them again:
// per program, the folders with the same slip in layout, the same difference in content, the
// same kind of compiler error or the same verdict; and the folders that handed in the same bytes.
// Read from the results' facts alone, never from their sentences.
#pragma once

#include "result/result.h"
#include "words/words.h"

#include <cstddef>
#include <string>
#include <vector>

namespace check {

enum class Finding {
    slip,             // a slip in layout: `slip`
    content,          // what differs in content has a name: `hint` on `line`, with `extra`
    other_content,    // the text says something else from `line` on, with no name for it
    compiler_error,   // a beginner's common compiler error: `compiler_error`
    waits_for_key,    // it waits for a key at its end, and ran out of time
    near_name,        // not there, but a file that may have been meant for it: `near_*`
    fixed_results,    // logic's source writes its results without computing them
    verdict,          // none of those: its verdict alone
    nothing_to_judge, // a folder that holds none of the four
    identical,        // folders whose sources are the same bytes
    count_,
};

constexpr std::size_t no_program = static_cast<std::size_t>(-1);

struct Group {
    std::size_t program = no_program; // in the lesson's order; none for a folder's whole
    Finding finding = Finding::verdict;
    Verdict verdict = Verdict::accepted;
    LayoutSlip slip;
    Hint hint = Hint::none;
    std::size_t line = 0;
    std::string extra;
    CompilerError compiler_error = CompilerError::count_;
    NearKind near_kind = NearKind::other_case;
    std::string near_name;
    std::string near_target;
    // For a verdict alone: the tutor's first sentence under it, where the verdict has one.
    const char *Words::*tutor = nullptr;
    std::vector<std::size_t> folders; // indexes in the results, in their order
};

// Each program's groups in the lesson's order, the largest first (at the same size, the one
// whose first folder comes first); then the groups of whole folders, those with nothing to judge
// and each set of identical hand-ins, by their first folder; last, the programs' groups that are
// only missing, which a class that must hand in all four holds for many. A folder is in a group
// for each thing found in it.
std::vector<Group> groups_of(const std::vector<FolderResult> &results);

} // namespace check
