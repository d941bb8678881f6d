// The install journal that a start reads back from the data directory, where a kill (or anyone) may
// have left any bytes: it is either read or refused with an error. What is read names only paths
// inside the set and a list that reads, and writing it out again reads back the same.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "update/data_directory.h"
#include "update/staged_install.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hollin::update;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    InstallJournal journal;
    try {
        journal = ParseInstallJournal(text);
    } catch (const std::exception&) {
        return 0;
    }
    for (const std::string& path : journal.moves)
        if (!IsUsableListedPath(path)) std::abort();
    const InstallJournal again = ParseInstallJournal(FormatInstallJournal(journal.moves, journal.list_bytes));
    if (again.moves != journal.moves || again.list_bytes != journal.list_bytes) std::abort();
    return 0;
}
