// The Cartesian force file: the packed triangle read back times the scale factor, extra numbers
// ignored, and the files that stop the run (missing, not a regular file, short, not numbers).
#include "model/calc_fixture.h"

#include "solve/cartforcefile.h"

#include <sys/stat.h>

namespace {

constexpr int kAtoms = 3;
constexpr int kElements = 9 * 10 / 2; // the triangle of 3 x 3 displacements

class CartForceFile : public CalcDataSetTest {
protected:
    std::string path = dir.file("forces.car");

    CartForceFile()
    {
        ModelDataBlock& m = ModelData;
        m.primaryAtomCount = kAtoms;
        m.cartFMatrixSize = kElements + 1;
        // The matrix gets one element more than the 45 the triangle holds, and the tests read back
        // only the first 45.
        m.cartFMatrix = static_cast<double*>(std::calloc(m.cartFMatrixSize, sizeof(double)));
        // With a factor of 2.0, each element read back must equal twice the value written, as the
        // first test checks.
        m.cartForceFactor = 2.0;
        // The reader finds its file through AppState, and the file is written only inside each
        // test, so MissingFileStops finds no file at this path.
        AppState.cartesianForceFile = path;
    }
    // Element i of the triangle as the file holds it.
    static double value(int i) { return 0.125 * i - 1.5 + (i % 7) * 1e-3; }
    // The writers' layout: " %e" per value, ten a line.
    void writevalues(int count, const char* tail = "")
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < count; ++i) {
            std::fprintf(f, " %e", value(i));
            if (i % 10 == 9)
                std::fprintf(f, "\n");
        }
        std::fprintf(f, "%s", tail);
        std::fclose(f);
    }
};

TEST_F(CartForceFile, ReadsTheTriangleTimesTheFactor)
{
    writevalues(kElements);
    ASSERT_TRUE(readcartforcefile()) << messages.Texts();
    EXPECT_EQ(ModelData.cartCoordCount, 9);
    for (int i = 0; i < kElements; ++i) {
        char text[32];
        // The expected value goes through the same "%e" text the file holds, so rounding matches
        // and an exact comparison is possible; doubling is exact too.
        std::snprintf(text, sizeof text, "%e", value(i));
        EXPECT_EQ(ModelData.cartFMatrix[i], 2.0 * std::strtod(text, nullptr)) << i;
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(CartForceFile, ExtraNumbersAreIgnored)
{
    // Twelve values beyond the 45 and a tail of words must still read without any message.
    writevalues(kElements + 12, " not even numbers\n");
    ASSERT_TRUE(readcartforcefile()) << messages.Texts();
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

struct BadFile {
    const char* name;
    int count;        // values written
    const char* tail; // text after them
    const char* says; // part of the message
};

class BadForceFile : public CartForceFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadForceFile, StopsWithItsMessage)
{
    const BadFile& c = GetParam();
    writevalues(c.count, c.tail);
    EXPECT_FALSE(readcartforcefile());
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].caption, "Error");
    EXPECT_NE(messages.log[0].text.find(c.says), std::string::npos) << messages.Texts();
}

// Each case must stop the read with exactly one message, under the caption Error; the case's name
// becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadForceFile,
    ::testing::Values(
        BadFile{"EndsEarly", kElements - 1, "", "Error reading Cartesian force file\n"},
        BadFile{"EndsEarlyNamesTheLine", 25, "",
                "forces.car, line 3: the file ends after 25 of 45"},
        BadFile{"Empty", 0, "", "Error reading Cartesian force file"},
        BadFile{"WordAmongTheNumbers", 12, " 1.0x 2.0", "line 2: \"1.0x\" is not a number"}),
    [](const ::testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST_F(CartForceFile, MissingFileStops)
{
    EXPECT_FALSE(readcartforcefile());
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text.rfind("File open failed", 0), 0u) << messages.Texts();
}

TEST_F(CartForceFile, FolderIsNotAForceFile)
{
    // A folder at the file's path must fail with the same message as a missing file.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_FALSE(readcartforcefile());
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text.rfind("File open failed", 0), 0u) << messages.Texts();
}

} // namespace
