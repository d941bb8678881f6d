/*
 * Reports a broken stack promise on stderr with its source location, then aborts, so the caller
 * never resumes.
 */
#include "binding/stack_guard.h"

#include <cstdio>
#include <cstdlib>

namespace hollin::binding::detail {

void StackImbalance(const char* file, int line, int expected, int actual) {
    std::fprintf(stderr, "%s:%d: Lua stack imbalance: expected top %d, found %d\n", file, line, expected,
                 actual);
    std::abort();
}

}  // namespace hollin::binding::detail
