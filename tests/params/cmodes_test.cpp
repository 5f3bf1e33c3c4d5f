// The mode selection dialog on a displacement file laid out by hand: the list and current
// line with NRVS on and off, "Select Mode" reading the record that a Python struct reader
// finds at the mode's position, secondary atoms copying their primary, a damaged file keeping
// the mode shown, the dialog before any calculation, and Cancel against OK.
#include "params/cmodes.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "mdsreference.h"
#include "params_fixture.h"
#include "support/ui/dialogdriver.h"

#include <wx/listbox.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The hand-made file holds kModes records, each kHeadBytes bytes equal to the mode number followed
// by four doubles for each of the kPrimary atoms, so a record is 48 + 2 * 4 * 8 = 112 bytes; the
// kSecondary atoms take no space in the file.
constexpr int kPrimary = 2;
constexpr int kSecondary = 3;
constexpr int kModes = 3;
constexpr int kHeadBytes = 48;
constexpr int kFillerBytes = 100; // stands for the file's header
// One-based primary atom for each secondary atom: secondary j sits at atomVectors[kPrimary + j]
// and must end up equal to atomVectors[kIprim[j] - 1], so secondary 0 copies the second primary.
const int32_t kIprim[kSecondary] = {2, 1, 2};

// Displacement entry k (0-3) of primary atom a in mode m (1-based): distinct values, the
// fourth not the length, so that a mix-up shows.
double entry(int m, int a, int k)
{
    // Every term is a multiple of 1/16, so each value is exact in a double; for example, mode 2,
    // atom 1, entry 3 gives 2.5 + 0.0625 - 1.5 + 10 = 11.0625.
    return m * 1.25 + a * 0.0625 - k * 0.5 + (k == 3 ? 10.0 : 0.0);
}

template <class T>
T* allocated(size_t count)
{
    // calloc returns zero-filled memory, so every field SetUp leaves unset starts at zero; mode
    // 3's species label stays empty and its row shows blanks there.
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

// SetUp writes the displacement file and fills the model block to match it; run then opens the
// dialog modally and hands the live dialog to a script.
class ModesDialog : public ParamsDataFileTest {
public:
    std::string path;               // the displacement file
    std::vector<int64_t> positions; // of its mode records

protected:
    void SetUp() override
    {
        ParamsDataFileTest::SetUp();
        path = dir.file("modes.mds");
        std::string bytes(kFillerBytes, '\x5a');
        for (int m = 1; m <= kModes; ++m) {
            // Each record starts where the previous one ended, so the positions come out as 100,
            // 212 and 324.
            positions.push_back(static_cast<int64_t>(bytes.size()));
            // The head bytes hold the mode number, so a read that starts at the wrong offset picks
            // up bytes that belong to no displacement.
            bytes.append(kHeadBytes, static_cast<char>(m));
            for (int a = 0; a < kPrimary; ++a)
                for (int k = 0; k < 4; ++k) {
                    const double v = entry(m, a, k);
                    // The doubles are written in the host's byte order, and the file is opened in
                    // binary mode, so the Python struct reader and the dialog both see exactly
                    // these bytes.
                    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
                }
        }
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
        std::fclose(out);

        ModelDataBlock& md = ModelData;
        md.primaryAtomCount = kPrimary;
        md.secondaryAtomCount = kSecondary;
        md.iprim = allocated<int32_t>(kSecondary);
        std::memcpy(md.iprim, kIprim, sizeof kIprim);
        // Primary vectors come first, then the secondary ones, all zeroed until a mode is loaded.
        atomVectors = allocated<AtomVector>(kPrimary + kSecondary);
        md.configModeCount[0] = kModes;
        md.modeFreq[0] = allocated<double>(kModes);
        md.modeIrIntensity[0] = allocated<double>(kModes);
        md.modeRamanIntensity[0] = allocated<double>(kModes);
        md.modeDepolRatio[0] = allocated<double>(kModes);
        // Four NRVS factors per mode; only element 4 * i reaches the list, so mode 2 shows 0.1234
        // * 2 = 0.2468.
        md.modeNrvsFactor[0] = allocated<double>(4 * kModes);
        md.modeSpeciesLabel = allocated<char[6]>(kModes);
        // The expected rows show 123.45 as 123.5, 1500.25 as 1500.2 and depolarization 0.125 as
        // 0.12, all rounded to the list's precision.
        const double freq[] = {123.45, 1500.25, -20.0}, ir[] = {0.0015, 12.5, 1e-10},
                     raman[] = {225.0, 0.0, 3.5e4}, depol[] = {0.75, 0.125, 0.0};
        for (int i = 0; i < kModes; ++i) {
            md.modeFreq[0][i] = freq[i];
            md.modeIrIntensity[0][i] = ir[i];
            md.modeRamanIntensity[0][i] = raman[i];
            md.modeDepolRatio[0][i] = depol[i];
            md.modeNrvsFactor[0][4 * i] = 0.1234 * (i + 1);
            md.modeNrvsFactor[0][4 * i + 1] = 9.0; // x component: never shown
        }
        std::memcpy(md.modeSpeciesLabel[0], "Au\0\0\0\0", 6);
        // Only the first four characters appear in the row, "Bgxy".
        std::memcpy(md.modeSpeciesLabel[1], "Bgxyz1", 6); // six characters, no terminator
        md.modePositions = allocated<int64_t>(kModes);
        std::memcpy(md.modePositions, positions.data(), kModes * sizeof(int64_t));
        // The dialog reads the records from this open handle at modePositions; closing it or
        // setting it to null puts the dialog in its no-file state.
        AppState.scratchFile = std::fopen(path.c_str(), "rb");
        ASSERT_NE(AppState.scratchFile, nullptr);
        md.modesLoaded = 1;
        md.selectedMode = 1;
        md.nrvsEnabled = 0;
        md.secondaryAtomMode = 0;
    }
    // Closes the handle opened in SetUp and clears modesLoaded, so no test sees a previous test's
    // file.
    void TearDown() override
    {
        if (AppState.scratchFile)
            std::fclose(AppState.scratchFile);
        AppState.scratchFile = nullptr;
        ModelData.modesLoaded = 0;
        ParamsDataFileTest::TearDown();
    }
    // Returns what runmodes returns: true after OK and false after Cancel, as the later tests
    // expect. Every run also checks the title and the help page.
    static bool run(const std::function<void(DialogDriver&)>& script)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runmodes(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Select Mode for Atoms Display");
                          EXPECT_EQ(dlg.HelpPage(), "hidd_modes.htm");
                          script(d);
                      }));
        return ok;
    }
    static std::vector<std::string> rows(DialogDriver& d)
    {
        std::vector<std::string> out;
        auto* list = d.Control<wxListBox>(kModesListId);
        // The null check makes a missing list count as no rows.
        for (unsigned i = 0; list && i < list->GetCount(); ++i)
            out.push_back(std::string(list->GetString(i).utf8_str()));
        return out;
    }
    static std::string current(DialogDriver& d)
    {
        return std::string(d.Find(kModesCurrentId)->GetLabel().utf8_str());
    }
};

} // namespace

// The header always includes the NRVS column. With NRVS on, each row gains a factor column. The
// current line differs from its row by one extra space before the depolarization.
TEST_F(ModesDialog, ListAndCurrentLineWithNrvsOffAndOn)
{
    const struct {
        int nrvs;
        std::vector<std::string> rows;
        std::string current;
    } cases[] = {
        {0,
         {"   1   Au  123.5   1.500E-03   2.250E+02   0.75",
          "   2 Bgxy 1500.2   1.250E+01   0.000E+00   0.12",
          "   3       -20.0   1.000E-10   3.500E+04   0.00"},
         "   2 Bgxy 1500.2   1.250E+01   0.000E+00    0.12"},
        {1,
         {"   1   Au  123.5   1.500E-03   2.250E+02   0.75   0.1234",
          "   2 Bgxy 1500.2   1.250E+01   0.000E+00   0.12   0.2468",
          "   3       -20.0   1.000E-10   3.500E+04   0.00   0.3702"},
         "   2 Bgxy 1500.2   1.250E+01   0.000E+00    0.12   0.2468"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nrvs);
        ModelData.nrvsEnabled = c.nrvs;
        // Mode 2 must come up as list selection 1, since the list is zero-based.
        ModelData.selectedMode = 2;
        run([&](DialogDriver& d) {
            EXPECT_EQ(d.Find(kModesHeaderId)->GetLabel(),
                      " No. Species Freq.     IR        Raman       Depol.   NRVS");
            EXPECT_EQ(rows(d), c.rows);
            EXPECT_EQ(current(d), c.current);
            EXPECT_EQ(d.Selection(kModesListId), 1);
            EXPECT_EQ(d.Find(kModesPrimaryId)->GetLabel(), "Primary atoms: 2");
            EXPECT_EQ(d.Find(kModesSecondaryCountId)->GetLabel(), "Secondary atoms: 3");
            // Only the NRVS-on case takes a screenshot.
            if (c.nrvs)
                d.Screenshot("cmodes");
            EXPECT_TRUE(d.Press(kCancelId));
        });
    }
}

TEST_F(ModesDialog, SelectModeReadsTheRecordAtItsPosition)
{
    for (int m = 1; m <= kModes; ++m) {
        SCOPED_TRACE(m);
        // Each mode's reference comes from the Python reader at that mode's recorded offset,
        // independent of the dialog's own reading.
        const std::vector<double> reference = pythonmdsrecord(dir.path(), path, positions[m - 1],
                                                              kPrimary);
        if (reference.empty())
            GTEST_SKIP() << "/usr/bin/python3 is missing";
        ASSERT_EQ(reference.size(), 4u * kPrimary);
        // Starting every run from mode 1 makes selecting mode 1 a reload and the other modes a
        // change.
        ModelData.selectedMode = 1;
        run([&](DialogDriver& d) {
            d.Select(kModesListId, m - 1);
            d.Press(kModesSelectId);
            EXPECT_EQ(d.Selection(kModesListId), m - 1);
            // The current line begins with the mode number right-aligned in four columns, as "
            // 3".
            EXPECT_EQ(current(d).substr(0, 4), "   " + std::to_string(m));
            EXPECT_TRUE(d.Press(kCancelId));
        });
        // Cancel keeps the mode picked.
        EXPECT_EQ(ModelData.selectedMode, m);
        for (int a = 0; a < kPrimary; ++a) {
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(atomVectors[a].d[k], reference[4 * a + k]) << a << k;
            EXPECT_EQ(atomVectors[a].extra, reference[4 * a + 3]) << a;
        }
        // The secondaries must be byte-identical to their primaries, including the fourth entry.
        for (int j = 0; j < kSecondary; ++j) {
            const AtomVector& primary = atomVectors[kIprim[j] - 1];
            const AtomVector& image = atomVectors[kPrimary + j];
            EXPECT_EQ(std::memcmp(&primary, &image, sizeof image), 0) << j;
        }
    }
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// A double-click on row 3 loads mode 3 at once, without pressing Select Mode. Afterwards, Select
// Mode with no row selected changes neither the mode nor the vectors and shows no message.
TEST_F(ModesDialog, DoubleClickSelectsAndNoRowDoesNothing)
{
    run([](DialogDriver& d) {
        d.Select(kModesListId, 2);
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, kModesListId);
        click.SetEventObject(d.Find(kModesListId));
        click.SetInt(2);
        d.Find(kModesListId)->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(ModelData.selectedMode, 3);
        d.Control<wxListBox>(kModesListId)->SetSelection(wxNOT_FOUND);
        const AtomVector shown = atomVectors[0];
        d.Press(kModesSelectId);
        EXPECT_EQ(ModelData.selectedMode, 3);
        EXPECT_EQ(std::memcmp(&shown, &atomVectors[0], sizeof shown), 0);
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// Each case spoils only mode 3's record. The truncated file ends at 324 + 48 + 20 = 392 bytes,
// short of the 436 that the record needs. Each case must give exactly one error, keep mode 1 and
// leave the vectors untouched.
TEST_F(ModesDialog, DamagedFileKeepsTheModeAndVectors)
{
    const struct {
        const char* name;
        std::function<void(ModesDialog&)> damage;
    } cases[] = {
        {"truncated file",
         [](ModesDialog& t) {
             std::fclose(AppState.scratchFile);
             ASSERT_EQ(truncate(t.path.c_str(), t.positions[2] + kHeadBytes + 20), 0);
             AppState.scratchFile = std::fopen(t.path.c_str(), "rb");
         }},
        {"position beyond the end", [](ModesDialog&) { ModelData.modePositions[2] = 1 << 20; }},
        {"negative position", [](ModesDialog&) { ModelData.modePositions[2] = -8; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the file and the model, since the previous case damaged them. The
        // TearDown at the end of the loop closes the handle that this SetUp opened.
        SetUp();
        c.damage(*this);
        // Known values let the test see whether a failed read wrote into any vector.
        for (int a = 0; a < kPrimary + kSecondary; ++a)
            atomVectors[a] = AtomVector{{1.0, 2.0, 3.0}, 4.0};
        ModelData.selectedMode = 1;
        rec.log.clear();
        run([](DialogDriver& d) {
            d.Select(kModesListId, 2);
            d.Press(kModesSelectId);
            EXPECT_TRUE(d.Press(kCancelId));
        });
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, "Mode selection failed");
        EXPECT_EQ(rec.log[0].caption, "Error");
        EXPECT_EQ(ModelData.selectedMode, 1);
        for (int a = 0; a < kPrimary + kSecondary; ++a)
            EXPECT_EQ(atomVectors[a].d[1], 2.0) << a;
        TearDown();
    }
}

// With no file handle and modesLoaded 0, the list is empty and the current line says so. Select
// Mode reports one error and keeps mode 0.
TEST_F(ModesDialog, BeforeAnyCalculation)
{
    std::fclose(AppState.scratchFile);
    AppState.scratchFile = nullptr;
    ModelData.modesLoaded = 0;
    ModelData.selectedMode = 0;
    run([](DialogDriver& d) {
        EXPECT_EQ(current(d), "No mode selected - no file open");
        EXPECT_TRUE(rows(d).empty());
        d.Press(kModesSelectId);
        EXPECT_EQ(ModelData.selectedMode, 0);
        EXPECT_TRUE(d.Press(kCancelId));
    });
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "No modes file loaded");
    EXPECT_EQ(rec.log[0].caption, "Error");
}

// The secondary-atom choice reaches the model only on OK. Select Mode between choosing and OK
// neither resets the control nor stores the choice early.
TEST_F(ModesDialog, SecondaryChoiceIsStoredOnOkOnlyAndSurvivesSelectMode)
{
    ModelData.secondaryAtomMode = 0;
    EXPECT_FALSE(run([](DialogDriver& d) {
        d.Select(kModesSecondaryId, 2);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_EQ(ModelData.secondaryAtomMode, 0);
    EXPECT_TRUE(run([](DialogDriver& d) {
        d.Select(kModesSecondaryId, 1);
        d.Select(kModesListId, 1);
        d.Press(kModesSelectId);
        EXPECT_EQ(d.Selection(kModesSecondaryId), 1);
        EXPECT_EQ(ModelData.secondaryAtomMode, 0);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(ModelData.secondaryAtomMode, 1);
    EXPECT_EQ(ModelData.selectedMode, 2);
}
