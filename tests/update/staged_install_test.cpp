// The crash-safe install of staged files: an install interrupted at each step is finished at the next
// start, and one that cannot be finished leaves a set that counts as incomplete.

#include "update/staged_install.h"

#include "hot_update_fixture.h"

namespace hollin::update::testing {
namespace {

class StagedInstallTest : public UpdateTest {
  protected:
    void SetUp() override {
        UpdateTest::SetUp();
        Prepare();
    }

    /// The installed set, and the new one staged.
    void Prepare() {
        fs::remove_all(data_);
        for (const auto& [path, bytes] : old_) WriteFile(data_ + path, bytes);
        WriteFile(data_ + "files.txt", ListOf(old_));
        for (const auto& [path, bytes] : new_) WriteFile(data_ + "_temp/" + path, bytes);
    }

    /// What a kill leaves after the journal, `moved` renames and (if `listed`) the new list.
    void Interrupt(std::size_t moved, bool listed) {
        WriteFile(data_ + std::string(kInstallJournal), FormatInstallJournal(Paths(), ListOf(new_, 2)));
        for (std::size_t i = 0; i < moved; ++i) {
            fs::create_directories(fs::path(data_ + new_[i].first).parent_path());
            fs::rename(data_ + "_temp/" + new_[i].first, data_ + new_[i].first);
        }
        if (listed) WriteFile(data_ + "files.txt", ListOf(new_, 2));
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& [path, bytes] : new_) paths.push_back(path);
        return paths;
    }

    void ExpectNewSet() {
        for (const auto& [path, bytes] : new_) {
            EXPECT_EQ(ReadFile(data_ + path), bytes) << path;
            EXPECT_FALSE(fs::exists(data_ + "_temp/" + path)) << path;
        }
        EXPECT_EQ(ReadFile(data_ + "files.txt"), ListOf(new_, 2));
        EXPECT_FALSE(fs::exists(data_ + std::string(kInstallJournal)));
    }

    const Files old_ = {{"a.bin", "old a"}, {"lua/b.bin", "old b"}, {"c.bin", "old c"}};
    const Files new_ = {{"a.bin", "new a"}, {"lua/b.bin", "new b"}, {"c.bin", "new c"}, {"d/e.bin", "new e"}};
};

TEST_F(StagedInstallTest, InstallsTheStagedFilesAndTheListWithoutLeavingAJournal) {
    InstallStaged(data_, Paths(), ListOf(new_, 2));
    ExpectNewSet();
    EXPECT_EQ(RecoverInterruptedInstall(data_), RecoveryResult::NothingToDo);
    ExpectNewSet();
}

TEST_F(StagedInstallTest, AnInstallInterruptedAtAnyStepIsFinishedAtTheNextStart) {
    const struct {
        std::size_t moved;
        bool listed;
    } cases[] = {{0, false}, {1, false}, {3, false}, {4, false}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.moved << " moved, list " << (c.listed ? "written" : "not written"));
        Prepare();
        Interrupt(c.moved, c.listed);
        EXPECT_EQ(RecoverInterruptedInstall(data_), RecoveryResult::Completed);
        ExpectNewSet();
    }
}

TEST_F(StagedInstallTest, TheUpdateManagerFinishesAnInterruptedInstallWhenItIsCreated) {
    Interrupt(2, false);
    engine::DontDestroyOnLoad(*engine::SceneObject::Create(core::Facade::kRootObjectName));
    core::AppFacade::Instance().AddManager<GameManager>(core::ManagerName::Game);
    ExpectNewSet();
}

TEST_F(StagedInstallTest, WhatCannotBeFinishedLeavesASetThatCountsAsIncomplete) {
    const std::string journal = data_ + std::string(kInstallJournal);
    const struct {
        const char* label;
        std::string text;
    } damaged[] = {
        {"no header", "1\na.bin\n" + ListOf(new_, 2)},
        {"cut off", FormatInstallJournal(Paths(), "").substr(0, 30)},
        {"a path outside", FormatInstallJournal({"../a.bin"}, ListOf(new_, 2))},
        {"a list that does not read", FormatInstallJournal(Paths(), "a.bin|x|y|z\n")},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.label);
        Prepare();
        WriteFile(journal, c.text);
        engine::LogCapture log;
        EXPECT_EQ(RecoverInterruptedInstall(data_), RecoveryResult::Abandoned);
        EXPECT_TRUE(log.Contains("an interrupted install cannot be finished"));
        EXPECT_FALSE(fs::exists(data_ + "files.txt"));
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_FALSE(fs::exists(persistent_ / "a.bin"));
    }

    // A rename refused halfway through an install (a folder where a file goes).
    Prepare();
    fs::create_directories(data_ + "d/e.bin/in-the-way");
    EXPECT_THROW(InstallStaged(data_, Paths(), ListOf(new_, 2)), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(data_ + "files.txt"));
    EXPECT_FALSE(fs::exists(journal));

    // A staged file gone missing before the install: nothing is installed under a list that names it.
    Prepare();
    fs::remove(data_ + "_temp/c.bin");
    EXPECT_THROW(InstallStaged(data_, Paths(), ListOf(new_, 2)), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(data_ + "files.txt"));
}

// What a write killed halfway leaves (the temporary files of the list and of the journal) is removed at
// start; the list, the journal and the downloads are not, and a link among them goes as a link.
TEST_F(StagedInstallTest, TheTemporariesOfAKilledWriteAreRemovedAtStart) {
    const fs::path outside = root_ / "outside.txt";
    WriteFile(outside, "not the player's");
    for (const char* left : {"files.txt.tmp", "files.txt.tmp-123-0", "_update/install.tmp-123-4"})
        WriteFile(data_ + left, "cut short");
    fs::create_symlink(outside, data_ + "files.txt.tmp-9-9");
    Interrupt(0, false);  // a journal, which recovery needs
    WriteFile(data_ + "_update/download/7", "a download in progress");
    RemoveInstallTemporaries(data_);
    for (const char* gone :
         {"files.txt.tmp", "files.txt.tmp-123-0", "_update/install.tmp-123-4", "files.txt.tmp-9-9"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(data_ + gone))) << gone;
    for (const char* kept : {"files.txt", "_update/install", "_update/download/7"})
        EXPECT_TRUE(fs::exists(data_ + kept)) << kept;
    EXPECT_EQ(ReadFile(outside), "not the player's");
}

}  // namespace
}  // namespace hollin::update::testing
