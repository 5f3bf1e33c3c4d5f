// File type and creator codes: success without touching the file.
#include "platform/filetype.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <filesystem>

// setfiletype returns 1 for every type and creator pair and even for a missing path, which it does
// not create; the file's bytes and time stay and no message is shown.
TEST(SetFileType, ReportsSuccessAndLeavesTheFileAlone)
{
    TempDir dir;
    std::string path = dir.write("data.knr", "VERS 0.905\n");
    // Read before the calls, so any write to the file would show as a later time.
    auto before = std::filesystem::last_write_time(path);
    const char* const pairs[][2] = {{kTypeText, kCreatorOwn}, {kTypeBinary, kCreatorOwn},
                                    {kTypeText, kCreatorOther}, {kTypeEps, kCreatorOther},
                                    {kTypePng, kCreatorOther}};
    ScopedRecorder rec;
    for (const auto& p : pairs)
        EXPECT_EQ(setfiletype(p[0], p[1], path.c_str()), 1);
    EXPECT_EQ(setfiletype(kTypeText, kCreatorOwn, dir.file("missing").c_str()), 1);
    EXPECT_EQ(readfile(path), "VERS 0.905\n");
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    EXPECT_TRUE(rec.log.empty());
}
