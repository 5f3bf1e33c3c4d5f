// The steps of a safe save for a file written over a longer span: a temporary beside the target
// that replaces it only when finished and renamed, and that leaves the target as it was when it
// is dropped, fails or is forgotten; a stream kept open reads the file that is now the target.
#include "platform/safesave.h"

#include "support/filesizelimit.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Lists the bare names of a folder's entries without descending, so a test can see that only the
// target is left; a set makes the comparison independent of the order the directory gives.
std::set<std::string> namesin(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Every test starts from a fresh folder whose target already holds old content, so it can tell a
// replaced target from one left as it was.
class SaveTemporaryTest : public ::testing::Test {
protected:
    TempDir dir;
    // Initialised after dir because members are built in declaration order, so dir.file already
    // has a folder to name.
    std::string target = dir.file("result.mds");
    SaveTemporaryTest() { dir.write("result.mds", "the last run's"); }
};

TEST_F(SaveTemporaryTest, ADroppedTemporaryLeavesTheTargetAndNoOtherFile)
{
    SaveTemporary t;
    ASSERT_TRUE(t.open(target, "w").ok());
    ASSERT_NE(t.file(), nullptr);
    std::fputs("half of a new run's", t.file());
    // While open there are exactly two entries: the untouched target and the temporary, created in
    // the same folder.
    EXPECT_EQ(namesin(dir.path()).size(), 2u) << "the temporary beside the target";
    t.drop();
    EXPECT_FALSE(t.pending());
    EXPECT_EQ(t.file(), nullptr);
    EXPECT_EQ(readfile(target), "the last run's");
    EXPECT_EQ(namesin(dir.path()), std::set<std::string>{"result.mds"});
}

TEST_F(SaveTemporaryTest, AForgottenTemporaryIsDropped)
{
    {
        SaveTemporary t;
        ASSERT_TRUE(t.open(target, "w").ok());
        std::fputs("half of a new run's", t.file());
    }
    EXPECT_EQ(readfile(target), "the last run's");
    EXPECT_EQ(namesin(dir.path()), std::set<std::string>{"result.mds"});
}

TEST_F(SaveTemporaryTest, AFinishedTemporaryReplacesTheTargetWithItsPermissions)
{
    // A mode the replacement must take over from the target; the check below masks st_mode with
    // 07777 so only permission bits are compared.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    SaveTemporary t;
    ASSERT_TRUE(t.open(target, "w").ok());
    std::fputs("a whole new run's", t.file());
    // finish ends the writing and closes the stream, but the target changes only at replace: open,
    // write, finish, replace is the order.
    ASSERT_TRUE(t.finish().ok());
    EXPECT_EQ(t.file(), nullptr);
    EXPECT_EQ(readfile(target), "the last run's") << "replaced before the rename";
    ASSERT_TRUE(t.replace().ok());
    EXPECT_FALSE(t.pending());
    EXPECT_EQ(readfile(target), "a whole new run's");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(namesin(dir.path()), std::set<std::string>{"result.mds"});
}

TEST_F(SaveTemporaryTest, AStreamKeptOpenReadsTheFileThatBecameTheTarget)
{
    SaveTemporary t;
    // Opened for update so the same stream can be read back after the rename.
    ASSERT_TRUE(t.open(target, "w+b").ok());
    std::FILE* stream = t.file();
    std::fputs("records", stream);
    // finish(true) keeps the stream open and gives it up: file() turns null and the caller must
    // fclose it.
    ASSERT_TRUE(t.finish(true).ok());
    EXPECT_EQ(t.file(), nullptr) << "the stream is the caller's now";
    ASSERT_TRUE(t.replace().ok());
    EXPECT_EQ(readfile(target), "records");
    char back[8] = {};
    std::rewind(stream);
    EXPECT_EQ(std::fread(back, 1, 7, stream), 7u);
    EXPECT_STREQ(back, "records");
    struct stat open {
    }, named{};
    // Equal inode numbers on the open stream and on the target's name show that the rename moved
    // the written file itself into place.
    ASSERT_EQ(fstat(fileno(stream), &open), 0);
    ASSERT_EQ(stat(target.c_str(), &named), 0);
    EXPECT_EQ(open.st_ino, named.st_ino);
    std::fclose(stream);
}

TEST_F(SaveTemporaryTest, AStreamKeptOpenWhenDroppedGoesOnNameless)
{
    SaveTemporary t;
    ASSERT_TRUE(t.open(target, "w+b").ok());
    std::FILE* stream = t.file();
    std::fputs("records", stream);
    // drop(true) removes the temporary's name but leaves the stream open, and the nameless file
    // stays readable through it until closed.
    t.drop(true);
    EXPECT_EQ(readfile(target), "the last run's");
    EXPECT_EQ(namesin(dir.path()), std::set<std::string>{"result.mds"});
    char back[8] = {};
    std::rewind(stream);
    EXPECT_EQ(std::fread(back, 1, 7, stream), 7u);
    EXPECT_STREQ(back, "records");
    std::fclose(stream);
}

TEST_F(SaveTemporaryTest, AFolderThatIsNotThereFailsToCreate)
{
    SaveTemporary t;
    const SaveResult r = t.open(dir.file("gone/result.mds"), "w");
    EXPECT_EQ(r.stage, SaveStage::Create);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_EQ(r.path, dir.file("gone/result.mds"));
    EXPECT_FALSE(t.pending());
}

TEST_F(SaveTemporaryTest, AFileThatCannotBeWrittenWholeFailsAndLeavesTheTarget)
{
    SaveTemporary t;
    ASSERT_TRUE(t.open(target, "w").ok());
    const std::string block(4096, 'x');
    {
        // Writes past 1000 bytes fail while the limit holds; finish is where the failed write is
        // reported. The limit ends at scope exit, before the target is inspected.
        ScopedFileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        std::fputs(block.c_str(), t.file());
        const SaveResult r = t.finish();
        EXPECT_EQ(r.stage, SaveStage::Write);
        EXPECT_NE(r.error, 0);
    }
    EXPECT_FALSE(t.pending());
    EXPECT_EQ(readfile(target), "the last run's");
    EXPECT_EQ(namesin(dir.path()), std::set<std::string>{"result.mds"});
}

} // namespace
