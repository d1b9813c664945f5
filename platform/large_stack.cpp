#include "platform/large_stack.h"

#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

void ensureLargeStack(int, char** argv, unsigned long long bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0)
        return;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= bytes)
        return;
    // Guard against a loop should the new limit not hold across exec.
    if (std::getenv("BRELOK_STACK_RAISED"))
        return;
    const rlim_t wanted =
        limit.rlim_max == RLIM_INFINITY ? rlim_t(bytes) : std::min<rlim_t>(bytes, limit.rlim_max);
    if (wanted <= limit.rlim_cur)
        return;
    limit.rlim_cur = wanted;
    if (setrlimit(RLIMIT_STACK, &limit) != 0)
        return;
    setenv("BRELOK_STACK_RAISED", "1", 1);
    execv("/proc/self/exe", argv);
    // exec failed: carry on with the stack there is.
}

} // namespace platform
