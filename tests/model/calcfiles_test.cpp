// The displacement file: the header layout at its start and the read-back of mode 1 into the
// atom vectors, secondary atoms copying their primary atom's vector.
#include "model/calc_fixture.h"

#include "model/calcfiles.h"
#include "model/mdsfile.h"

#include <cstdlib>

namespace {

using DisplacementFileTest = CalcDataSetTest;

template <class T>
T at(const std::vector<unsigned char>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST_F(DisplacementFileTest, HeaderLayoutAndModeOneReadBack)
{
    ModelDataBlock& m = ModelData;
    ASSERT_TRUE(opendisplacementfile());
    m.modesLoaded = 1;
    m.primaryAtomCount = 2;
    m.secondaryAtomCount = 1;
    ASSERT_TRUE(growrecords(m.iprim, m.iprimCapacity, 1));
    m.iprim[0] = 2;
    const int64_t headerBytes = 80 + 12 + 4 + 8 * 2; // room for two mode positions
    m.modePositions = static_cast<int64_t*>(std::calloc(2, sizeof(int64_t)));
    m.modePositions[0] = headerBytes;
    m.modePositions[1] = headerBytes + moderecordbytes();
    // Mode 1: a 48-byte head, then dx, dy, dz and length of each primary atom.
    FILE* f = AppState.scratchFile;
    ASSERT_EQ(std::fseek(f, static_cast<long>(headerBytes), SEEK_SET), 0);
    unsigned char head[sizeof(MdsModeHead)] = {'A', 'g', ' ', 'u'};
    std::fwrite(head, 1, sizeof head, f);
    const double vectors[8] = {0.1, 0.2, 0.3, 0.37, -1, 0, 0.5, 1.1};
    std::fwrite(vectors, sizeof(double), 8, f);

    ASSERT_TRUE(writedisplacementheader(2));
    ASSERT_TRUE(readfirstmode()) << messages.Texts();

    std::vector<unsigned char> bytes(static_cast<size_t>(headerBytes));
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Test structure");
    EXPECT_EQ(at<int32_t>(bytes, 80), 2);
    EXPECT_EQ(at<int32_t>(bytes, 84), 1);
    EXPECT_EQ(at<int32_t>(bytes, 88), 2);
    EXPECT_EQ(at<int32_t>(bytes, 92), 2) << "iprim of the secondary atom";
    EXPECT_EQ(at<int64_t>(bytes, 96), headerBytes);
    EXPECT_EQ(at<int64_t>(bytes, 104), headerBytes + 48 + 64);

    EXPECT_DOUBLE_EQ(atomVectors[0].d[2], 0.3);
    EXPECT_DOUBLE_EQ(atomVectors[0].extra, 0.37);
    EXPECT_DOUBLE_EQ(atomVectors[1].d[0], -1);
    EXPECT_DOUBLE_EQ(atomVectors[2].d[2], 0.5) << "the secondary atom copies atom 2";
    EXPECT_DOUBLE_EQ(atomVectors[2].extra, 1.1);
}

TEST_F(DisplacementFileTest, TruncatedRecordIsReported)
{
    ModelDataBlock& m = ModelData;
    ASSERT_TRUE(opendisplacementfile());
    m.modesLoaded = 1;
    m.primaryAtomCount = 3;
    m.modePositions = static_cast<int64_t*>(std::calloc(1, sizeof(int64_t)));
    m.modePositions[0] = 200; // past the end of an empty file
    EXPECT_FALSE(readfirstmode());
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].caption, "Error");
}

} // namespace
