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

}  // namespace

InstallJournal ParseInstallJournal(std::string_view text) {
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
    if (count < 0) throw std::runtime_error("the journal's count of moves is negative");
    InstallJournal journal;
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

namespace {

/// Step 2: moves each file still staged over its target. When `resuming`, a file no longer staged
/// was moved before the interruption; otherwise it is an error. The moves are independent (the
/// journal holds whatever order they end in), so they run on several threads: replacing a file
/// makes the file system start writing the new one out, which is most of an install's time. The
/// target folders are made first, on this thread (links on the way replaced, not followed).
void MoveStaged(const std::string& data_dir, const std::vector<std::string>& moves, bool resuming) {
    std::set<fs::path> folders;
    for (const std::string& path : moves) folders.insert(fs::path(data_dir + path).parent_path());
    for (const fs::path& folder : folders) MakeFoldersInside(data_dir, folder);
    engine::ParallelFor(moves.size(), [&](std::size_t i) {
        const fs::path staged = data_dir + std::string(kStagingFolder) + moves[i];
        const fs::path target = data_dir + moves[i];
        std::error_code ec;
        // A staged file reached through a link would be taken from outside the data directory.
        if (PassesThroughLink(data_dir, staged) || !fs::is_regular_file(fs::symlink_status(staged, ec))) {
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
    MakeFoldersInside(data_dir, journal.parent_path());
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
    // A journal reached through a link is not the data directory's own.
    if (PassesThroughLink(data_dir, journal) || !fs::exists(fs::symlink_status(journal, ec)))
        return RecoveryResult::NothingToDo;
    try {
        // As large as the largest list with a path per line, and a little more.
        const std::uintmax_t limit = 2 * engine::ResourceListLimits::max_bytes.Get() + 4096;
        if (fs::file_size(journal) > limit)
            throw std::runtime_error("the journal is larger than " + std::to_string(limit) + " bytes");
        const InstallJournal j = ParseInstallJournal(ReadWholeFile(journal));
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

void RemoveInstallTemporaries(const std::string& data_dir) {
    const fs::path journal = data_dir + std::string(kInstallJournal);
    const auto clear = [](const fs::path& folder, const std::string& prefix) {
        std::error_code ec;
        std::vector<fs::path> left;
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
            if (e.path().filename().string().starts_with(prefix)) left.push_back(e.path());
        for (const fs::path& path : left) {
            fs::remove(path, ec);  // a link goes as a link
            if (ec) engine::Log::Error("cannot remove " + path.string() + ": " + ec.message());
        }
    };
    clear(data_dir, kResourceList + ".tmp");
    if (!PassesThroughLink(data_dir, journal))
        clear(journal.parent_path(), journal.filename().string() + ".tmp");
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
    const fs::path journal = data_dir + std::string(kInstallJournal);
    if (PassesThroughLink(data_dir, journal)) return;
    fs::remove(journal, ec);
    if (ec) engine::Log::Error("cannot remove the install journal: " + ec.message());
}

}  // namespace hollin::update
