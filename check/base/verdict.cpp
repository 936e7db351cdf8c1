// The verdicts' short codes, as the reports and the gradebooks write them.
#include "base/verdict.h"

namespace check {

const char *code(Verdict verdict)
{
    static const char *const codes[] = {"AC", "PE", "WA", "RE", "MLE", "TLE", "OLE", "CE", "MISS"};
    return codes[static_cast<int>(verdict)];
}

} // namespace check
