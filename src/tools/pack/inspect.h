#pragma once
// `hollin-pack inspect FILE`: a bundle's header and its assets, one line each, as text.

#include <filesystem>
#include <ostream>

namespace hollin::tools {

/// Writes the report to `out`; problems (a file that is no bundle, an asset that does not decode)
/// go to `err`. Returns the process exit code: 0 when everything read, 1 otherwise.
int Inspect(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace hollin::tools
