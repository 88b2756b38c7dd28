// Writes begun now and finished together (BeginWrite, FinishWrites): nothing changes under a
// file's name until the finish, each file then holds its new content with its old mode, a
// write dropped unfinished leaves nothing behind, a file that another program changed in the
// meantime is still written by the file rules, and the routes that need no rename are done
// at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "store/safe_file.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty::files {
namespace {

namespace fs = std::filesystem;

constexpr WriteRules kRules{Mode::Binary, OtherKinds::WriteDirectly, InPlace::Exact, ".batch-"};

class PendingWrites : public testing::Test {
protected:
    // The names in the folder that a pending write's new file has.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> names;
        for (const std::string& name : scratch_.Names()) {
            if (name.starts_with(".batch-")) {
                names.push_back(name);
            }
        }
        return names;
    }

    PendingWrite Begin(const std::string& name, const std::string& bytes) {
        auto begun = BeginWrite(scratch_.File(name), bytes, kRules);
        EXPECT_TRUE(std::holds_alternative<PendingWrite>(begun)) << name;
        return std::holds_alternative<PendingWrite>(begun) ? std::get<PendingWrite>(std::move(begun))
                                                           : PendingWrite();
    }

    test::ScratchDirectory scratch_;
};

TEST_F(PendingWrites, ChangeNothingUntilTheyAreFinishedTogether) {
    scratch_.Write("old.txt", "the old content");
    ASSERT_EQ(::chmod(scratch_.File("old.txt").c_str(), 0640), 0);
    std::vector<PendingWrite> writes;
    writes.push_back(Begin("old.txt", "new content"));
    writes.push_back(Begin("fresh.txt", "a new file"));
    fs::create_directory(scratch_.path() / "sub");
    writes.push_back(Begin("sub/deeper.txt", "in a folder of its own"));
    EXPECT_EQ(scratch_.Read("old.txt"), "the old content");
    EXPECT_FALSE(fs::exists(scratch_.path() / "fresh.txt"));
    const std::vector<std::string> pending = Temporaries();
    ASSERT_EQ(pending.size(), 2u);
    for (const std::string& name : pending) {
        EXPECT_TRUE(name.ends_with(".tmp")) << name;
        EXPECT_EQ(name.size(), std::string(".batch-").size() + 8 + 4) << name;
        EXPECT_FALSE(IsTemporaryName(name)) << "not the birth data's: " << name;
    }

    const std::vector<WriteResult> results = FinishWrites(writes);
    ASSERT_EQ(results.size(), 3u);
    for (const WriteResult& result : results) {
        EXPECT_EQ(result.outcome, WriteOutcome::Written) << result.error.message();
    }
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(scratch_.Read("old.txt"), "new content");
    EXPECT_EQ(scratch_.Read("fresh.txt"), "a new file");
    EXPECT_EQ(scratch_.Read("sub/deeper.txt"), "in a folder of its own");
    struct stat seen {};
    ASSERT_EQ(::stat(scratch_.File("old.txt").c_str(), &seen), 0);
    EXPECT_EQ(seen.st_mode & 07777, 0640u);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    EXPECT_EQ(scratch_.Names(), (std::vector<std::string>{"fresh.txt", "old.txt", "sub"}));
}

TEST_F(PendingWrites, LeaveNothingWhenDroppedUnfinished) {
    scratch_.Write("old.txt", "the old content");
    {
        std::vector<PendingWrite> writes;
        writes.push_back(Begin("old.txt", "new content"));
        writes.push_back(Begin("fresh.txt", "a new file"));
        PendingWrite moved = std::move(writes[1]);
        writes[0] = std::move(moved);
        EXPECT_EQ(Temporaries().size(), 1u) << "the write given up removed its file";
    }
    EXPECT_EQ(scratch_.Names(), std::vector<std::string>{"old.txt"});
    EXPECT_EQ(scratch_.Read("old.txt"), "the old content");
}

// Another program changes a file between the begin and the finish: the write still follows
// the file rules for what is there then.
TEST_F(PendingWrites, WriteAgainAFileThatChangedMeanwhile) {
    const struct {
        const char* name;
        void (*change)(const test::ScratchDirectory&);
        const char* otherName;  // a second name that must show the new content, if any
    } cases[] = {
        {"linked.txt",
         [](const test::ScratchDirectory& s) {
             fs::create_hard_link(s.path() / "linked.txt", s.path() / "second.txt");
         },
         "second.txt"},
        {"replaced.txt",
         [](const test::ScratchDirectory& s) {
             s.Write("other.txt", "another program's save");
             fs::rename(s.path() / "other.txt", s.path() / "replaced.txt");
         },
         nullptr},
        {"made.txt", [](const test::ScratchDirectory& s) { s.Write("made.txt", "made meanwhile"); },
         nullptr},
        {"mode.txt",
         [](const test::ScratchDirectory& s) {
             ::chmod(s.File("mode.txt").c_str(), 0604);
         },
         nullptr},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) != "made.txt") {
            scratch_.Write(c.name, "the old content");
        }
        std::vector<PendingWrite> writes;
        writes.push_back(Begin(c.name, "new content"));
        c.change(scratch_);
        const std::vector<WriteResult> results = FinishWrites(writes);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].outcome, WriteOutcome::Written) << c.name;
        EXPECT_EQ(scratch_.Read(c.name), "new content") << c.name;
        if (c.otherName != nullptr) {
            EXPECT_EQ(scratch_.Read(c.otherName), "new content") << c.name;
        }
        EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << c.name;
    }
    struct stat seen {};
    ASSERT_EQ(::stat(scratch_.File("mode.txt").c_str(), &seen), 0);
    EXPECT_EQ(seen.st_mode & 07777, 0604u) << "the mode it had at the finish";
}

// A file with a second name is written in place, and a missing folder fails: both at once,
// leaving nothing pending.
TEST_F(PendingWrites, AreNotLeftWhereNoRenameIsMade) {
    scratch_.Write("one.txt", "the old content");
    fs::create_hard_link(scratch_.path() / "one.txt", scratch_.path() / "two.txt");
    auto linked = BeginWrite(scratch_.File("one.txt"), "new content", kRules);
    ASSERT_TRUE(std::holds_alternative<WriteResult>(linked));
    EXPECT_EQ(std::get<WriteResult>(linked).outcome, WriteOutcome::Written);
    EXPECT_EQ(scratch_.Read("two.txt"), "new content");
    auto missing = BeginWrite(scratch_.File("none/a.txt"), "new content", kRules);
    ASSERT_TRUE(std::holds_alternative<WriteResult>(missing));
    EXPECT_EQ(std::get<WriteResult>(missing).outcome, WriteOutcome::Failed);
    EXPECT_EQ(std::get<WriteResult>(missing).error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(scratch_.Names(), (std::vector<std::string>{"one.txt", "two.txt"}));
}

}  // namespace
}  // namespace kalvinty::files
