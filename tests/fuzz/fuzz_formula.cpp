// libFuzzer entry: arbitrary text and parameters read by the formula library alone,
// with no application and no window.
#include "formula_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString problem =
        fuzzing::checkFormula(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "formula check failed: %s\n", problem.toUtf8().constData());
        std::abort();
    }
    return 0;
}
