// The Cartesian force file: " %e" values, ten a line, no final line feed unless the count is
// a multiple of ten; nothing written without a matrix.
#include "model/cartesianfile.h"

#include "base/modeldata.h"
#include "support/dataset.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Keeps the data set around each test. matrix() allocates ModelData.cartFMatrix with calloc, which
// the destructor frees.
class CartesianFile : public testing::Test {
protected:
    ScopedDataSet keep;
    ScopedRecorder messages;
    TempDir dir;

    // Clears the pointer and size as well, so no later code sees a freed matrix.
    ~CartesianFile() override
    {
        std::free(ModelData.cartFMatrix);
        ModelData.cartFMatrix = nullptr;
        ModelData.cartFMatrixSize = 0;
    }
    // A matrix for atoms atoms holding 1, 2, 3, ...
    void matrix(int atoms)
    {
        // n coordinates give a packed triangle of n(n+1)/2 values. One atom gives 3 coordinates
        // and 6 values; two atoms give 6 and 21.
        const int n = 3 * atoms;
        const int m = n * (n + 1) / 2;
        ModelData.cartCoordCount = n;
        ModelData.cartFMatrix = static_cast<double*>(std::calloc(m, sizeof(double)));
        ModelData.cartFMatrixSize = m;
        for (int i = 0; i < m; ++i)
            ModelData.cartFMatrix[i] = i + 1;
    }
};

} // namespace

// 21 values print as lines of ten, ten and one, and the last line gets no line feed. The %e format
// keeps six digits after the point, so -0.000123456789 appears as -1.234568e-04.
TEST_F(CartesianFile, TwoAtomsGiveTwentyOneValuesInLinesOfTenTenAndOne)
{
    matrix(2);
    ModelData.cartFMatrix[1] = -0.000123456789;
    const std::string path = dir.file("out.car");
    ASSERT_TRUE(writecartesianfile(path));
    const std::string want =
        " 1.000000e+00 -1.234568e-04 3.000000e+00 4.000000e+00 5.000000e+00 6.000000e+00"
        " 7.000000e+00 8.000000e+00 9.000000e+00 1.000000e+01\n"
        " 1.100000e+01 1.200000e+01 1.300000e+01 1.400000e+01 1.500000e+01 1.600000e+01"
        " 1.700000e+01 1.800000e+01 1.900000e+01 2.000000e+01\n"
        " 2.100000e+01";
    EXPECT_EQ(readfile(path), want);
    EXPECT_TRUE(messages.log.empty());
}

// The readiness check and the write each report the missing matrix, which gives two messages.
TEST_F(CartesianFile, WithoutAMatrixSaysSoAndWritesNothing)
{
    ModelData.cartCoordCount = 6;
    const std::string path = dir.file("out.car");
    EXPECT_FALSE(cartesianmatrixready());
    EXPECT_FALSE(writecartesianfile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].caption, "Message");
}

// cartCoordCount 6 needs 21 packed values, but only 6 are allocated, so no file is created.
TEST_F(CartesianFile, AMatrixSmallerThanTheCoordinatesIsNotWritten)
{
    matrix(1); // 6 values, for 3 coordinates
    ModelData.cartCoordCount = 6;
    EXPECT_FALSE(writecartesianfile(dir.file("out.car")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.car")));
}

TEST_F(CartesianFile, AnUnwritableFolderIsReported)
{
    matrix(1);
    EXPECT_FALSE(writecartesianfile(dir.file("missing/out.car")));
    ASSERT_FALSE(messages.log.empty());
    EXPECT_EQ(messages.log[0].caption, "Error");
    EXPECT_NE(messages.log[0].text.find("File open failed"), std::string::npos);
}
