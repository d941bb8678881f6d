#pragma once
// Content that did not load — a template or scene with bad JSON, an unknown component or field, a
// broken reference, a missing file, a bundle holding them that cannot be read — is an error of the
// run, not only a log line: reported here, it is logged as an error naming the file and counted as a
// content failure (run_failures.h), so the run cannot end with status 0. Main thread only.

#include <string>

namespace hollin::engine {

void ReportContentError(std::string text);

}  // namespace hollin::engine
