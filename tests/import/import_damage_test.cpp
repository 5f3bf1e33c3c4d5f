// Every import fixture run through the damage tool: cut, bytes replaced, hostile fields. No
// variant may crash, hang or leave an inconsistent data set; an import that fails says why
// and closes its file. Questions are answered OK and Cancel in turn.
#include "import/importfixture.h"
#include "import/importservices.h"

#include "import/atomlist.h"
#include "support/damage.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

namespace
{

// Import codes of the fixture folders; the atoms-list files are read by their own reader.
constexpr int kAtomList = -1;
// Maps the name of each fixture's parent folder to the import code the dispatcher is given. A
// folder missing from this map stops the test at its ASSERT, so every new fixture folder needs a
// row. "atomlist" maps to kAtomList, which sends its files to readatomlist instead of the
// dispatcher.
const std::map<std::string, int> kFolderCodes = {
    {"freeform", 0},
    {"fdat", 1},
    {"shelx", 2},
    {"cif", 3},
    {"dbws", 4},
    {"lhpm", 5},
    {"icsd", 6},
    {"ortep", 9},
    {"xtlview", 10},
    {"rietan", 11},
    {"gsas", 12},
    {"ammineral", 13},
    {"fullprof", 14},
    {"pdb", 15},
    {"merix", 16},
    {"atomlist", kAtomList},
    {"holm", 20},
    {"wien2k", 21},
    {"iza", 22},
    {"fchk", 23},
    {"log", 24}};

// Answers every question, alternately OK (Yes) and Cancel (No).
class AnsweringRecorder : public ScopedRecorder
{
  public:
    // An answer is queued only for a real question (not a plain Ok box) and only when no answer is
    // waiting, so answers queued beforehand still win. Each queued answer flips the parity of
    // asked_: the first question gets Yes (or Ok for OkCancel), the second No (or Cancel). The
    // call then goes on to ScopedRecorder::Show, whose log the test reads afterwards.
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons) override
    {
        if (buttons != MsgButtons::Ok && answers.empty()) {
            const bool yes = (++asked_ % 2) == 1;
            const bool okCancel = buttons == MsgButtons::OkCancel;
            answers.push_back(yes ? (okCancel ? MsgAnswer::Ok : MsgAnswer::Yes)
                                  : (okCancel ? MsgAnswer::Cancel : MsgAnswer::No));
        }
        return ScopedRecorder::Show(text, caption, buttons);
    }

  private:
    // Counts only the questions this recorder answered itself, over the whole test, so the
    // alternation carries across files and variants instead of restarting.
    int asked_ = 0;
};

class ImportDamage : public ImportTest
{
  protected:
    // The checks after a refused import therefore read answering.log, not rec.log.
    AnsweringRecorder answering; // installed over the fixture's recorder

    // Checks the global data set after any import, whether it succeeded or not. The count lies
    // between 0 and the capacity, and the atom buffer exists when there are atoms. Every label,
    // operator text, title and space-group string ends within its array, and coordinates and cell
    // values are finite. Each strnlen is bounded by the field size, so an unterminated field fails
    // the check instead of being read past its end.
    static void expectconsistent()
    {
        const ModelDataBlock& m = ModelData;
        EXPECT_GE(m.inputAtomCount, 0);
        EXPECT_LE(m.inputAtomCount, m.inputAtomCapacity);
        EXPECT_TRUE(m.inputAtomCount == 0 || inputAtoms != nullptr);
        for (int i = 0; i < m.inputAtomCount; ++i) {
            const InputAtom& a = inputAtoms[i];
            EXPECT_LE(strnlen(a.label, sizeof a.label), 6u);
            EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z));
        }
        EXPECT_GE(m.symOpCount, 0);
        EXPECT_LE(m.symOpCount, kSymOpSlots);
        for (int i = 0; i < m.symOpCount; ++i)
            EXPECT_LT(strnlen(m.symOpText[i], kSymOpTextSize), static_cast<size_t>(kSymOpTextSize));
        EXPECT_LT(strnlen(m.title, sizeof m.title), sizeof m.title);
        EXPECT_LT(strnlen(m.spaceGroupHM, sizeof m.spaceGroupHM), sizeof m.spaceGroupHM);
        EXPECT_LT(strnlen(m.spaceGroupHall, sizeof m.spaceGroupHall), sizeof m.spaceGroupHall);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(std::isfinite(m.cell[i]));
    }
};

} // namespace

TEST_F(ImportDamage, EveryFixtureSurvivesItsDamagedVariants)
{
    // The hook returns the number of stored sets, which picks the last one; with no sets it
    // returns 0, the value choosedataset gives for Cancel.
    importServices.chooseDataSet = [] { return AppState.dataSetCount; }; // the last data set
    Xorshift random(fuzzseed(0x1a2b3c4dULL));
    const int trials = fuzztrials(150);
    int files = 0, read = 0, refused = 0;
    const std::filesystem::path root = fixture("");
    // Walks every regular file under the import fixture folder, at any depth; the file's parent
    // folder decides its import code.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string folder = entry.path().parent_path().filename().string();
        const auto code = kFolderCodes.find(folder);
        ASSERT_NE(code, kFolderCodes.end()) << "no import code for the folder " << folder;
        ++files;
        const std::string good = readfile(entry.path().string());
        for (const DamagedText& variant : damagedvariants(good, random, trials)) {
            SCOPED_TRACE(entry.path().filename().string() + ": " + variant.what);
            // Each variant starts from an empty log and a freed data set, so its checks see only
            // what this variant left behind.
            answering.log.clear();
            freetestdataset();
            // Atom-list files are written to disk and read through readatomlist with the field
            // string "lab coo"; only consistency is checked here, not an error message.
            if (code->second == kAtomList) {
                const std::string path = dir.write("damaged.txt", variant.text);
                std::snprintf(ModelData.atomsFileName, sizeof ModelData.atomsFileName, "%s",
                              path.c_str());
                std::snprintf(ModelData.atomsFieldString, sizeof ModelData.atomsFieldString,
                              "lab coo");
                readatomlist();
                expectconsistent();
                if (HasFailure())
                    return;
                continue;
            }
            const bool imported = importtext(code->second, variant.text, "damaged.inp");
            // Whatever the outcome, the dispatcher must leave no import stream and no
            // Fortran-format file open.
            EXPECT_EQ(importStream, nullptr);
            EXPECT_EQ(fortfile(), nullptr);
            if (imported) {
                ++read;
                expectconsistent();
            } else {
                ++refused;
                // A refusal passes only if the log holds a message captioned "Error" or a question
                // answered Cancel or No.
                bool error = false;
                // An error, or a question about the failed read that was declined.
                for (const RecordedMessage& m : answering.log)
                    error = error || m.caption == "Error" || m.answer == MsgAnswer::Cancel ||
                            m.answer == MsgAnswer::No;
                EXPECT_TRUE(error)
                    << "a failed import without an error message: " << answering.Texts();
            }
            // Stops at the first failing variant, so the report shows that variant with its trace
            // instead of a flood of repeats.
            if (HasFailure())
                return;
        }
    }
    // If no fixtures were found, or if every variant were read or every one refused, the walk or
    // the damage tool would not be doing its work.
    EXPECT_GT(files, 5);
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}
