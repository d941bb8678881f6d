#pragma once
// Installing the files that hot update staged, so that a kill at any instant leaves a data
// directory that the next start completes.
//
// The invariant: while no install journal exists, every file that the data directory's "files.txt"
// lists has the bytes the list gives for it (or the list is absent and the set counts as
// incomplete). An install has to replace many files and the list, and no single rename does all of
// that, so it goes through a journal:
//
//   1. The journal "_update/install" is written atomically (and flushed): the staged paths to move
//      and the new list's bytes. From here on the journal, not "files.txt", says what the set is
//      becoming. (The staged bytes were verified against the new list as they were downloaded.)
//   2. Each staged file "_temp/<path>" is renamed over "<path>": one atomic step per file, so a file
//      is always either still staged or wholly in place, never half-copied.
//   3. The new "files.txt" is written atomically.
//   4. The journal is removed.
//
// A kill before 1 leaves the old set and its old list untouched (the staged files count as current
// by their MD5 at the next update). A kill between 1 and 4 leaves the journal: at the next start,
// before anything reads the set, RecoverInterruptedInstall repeats 2 for the files still staged
// (those already moved are where they belong), then 3 and 4. Every step can be repeated, so a kill
// during recovery is recovered the same way. When an install or a recovery cannot finish (a rename
// refused, a damaged journal), the set is marked incomplete instead: "files.txt" and the journal are
// removed, and the next start extracts the packaged set again and updates from there. At no point
// is a list present that names a file with other bytes than it lists, outside a journal.
//
// This holds for a process that is killed: what it wrote is in the system's file cache, and renames
// are atomic. The journal and the list are flushed to disk as they are written; the staged files are
// not (flushing hundreds of megabytes of downloads, or the whole file system, would cost more than
// the transfer), so after a power cut the file system's own recovery decides what they hold.
//
// Blocking file I/O: main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace hollin::update {

/// The journal's path below the data directory.
inline constexpr std::string_view kInstallJournal = "_update/install";

/// Moves each staged path ("_temp/" + path, below `data_dir`) over its target and writes
/// `list_bytes` as the new "files.txt", as described above. `moves` are checked listed paths whose
/// staged bytes match the new list. Throws std::filesystem::filesystem_error when it cannot finish:
/// before the journal is written nothing has changed; after it, the set has been marked incomplete
/// (AbandonInstall).
void InstallStaged(const std::string& data_dir, const std::vector<std::string>& moves,
                   std::string_view list_bytes);

/// The journal's bytes for these moves and list (what step 1 writes).
std::string FormatInstallJournal(const std::vector<std::string>& moves, std::string_view list_bytes);

/// What a journal says: the staged paths to move and the new list's bytes.
struct InstallJournal {
    std::vector<std::string> moves;
    std::string list_bytes;
};
/// Reads a journal back (it comes from the disk, where a kill or anyone may have left anything),
/// checking all of it: its header, its count, every path (IsUsableListedPath) and the list. Throws
/// std::runtime_error (engine::ResourceListError for the list) saying what is wrong.
InstallJournal ParseInstallJournal(std::string_view text);

enum class RecoveryResult {
    NothingToDo,  // no journal
    Completed,    // an interrupted install was finished
    Abandoned,    // it could not be finished: the set is marked incomplete
};

/// Finishes an install that was interrupted, if the journal says there is one. Never throws: what
/// goes wrong is logged and the set marked incomplete.
RecoveryResult RecoverInterruptedInstall(const std::string& data_dir);

/// Removes what a write killed halfway left behind: the temporary files that the resource list and the
/// journal are written through (names starting with "files.txt.tmp" in `data_dir`, "install.tmp" in
/// its "_update/"). Run at start, before anything else writes. Never throws (what cannot be removed is
/// logged).
void RemoveInstallTemporaries(const std::string& data_dir);

/// Marks the set incomplete, so the next start extracts it again: removes "files.txt", then the
/// journal. Never throws (what cannot be removed is logged).
void AbandonInstall(const std::string& data_dir);

}  // namespace hollin::update
