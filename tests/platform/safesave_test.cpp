// Safe saving: complete files replace the old one with its permissions, every kind of failure
// leaves the old file and no temporary file, and a failure names the file and the reason.
#include "platform/safesave.h"

#include "support/filesizelimit.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

SaveWriter text(const std::string& contents)
{
    // Succeeds when fputs returns a non-negative value; contents is captured by value, so the
    // writer can run after the caller's string is gone.
    return [contents](std::FILE* f) { return std::fputs(contents.c_str(), f) >= 0; };
}

// The names in a folder.
std::set<std::string> entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

mode_t modeof(const std::string& path)
{
    // A failed stat leaves the zeroed struct, so modeof gives 0 for a missing path.
    struct stat info {};
    stat(path.c_str(), &info);
    // Keeps the permission and special bits and drops the file type bits.
    return info.st_mode & 07777;
}

// Sets the umask for one test.
class ScopedUmask {
public:
    // umask returns the mask it replaces; it is kept because the mask is shared by the whole
    // process and later tests need it back.
    explicit ScopedUmask(mode_t mask) : saved_(umask(mask)) {}
    ~ScopedUmask() { umask(saved_); }

private:
    mode_t saved_;
};

class SafeSave : public ::testing::Test {
protected:
    ScopedRecorder rec;
    TempDir dir;
};

} // namespace

TEST_F(SafeSave, ANewFileGetsTheUmaskPermissions)
{
    const struct {
        mode_t mask;
        mode_t mode;
    } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        ScopedUmask mask(c.mask);
        // A distinct name per mask, so each case creates a file rather than replacing the previous
        // one.
        const std::string path = dir.file("new" + std::to_string(c.mask));
        const SaveResult result = safesave(path, text("fresh\n"));
        EXPECT_TRUE(result.ok()) << result.reason();
        EXPECT_EQ(readfile(path), "fresh\n");
        EXPECT_EQ(modeof(path), c.mode);
    }
    // Exactly the four saved files remain, one per case.
    EXPECT_EQ(entries(dir.path()).size(), 4u); // no temporary file stays
}

TEST_F(SafeSave, AReplacedFileKeepsItsPermissionsAndTheLinkToItStays)
{
    ScopedUmask mask(022);
    // The old contents are longer than the new, so a leftover tail after a save would show in
    // readfile.
    const std::string path = dir.write("kept.knr", "old contents that are longer\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_TRUE(savefile(path, std::string("new\n"), "open", "write")) << rec.Texts();
    EXPECT_EQ(readfile(path), "new\n");
    EXPECT_EQ(modeof(path), 0640u);

    // Saving through a symbolic link replaces the file it names, not the link.
    const std::string link = dir.file("link.knr");
    fs::create_symlink(path, link);
    EXPECT_TRUE(savefile(link, std::string("through the link\n"), "open", "write"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readfile(path), "through the link\n");
    EXPECT_EQ(modeof(path), 0640u);
    // Only the file and the link remain: no temporary file beside them, and the link still points
    // at the file.
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"kept.knr", "link.knr"}));
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(SafeSave, AFailedSaveLeavesTheOldFileAndNamesFileAndReason)
{
    const std::string old = dir.write("old.knr", "old\n");
    dir.write("plain", "a file, not a folder\n");
    fs::create_directory(dir.file("taken"));
    const struct {
        const char* name;
        std::string path;
        SaveWriter writer;
        SaveStage stage;
        // 0 accepts any error number; the loop still requires it to be nonzero.
        int error; // 0: any
    } cases[] = {
        {"folder missing", dir.file("missing/x.knr"), text("x"), SaveStage::Create, ENOENT},
        {"folder is a file", dir.file("plain/x.knr"), text("x"), SaveStage::Create, ENOTDIR},
        {"target is a folder", dir.file("taken"), text("x"), SaveStage::Replace, EISDIR},
        {"writer gives up", old, [](std::FILE* f) { std::fputs("half", f); return false; },
         SaveStage::Write, 0},
    };
    const std::set<std::string> before = entries(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        // Each case is saved twice: savefile shows the message, safesave gives the stage and
        // error; one logged message after both means safesave itself shows nothing.
        EXPECT_FALSE(savefile(c.path, c.writer, "Could not create", "Could not write"));
        const SaveResult result = safesave(c.path, c.writer);
        EXPECT_EQ(result.stage, c.stage);
        if (c.error != 0) {
            EXPECT_EQ(result.error, c.error) << result.reason();
        }
        EXPECT_NE(result.error, 0);
        ASSERT_EQ(rec.log.size(), 1u);
        EXPECT_EQ(rec.log[0].caption, "Error");
        // A Create failure uses the first heading; Replace and Write failures use the second.
        const std::string heading =
            c.stage == SaveStage::Create ? "Could not create" : "Could not write";
        EXPECT_EQ(rec.log[0].text,
                  heading + "\n" + c.path + ": " + std::strerror(result.error));
        EXPECT_EQ(readfile(old), "old\n");
        EXPECT_EQ(entries(dir.path()), before);
        // The failed replace of a folder must not have put anything into it.
        EXPECT_TRUE(fs::is_empty(dir.file("taken")));
    }
}

TEST_F(SafeSave, AReadOnlyFolderRefusesTheSave)
{
    // The superuser can write into a folder with mode 0555, so the refusal cannot be tested as
    // root.
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop the superuser; the folder-is-a-file case "
                        "covers a folder that cannot take the temporary file";
    const std::string folder = dir.file("locked");
    fs::create_directory(folder);
    const std::string path = folder + "/old.knr";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("old\n", f);
    std::fclose(f);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const SaveResult result = safesave(path, text("new\n"));
    // Unlocked before any check, so the temporary folder can be removed when the test ends.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(result.stage, SaveStage::Create);
    EXPECT_EQ(result.error, EACCES);
    EXPECT_EQ(readfile(path), "old\n");
    EXPECT_EQ(entries(folder), std::set<std::string>{"old.knr"});
}

TEST_F(SafeSave, AWriteThatDoesNotFitFailsAndLeavesTheOldFile)
{
    // Small contents sit in the stream's buffer until the flush, large ones fail in the
    // writer's own calls: both failures are caught.
    const std::string old = dir.write("full.knr", "old\n");
    for (size_t size : {size_t(100), size_t(100000)}) {
        SCOPED_TRACE(size);
        rec.log.clear();
        const std::string contents(size, 'x');
        bool saved = true;
        {
            // A 50-byte limit fails both sizes; it lives only inside this block, so the files are
            // read afterwards without it.
            ScopedFileSizeLimit limit(50);
            ASSERT_TRUE(limit.ok());
            saved = savefile(old, text(contents), "Could not create", "Could not write");
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(rec.log.size(), 1u);
        // The file size limit shows as EFBIG, reported under the write heading with the path.
        EXPECT_EQ(rec.log[0].text, "Could not write\n" + old + ": " + std::strerror(EFBIG));
        EXPECT_EQ(readfile(old), "old\n");
        EXPECT_EQ(entries(dir.path()), std::set<std::string>{"full.knr"});
    }
}

TEST_F(SafeSave, AWriterThatThrowsLeavesNoTemporaryFile)
{
    const std::string old = dir.write("old.knr", "old\n");
    // The exception passes out of safesave, and only the old file, unchanged, remains in the
    // folder.
    EXPECT_THROW(safesave(old, [](std::FILE*) -> bool { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    EXPECT_EQ(readfile(old), "old\n");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"old.knr"});
}
