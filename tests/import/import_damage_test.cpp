// Every import fixture run through the damage tool: cut, bytes replaced, hostile fields. No
// variant may crash, hang or leave an inconsistent data set; an import that fails says why
// and closes its file. Questions are answered OK and Cancel in turn.
#include "import/importfixture.h"

#include "support/damage.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

namespace
{

// Import codes of the fixture folders.
const std::map<std::string, int> kFolderCodes = {
    {"freeform", 0}, {"cif", 3}, {"pdb", 15}, {"holm", 20}, {"wien2k", 21}, {"iza", 22}};

// Answers every question, alternately OK (Yes) and Cancel (No).
class AnsweringRecorder : public ScopedRecorder
{
  public:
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
    int asked_ = 0;
};

class ImportDamage : public ImportTest
{
  protected:
    AnsweringRecorder answering; // installed over the fixture's recorder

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
    Xorshift random(fuzzseed(0x1a2b3c4dULL));
    const int trials = fuzztrials(150);
    int files = 0, read = 0, refused = 0;
    const std::filesystem::path root = fixture("");
    dataSetChooserHook = [] { return 1; }; // files of several data sets: the first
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
            answering.log.clear();
            freetestdataset();
            const bool imported = importtext(code->second, variant.text, "damaged.inp");
            EXPECT_EQ(importStream, nullptr);
            if (imported) {
                ++read;
                expectconsistent();
            } else {
                ++refused;
                bool error = false;
                for (const RecordedMessage& m : answering.log)
                    error = error || m.caption == "Error";
                EXPECT_TRUE(error)
                    << "a failed import without an error message: " << answering.Texts();
            }
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(files, 5);
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}
