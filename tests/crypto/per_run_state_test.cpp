// The crypto folder's per-run state, the error sink, goes back to its start when the process state is
// reset.

#include <gtest/gtest.h>
#include "support/process_reset.h"

#include "crypto/error_sink.h"

namespace hollin::crypto {
namespace {

TEST(PerRunStateTest, TheErrorSinkIsFreshAfterAReset) {
    int lines = 0;
    hollin::testing::ExpectEachResets({
        {"the error sink", [&] { SetErrorSink([&](std::string_view) { ++lines; }); },
         [&] {
             const int before = lines;
             ReportError("per-run state test: to standard error");
             return lines == before;
         }},
    });
}

}  // namespace
}  // namespace hollin::crypto
