#include "update/staged_install.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/base/parallel_work.h"
#include "engine/bundles/resource_list.h"
#include "update/data_directory.h"

namespace hollin::update {

namespace fs = std::filesystem;

namespace {

// The journal's first line; a journal that does not start with it is not one of ours.
constexpr std::string_view kJournalHeader = "hollin install journal 1\n";

const std::string kResourceList(engine::kResourceListName);

struct Journal {
    std::vector<std::string> moves;
    std::string list_bytes;
};

/// Reads the journal back, checking all of it. Throws std::runtime_error saying what is wrong.
Journal ParseJournal(std::string_view text) {
    if (!text.starts_with(kJournalHeader)) throw std::runtime_error("the journal has no header");
    text.remove_prefix(kJournalHeader.size());
    const auto take_line = [&text]() {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) throw std::runtime_error("the journal is cut off");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        return line;
    };
    const std::int64_t count = engine::ParseResourceListNumber(take_line(), "the journal's count of moves");
    Journal journal;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string_view path = take_line();
        if (!IsUsableListedPath(path))
            throw std::runtime_error("the journal names a path outside the set: " + std::string(path));
        journal.moves.emplace_back(path);
    }
    journal.list_bytes = std::string(text);
    engine::ParseResourceList(journal.list_bytes);  // a list that would not read is no install
    return journal;
}

/// Step 2: moves each file still staged over its target. When `resuming`, a file no longer staged
/// was moved before the interruption; otherwise it is an error. The moves are independent (the
/// journal holds whatever order they end in), so they run on several threads: replacing a file
/// makes the file system start writing the new one out, which is most of an install's time. The
/// target folders are made first, one thread making each.
void MoveStaged(const std::string& data_dir, const std::vector<std::string>& moves, bool resuming) {
    std::set<fs::path> folders;
    for (const std::string& path : moves) folders.insert(fs::path(data_dir + path).parent_path());
    for (const fs::path& folder : folders) fs::create_directories(folder);
    engine::ParallelFor(moves.size(), [&](std::size_t i) {
        const fs::path staged = data_dir + std::string(kStagingFolder) + moves[i];
        const fs::path target = data_dir + moves[i];
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(staged, ec))) {
            if (resuming) return;
            throw fs::filesystem_error("no staged file to install", staged,
                                       std::make_error_code(std::errc::no_such_file_or_directory));
        }
        fs::rename(staged, target);
    });
}

/// Steps 3 and 4.
void Finish(const std::string& data_dir, const fs::path& journal, std::string_view list_bytes) {
    engine::WriteFileAtomically(data_dir + kResourceList, list_bytes);
    fs::remove(journal);
}

}  // namespace

std::string FormatInstallJournal(const std::vector<std::string>& moves, std::string_view list_bytes) {
    std::string text(kJournalHeader);
    text += std::to_string(moves.size()) + "\n";
    for (const std::string& path : moves) text += path + "\n";
    text += list_bytes;
    return text;
}

void InstallStaged(const std::string& data_dir, const std::vector<std::string>& moves,
                   std::string_view list_bytes) {
    const fs::path journal = data_dir + std::string(kInstallJournal);
    if (moves.empty()) {
        // Nothing to move: the list alone changes, in one atomic step.
        engine::WriteFileAtomically(data_dir + kResourceList, list_bytes);
        return;
    }
    fs::create_directories(journal.parent_path());
    engine::WriteFileAtomically(journal, FormatInstallJournal(moves, list_bytes));
    try {
        MoveStaged(data_dir, moves, false);
        Finish(data_dir, journal, list_bytes);
    } catch (...) {
        // Some files may be in place already: the old list no longer describes the set.
        AbandonInstall(data_dir);
        throw;
    }
}

RecoveryResult RecoverInterruptedInstall(const std::string& data_dir) {
    const fs::path journal = data_dir + std::string(kInstallJournal);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(journal, ec))) return RecoveryResult::NothingToDo;
    try {
        // As large as the largest list with a path per line, and a little more.
        const std::uintmax_t limit = 2 * engine::ResourceListLimits::max_bytes.Get() + 4096;
        if (fs::file_size(journal) > limit)
            throw std::runtime_error("the journal is larger than " + std::to_string(limit) + " bytes");
        const Journal j = ParseJournal(ReadWholeFile(journal));
        MoveStaged(data_dir, j.moves, true);
        Finish(data_dir, journal, j.list_bytes);
        engine::Log::Info("finished the interrupted install of " + std::to_string(j.moves.size()) + " files");
        return RecoveryResult::Completed;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("an interrupted install cannot be finished, so the resources will be "
                                       "extracted again: ") +
                           e.what());
        AbandonInstall(data_dir);
        return RecoveryResult::Abandoned;
    }
}

void AbandonInstall(const std::string& data_dir) {
    // The list goes first: without it the set counts as incomplete, whatever the journal says. A
    // list that cannot be removed keeps the journal, so the next start tries again.
    std::error_code ec;
    fs::remove(data_dir + kResourceList, ec);
    if (ec) {
        engine::Log::Error("cannot remove " + data_dir + kResourceList + ": " + ec.message());
        return;
    }
    fs::remove(data_dir + std::string(kInstallJournal), ec);
    if (ec) engine::Log::Error("cannot remove the install journal: " + ec.message());
}

}  // namespace hollin::update
