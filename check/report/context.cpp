#include "report/context.h"

#include <cstdio>

namespace check {

std::string iso_date(long long date)
{
    // Days to a civil date by arithmetic alone: no time zone, and no gmtime, which is not safe
    // in threads and differs on Windows.
    long long days = date >= 0 ? date / 86400 : (date - 86399) / 86400;
    long long seconds = date - days * 86400;
    long long z = days + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long day = doy - (153 * mp + 2) / 5 + 1;
    long long month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[128]; // room for any long long, which the compiler cannot rule out
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", year, month, day,
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace check
