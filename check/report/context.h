// What a report says of the run itself, beside the folders' results: the checker's version,
// when it ran, the limits and the grading it used.
#pragma once

#include "judge/folder.h"
#include "result/grade.h"
#include "result/result.h"

#include <string>

namespace check {

struct Context {
    std::string version; // the checker's
    long long date = 0;  // seconds since 1970, UTC: SOURCE_DATE_EPOCH's when that is set
    Settings settings;
    Grading grading;
};

// The date as ISO 8601 writes it in UTC: 2026-12-23T19:04:11Z.
std::string iso_date(long long date);

} // namespace check
