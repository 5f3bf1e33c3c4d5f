// A data set after a calculation: saving writes back every value the user did not change as
// it was read; Close releases the data set whole (the calculation's arrays and the blocks kept
// for a recalculation among it), so that a later Import starts as after a fresh start; and a
// plot window closed by the user comes back from the Window menu.
#include "mainframe_fixture.h"

#include "app/datafile.h"
#include "base/keptblocks.h"
#include "import/importfile.h"
#include "import/importservices.h"
#include "platform/filechooserhook.h"
#include "platform/platformservices.h"
#include "support/ui/waitfor.h"

#include <wx/filehistory.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCifImportCode = 3;

// A data file as its lines, each split at white space into fields (the tag first).
using Fields = std::vector<std::string>;
std::vector<Fields> filefields(const std::string& text)
{
    std::vector<Fields> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Fields f;
        for (std::string w; words >> w;)
            f.push_back(w);
        lines.push_back(f);
    }
    return lines;
}

// Whether two numeric fields hold the same value ("0" and "0.000000" do).
bool samefield(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    return *endA == '\0' && *endB == '\0' && endA != a.c_str() && endB != b.c_str() && x == y;
}

// A field the written file may change: the line's tag and the field's number after the tag.
struct Allowed {
    std::string tag;
    size_t field;
    bool operator<(const Allowed& o) const { return tag != o.tag ? tag < o.tag : field < o.field; }
};

class CloseAndSave : public MainWindowTest {
protected:
    std::string path;
    // An example data file copied into the test folder, opened and shown.
    void open(const std::string& name)
    {
        path = dir.file(name);
        std::filesystem::copy_file(std::string(KELNARO_DATA_DIR "/examples/") + name, path,
                                   std::filesystem::copy_options::overwrite_existing);
        AppState.startDirectory = KELNARO_DATA_DIR;
        ASSERT_EQ(opendatafileat(path), 1) << messages.Texts();
        show();
    }
    void calculate()
    {
        click(kPanelCalculate);
        settleevents();
        ASSERT_EQ(AppState.resultsPresent, 1) << messages.Texts();
    }
    bool enabled(int id) const
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(mainFrame);
        mainFrame->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    }
};

// Open, Calculate, Save: the file read and the file written agree field by field, except for
// the fields named here.
TEST_F(CloseAndSave, SavingAfterACalculationWritesBackWhatTheUserDidNotChange)
{
    const std::set<Allowed> allowed = {
        // The species' mode counts: the calculation counts the modes of each species.
        {"SPFL", 3},
        // The crystal system: the reader derives it from the space group (the water file
        // carries 0 where mm2 is orthorhombic, 8 in the program's numbering).
        {"SYM1", 5},
    };
    for (const char* name : {"water.knr", "ammonia.knr", "rocksalt.knr"}) {
        SCOPED_TRACE(name);
        open(name);
        const std::string original = readfile(path);
        calculate();
        EXPECT_EQ(AppState.dataModified, 1) << "a calculation marks the data set modified";
        click(kPanelSave);
        const std::vector<Fields> before = filefields(original);
        const std::vector<Fields> after = filefields(readfile(path));
        ASSERT_EQ(after.size(), before.size());
        // The species lines may come in another order: their own fields are compared below.
        std::multiset<std::string> speciesBefore, speciesAfter;
        for (size_t i = 0; i < before.size(); ++i) {
            const Fields& a = before[i];
            const Fields& b = after[i];
            if (!a.empty() && a[0] == "SPFL") {
                ASSERT_TRUE(!b.empty() && b[0] == "SPFL") << "line " << i + 1;
                ASSERT_EQ(a.size(), 4u);
                ASSERT_EQ(b.size(), 4u);
                speciesBefore.insert(a[1] + " " + a[2]);
                speciesAfter.insert(b[1] + " " + b[2]);
                continue;
            }
            ASSERT_EQ(a.size(), b.size()) << "line " << i + 1;
            for (size_t k = 0; k < a.size(); ++k) {
                if (samefield(a[k], b[k]) || (k > 0 && allowed.count({a[0], k}) > 0))
                    continue;
                ADD_FAILURE() << a[0] << " field " << k << ": read " << a[k] << ", written "
                              << b[k];
            }
        }
        EXPECT_EQ(speciesAfter, speciesBefore) << "exclusion and first observed of each species";
        delete mainFrame;
    }
}

// The label half-height and the NRVS orientation index that drawing keeps in the data set:
// the drawing's values are not written, but a choice the user makes is.
TEST_F(CloseAndSave, DrawnValuesGiveWayToTheUsersChoice)
{
    open("ammonia.knr");
    calculate();
    ASSERT_EQ(ModelData.specChoices[7], -1) << "the spectra layout derived the index";
    ModelData.specChoices[8] = 2; // the user shows NRVS component 2 ...
    ModelData.specChoices[7] = 1; // ... and the choice sets its index
    click(kPanelSave);
    for (const Fields& f : filefields(readfile(path)))
        if (!f.empty() && f[0] == "SPCV") {
            ASSERT_EQ(f.size(), 11u);
            EXPECT_EQ(f[8], "1");
            EXPECT_EQ(f[9], "2");
        }
}

// After Close only the start-up window is left: the calculation's arrays, the blocks kept for
// a recalculation, the structure and the force field are released.
TEST_F(CloseAndSave, CloseReleasesTheCalculationArraysAndTheKeptBlocks)
{
    open("ammonia.knr");
    calculate();
    calculate(); // the second run works in the blocks the first one left
    const ModelDataBlock& m = ModelData;
    ASSERT_NE(genat, nullptr);
    ASSERT_GT(m.genatCapacity, 0);
    ASSERT_NE(m.modeFreq[0], nullptr);
    ASSERT_NE(inputAtoms, nullptr);
    size_t slotBytes = 0;
    for (int s = 0; s < kKeptSlots; ++s)
        slotBytes += keptslotbytes(s);
    EXPECT_GT(slotBytes + keptbytes(), 0u) << "the runs left work blocks behind";

    messages.answers.push_back(MsgAnswer::No); // do not save
    menu(kMenuClose);
    settleevents();
    ASSERT_EQ(mainFrame, nullptr);
    EXPECT_EQ(genat, nullptr);
    EXPECT_EQ(m.genatCapacity, 0);
    EXPECT_EQ(m.totalAtomCount, 0);
    for (int c = 0; c < kIsoConfigs; ++c) {
        EXPECT_EQ(m.modeFreq[c], nullptr) << c;
        EXPECT_EQ(m.modeOrder[c], nullptr) << c;
    }
    EXPECT_EQ(m.speciesFMatrix, nullptr);
    EXPECT_EQ(m.eigenWork, nullptr);
    EXPECT_EQ(atomVectors, nullptr);
    EXPECT_EQ(keptbytes(), 0u);
    for (int s = 0; s < kKeptSlots; ++s)
        EXPECT_EQ(keptslotbytes(s), 0u) << "slot " << s;
    EXPECT_EQ(inputAtoms, nullptr);
    EXPECT_EQ(m.inputAtomCapacity, 0);
    EXPECT_EQ(m.autoBondCount + m.autoAngleCount + m.manBondCount, 0);
    EXPECT_EQ(m.fconCount, 0);
    EXPECT_EQ(AppState.resultsPresent, 0);
    EXPECT_EQ(AppState.dataState, 0);
}

// Import after Close: the closed data set's atom types and force field are gone, so an
// imported structure of aluminium and nitrogen finds its types in the standard list.
bool importaluminiumnitride(int)
{
    AppState.importFilePath = "/data/cif/AlN.cif";
    const int types[] = {13, 7};
    for (int t : types) {
        if (!growrecords(inputAtoms, ModelData.inputAtomCapacity, ModelData.inputAtomCount + 1))
            return false;
        InputAtom& a = inputAtoms[ModelData.inputAtomCount++];
        a = InputAtom{};
        a.type = t;
        std::snprintf(a.label, sizeof a.label, "%s1", t == 13 ? "Al" : "N");
    }
    return true;
}

TEST_F(CloseAndSave, ImportAfterCloseStartsFromTheStandardAtomTypes)
{
    open("water.knr");
    ASSERT_EQ(ModelData.atomTypeCount, 2); // H and O only
    menu(kMenuClose);
    settleevents();
    ASSERT_EQ(mainFrame, nullptr);

    windowServices.dataSets.importFile = importaluminiumnitride;
    DoImportFile(1);
    ASSERT_NE(mainFrame, nullptr) << messages.Texts();
    const ModelDataBlock& m = ModelData;
    EXPECT_EQ(m.autoBondCount + m.autoAngleCount + m.ubPolyhedronCount, 0)
        << "water's force field is not carried into the import";
    EXPECT_EQ(m.isoCalc[0] + m.isoCalc[1], 0);
    ASSERT_GE(m.atomTypeCount, 102);
    // Every input atom's type is in the list, with its element's standard mass (IUPAC:
    // Al 26.98, N 14.007).
    const struct {
        int type;
        double mass;
    } expected[] = {{13, 26.98}, {7, 14.007}, {1, 1.008}, {8, 15.999}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.type);
        const AtomType* found = nullptr;
        for (int32_t t = 0; t < m.atomTypeCount; ++t)
            if (atomTypes[t].type == e.type)
                found = &atomTypes[t];
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->mass, e.mass, 0.01);
    }
}

// The same with the program's own CIF reader on a real file: the Calculate that follows finds
// every atom's type, and, water's force field gone, runs the symmetry analysis only.
std::string realFile; // a copy in the test's folder: the listing is written beside it
bool chooserealfile(ChooseMode, const char*, const char*, const char*, std::string& path)
{
    path = realFile;
    return true;
}

TEST_F(CloseAndSave, RealCifImportAfterCloseCalculates)
{
    const ImportServices keptImport = importServices;
    open("water.knr");
    menu(kMenuClose);
    settleevents();
    ASSERT_EQ(mainFrame, nullptr);

    realFile = dir.file("AlN.cif");
    std::filesystem::copy_file(std::string(KELNARO_TEST_DATA_DIR) + "/realfiles/cif/AlN.cif",
                               realFile);
    importServices.askOptions = [] { return true; };
    platformServices.chooseFile = chooserealfile;
    windowServices.dataSets.importFile = importfile;
    messages.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Ok);
    messages.AnswerTo("origin off-center", MsgAnswer::Cancel);
    DoImportFile(kCifImportCode);
    importServices = keptImport;
    ASSERT_NE(mainFrame, nullptr) << messages.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 2) << messages.Texts();
    messages.log.clear();
    messages.keyed.clear();
    click(kPanelCalculate);
    settleevents();
    EXPECT_FALSE(messages.Saw("not found in Atom Types list")) << messages.Texts();
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "No primary forces (bonds and angles) - will do symmetry only");
}

// A plot window the user closed comes back from the Window menu while results exist.
TEST_F(CloseAndSave, ClosedPlotWindowsOpenAgainFromTheWindowMenu)
{
    open("water.knr");
    EXPECT_FALSE(enabled(kMenuAtomsWindow)) << "no results, no plot";
    calculate();
    ASSERT_NE(atFrame, nullptr);
    ASSERT_NE(specFrame, nullptr);
    const struct {
        int id;
        wxFrame** window;
    } cases[] = {{kMenuAtomsWindow, &atFrame}, {kMenuSpectrumWindow, &specFrame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        (*c.window)->Close(true);
        settleevents();
        ASSERT_EQ(*c.window, nullptr) << "the window says when it goes";
        EXPECT_TRUE(enabled(c.id));
        menu(c.id);
        settleevents();
        ASSERT_NE(*c.window, nullptr);
        EXPECT_TRUE((*c.window)->IsShown());
    }
}

} // namespace
