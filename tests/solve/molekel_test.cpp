// The Molekel file of seven modes of one atom read from a displacement file made here: the
// blocks (7, 6, 5), (4, 3, 2), (1) in listing positions, labels without blanks, displacements
// times the atoms plot scale, the atomic number column, the refusals and Cancel.
#include "solve/molekel.h"
#include "platform/platformservices.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "model/mdsfile.h"
#include "platform/filechooserhook.h"
#include "support/dataset.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Seven modes fill two Molekel blocks of three and leave a last block with a single mode, so the
// short trailing block is written as well.
constexpr int kModes = 7;

// Builds a one-atom model whose displacement file lives in a temporary scratch file, and points
// ModelData at arrays owned by the fixture; the destructor must clear those pointers before the
// arrays go away.
class Molekel : public ::testing::Test {
protected:
    ScopedAppState keepState;
    ScopedDataSet keep;
    ScopedRecorder messages;
    TempDir dir;
    // Kept so the destructor can restore the chooser that RefusalsAndCancel replaces.
    FileChooserHook savedChooser = platformServices.chooseFile;
    double freq[kModes];
    int32_t order[kModes];
    // Six bytes hold "A1 g" and its terminator.
    char labels[kModes][6];
    int64_t positions[kModes];
    AtomVector vectors[1];
    FILE* scratch = nullptr;

    Molekel()
    {
        ModelDataBlock& m = ModelData;
        m.primaryAtomCount = 1;
        m.secondaryAtomCount = 0;
        growrecords(genat, m.genatCapacity, 1);
        genat[0] = GeneratedAtom{};
        genat[0].type = 126; // a variant of iron
        genat[0].pos[0] = 1.5;
        std::string file;
        // The header goes first, for one primary atom, no secondary atoms and seven modes, so
        // every mode record starts after it.
        appendmdsheader(file, "test", 1, 0, kModes, nullptr, nullptr, 0);
        for (int k = 0; k < kModes; ++k) {
            freq[k] = 100.0 * (k + 1); // mode k + 1
            order[k] = kModes - k;     // descending frequency
            std::snprintf(labels[k], sizeof labels[k], "%s", k == 0 ? "A1 g" : "Bu");
            // Each position is the offset where the record is about to be appended, so reading at
            // positions[k] finds mode k + 1.
            positions[k] = static_cast<int64_t>(file.size());
            MdsModeHead head;
            head.frequency = freq[k];
            head.position = positions[k];
            // Times the plot scale 20 these give x = 0.2 (k + 1) and z = -0.2; mode 5, for
            // example, comes out as "1  0  -0.2".
            const double d[3] = {0.01 * (k + 1), 0.0, -0.01};
            appendmdsmode(file, head, d, 1);
        }
        scratch = std::tmpfile();
        std::fwrite(file.data(), 1, file.size(), scratch);
        AppState.scratchFile = scratch;
        m.modeCount = kModes;
        m.configModeCount[0] = kModes;
        m.currentIsoConfig = 0;
        m.modeFreq[0] = freq;
        m.modeOrder[0] = order;
        m.modeSpeciesLabel = labels;
        m.modePositions = positions;
        m.modesLoaded = 1;
        m.atomPlotScale = 20.0;
        // Values unlike any in the file, so the test can see whether writing replaced the shown
        // mode's vectors.
        vectors[0] = AtomVector{{7, 8, 9}, 1};
        atomVectors = vectors;
    }
    // Clears every pointer into the fixture arrays and detaches the scratch file before closing
    // it.
    ~Molekel() override
    {
        ModelDataBlock& m = ModelData;
        m.modeFreq[0] = nullptr;
        m.modeOrder[0] = nullptr;
        m.modeSpeciesLabel = nullptr;
        m.modePositions = nullptr;
        m.modesLoaded = 0;
        m.configModeCount[0] = 0;
        atomVectors = nullptr;
        AppState.scratchFile = nullptr;
        std::fclose(scratch);
        platformServices.chooseFile = savedChooser;
    }
};

TEST_F(Molekel, WritesThreeModesABlockFromTheLowest)
{
    const std::string path = dir.file("out.mkl");
    ASSERT_TRUE(writemolekelto(path)) << messages.Texts();
    // Type 126 prints as atomic number 26, "A1 g" loses its blank, frequencies have one decimal,
    // and each block's displacements share one line.
    const std::string expected = "$MKL\n$COORD\n 26      1.500000     0.000000     0.000000\n"
                                 "$END\n\n$FREQ\n"
                                 "  A1g  Bu  Bu\n   100.0   200.0   300.0\n"
                                 "0.2  0  -0.2  0.4  0  -0.2  0.6  0  -0.2  \n"
                                 "  Bu  Bu  Bu\n   400.0   500.0   600.0\n"
                                 "0.8  0  -0.2  1  0  -0.2  1.2  0  -0.2  \n"
                                 "  Bu\n   700.0\n"
                                 "1.4  0  -0.2  \n"
                                 "$END\n\n";
    EXPECT_EQ(readfile(path), expected);
    EXPECT_EQ(atomVectors[0].d[0], 7.0) << "the shown mode's vectors are kept";
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(Molekel, RefusalsAndCancel)
{
    platformServices.chooseFile = [](ChooseMode, const char*, const char*, const char*, std::string&) {
        return false;
    };
    // A chooser that returns false acts as Cancel: the write fails and no message is logged.
    EXPECT_FALSE(writemolekelfile());
    EXPECT_TRUE(messages.log.empty()) << "Cancel says nothing";
    // With no modes loaded, the refusal does log a message.
    ModelData.modesLoaded = 0;
    EXPECT_FALSE(writemolekelfile());
    EXPECT_TRUE(messages.Saw("No modes file loaded"));
}

TEST_F(Molekel, AMissingRecordGivesZerosAfterItsMessage)
{
    // 1 << 20 is 1048576 bytes, well past the small file, so mode 7's record cannot be read; the
    // write still succeeds and the earlier blocks stay intact.
    positions[6] = 1 << 20; // past the end: the read fails
    const std::string path = dir.file("out.mkl");
    ASSERT_TRUE(writemolekelto(path));
    EXPECT_TRUE(messages.Saw("Mode data read failed") || messages.Saw("Mode selection failed"))
        << messages.Texts();
    EXPECT_NE(readfile(path).find("  Bu  Bu  Bu\n   400.0"), std::string::npos);
}

} // namespace
