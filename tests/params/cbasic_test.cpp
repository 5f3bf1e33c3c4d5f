// The basic operating parameters dialog driven as the user would: the point-size limits, the
// values written back on OK (and none on Cancel), the energy normalisation and angle units in
// the saved data file, unedited numbers kept in full, the modified-flag rule, and Browse with
// the sound-file name's length limit.
#include "params/cbasic.h"
#include "platform/platformservices.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "platform/filechooserhook.h"
#include "params_fixture.h"
#include "support/ui/dialogdriver.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>

#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What the stand-in file chooser was asked and answers.
struct ChooserScript {
    // Counts the calls to scriptedchooser, so a test can check that Browse asked the chooser
    // exactly once.
    int calls = 0;
    ChooseMode mode = ChooseMode::Save;
    // Each of these holds the argument from the latest call only; an earlier call's values are
    // overwritten.
    std::string title, extension, kind, startPath;
    // This is the chooser's answer. When it is false, the path passed in is left as it was and
    // false is returned.
    bool choose = false;
    std::string path;
};
// Kept at namespace scope so that the free function scriptedchooser can record into it. SetUp
// resets it, so no test sees the calls of another.
ChooserScript chooser;

bool scriptedchooser(ChooseMode mode, const char* title, const char* extension, const char* kind,
                     std::string& path)
{
    ++chooser.calls;
    chooser.mode = mode;
    chooser.title = title;
    chooser.extension = extension;
    chooser.kind = kind;
    // Read before the path may be overwritten, so this holds what the dialog offered as the
    // starting path.
    chooser.startPath = path;
    if (chooser.choose)
        path = chooser.path;
    return chooser.choose;
}

class BasicDialog : public ParamsDataFileTest {
protected:
    // Captured when the fixture is constructed, before SetUp installs scriptedchooser, so TearDown
    // can put the original hook back.
    FileChooserHook savedChooser = platformServices.chooseFile;

    // The fixture with an energy normalisation (FLG1, eighth field) of 0.
    std::string fixturetext() const override
    {
        std::string text = ParamsDataFileTest::fixturetext();
        // The eighth number after the tag is 1 here and 0 in the replacement. The other ten fields
        // are copied unchanged.
        const std::string flg1 = "FLG1 0 1 0 0 1 0 0 1 0 0 0 ";
        const size_t at = text.find(flg1);
        // If the pattern is not found, the text stays as it was, and the ASSERT in SetUp on
        // energyNormalization then stops the test.
        if (at != std::string::npos)
            text.replace(at, flg1.size(), "FLG1 0 1 0 0 1 0 0 0 0 0 0 ");
        return text;
    }
    void SetUp() override
    {
        ParamsDataFileTest::SetUp();
        // Guards the starting value that OK is expected to turn into 1 (savedfield("FLG1", 8) goes
        // from "0" to "1").
        ASSERT_EQ(ModelData.energyNormalization, 0);
        AppState.listFont = nullptr;
        // 9 lies inside the accepted 6 to 18 range, so a refused entry can be told apart from the
        // stored value.
        AppState.listFontSize = 9;
        AppState.dataModified = 0;
        // The program's start-up settings.
        ModelData.initialRotation = 90.0;
        ModelData.dispScale = 0.1;
        ModelData.defaultMaxBondLength = 3.5;
        ModelData.displacementKind = 0;
        ModelData.angleForceUnits = 0;
        ModelData.soundOn = 1;
        ModelData.sortModes = 0;
        // The snprintf bounded by the buffer size cannot overrun. Cancel must restore this name.
        std::snprintf(ModelData.soundFileName, sizeof ModelData.soundFileName, "%s",
                      "sound//Rbs5tada.wav");
        // Fresh script for each test: no calls recorded, and choose is false until a test sets it.
        chooser = ChooserScript{};
        platformServices.chooseFile = scriptedchooser;
    }
    void TearDown() override
    {
        platformServices.chooseFile = savedChooser;
        DataFileTest::TearDown();
    }

    // Expects exactly one modal Validialog from runbasicparams and runs the script inside it.
    // Returns runbasicparams' result, which is false for Cancel and true for OK in every test
    // below. dataSetLoaded is passed straight through.
    bool run(const std::function<void(DialogDriver&)>& script, bool dataSetLoaded = true)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runbasicparams(dataSetLoaded),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Basic Operating Parameters");
                          EXPECT_EQ(dlg.HelpPage(), "hidd_basicparam.htm");
                          EXPECT_EQ(dlg.GetParent(), nullptr);
                          script(d);
                      }));
        return ok;
    }
    // Field n (from 1, the tag is field 0) of the saved file's line with the tag.
    std::string savedfield(const std::string& tag, int n)
    {
        // The text of "saved.knr" as the fixture writes it from the current data, so it shows what
        // OK or Cancel left in the data set.
        std::istringstream in(written("saved.knr"));
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, 4, tag) == 0) {
                std::istringstream fields(line);
                std::string f;
                // Reads n + 1 tokens, the first being the tag. For n = 8 on "FLG1 0 1 0 0 1 0 0 1
                // ...", it returns the eighth number. On a shorter line, f keeps the last token
                // that was read.
                for (int i = 0; i <= n; ++i)
                    fields >> f;
                return f;
            }
        // An empty string means no line starts with the tag.
        return "";
    }
};

} // namespace

TEST_F(BasicDialog, ShowsTheStoredValues)
{
    EXPECT_FALSE(run([&](DialogDriver& d) {
        d.Screenshot("basicparam");
        expectbasicstartupvalues(d);
        EXPECT_EQ(d.Text(kBasicSoundFileId), "sound//Rbs5tada.wav");
        // The sort radio box's first item carries the label checked here.
        EXPECT_EQ(d.Control<wxRadioBox>(kBasicSortId)->GetString(0), "By species");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}

TEST_F(BasicDialog, PointSizeLimits)
{
    const struct {
        const char* typed;
        const char* refusal; // null: taken
    } cases[] = {
        {"6", nullptr},
        {"18", nullptr},
        {"5", "Value of 5 is lower than limit of 6"},
        {"19", "Value of 19 is higher than limit of 18"},
        {"12.5", "'12.5' is invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset on each pass because an accepted case stores the typed size.
        AppState.listFontSize = 9;
        // Cleared so that the size check below counts only this case's messages.
        rec.log.clear();
        const bool ok = run([&](DialogDriver& d) {
            d.SetText(kBasicPointSizeId, c.typed);
            // Press returns whether the dialog ended. A refusal leaves it open, so Cancel closes
            // it and wxTEST_DIALOG can finish.
            const bool ended = d.Press(kOkId);
            EXPECT_EQ(ended, c.refusal == nullptr);
            if (!ended)
                d.Press(kCancelId);
        });
        if (c.refusal) {
            EXPECT_FALSE(ok);
            ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
            // The dialog framework names the field before the refusal.
            EXPECT_EQ(rec.log[0].text, std::string("Point size for dialog lists: ") + c.refusal);
            EXPECT_EQ(rec.log[0].caption, "Error retrieving integer from input box");
            EXPECT_EQ(AppState.listFontSize, 9);
        } else {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(rec.log.empty()) << rec.Texts();
            EXPECT_EQ(AppState.listFontSize, std::stoi(c.typed));
        }
    }
}

TEST_F(BasicDialog, OkWritesEveryValueCancelNone)
{
    const auto edit = [](DialogDriver& d) {
        d.Select(kBasicAngleUnitsId, 1);
        d.Select(kBasicDisplacementsId, 2);
        d.SetText(kBasicPointSizeId, "12");
        d.SetText(kBasicFactorId, "-2.5");
        d.SetText(kBasicRotationId, "-45");
        d.SetText(kBasicBondLengthId, "-1");
        d.SetCheck(kBasicSoundOnId, false);
        d.SetText(kBasicSoundFileId, "beep.wav");
        d.Select(kBasicSortId, 1);
    };
    // Cancel comes first, so the check below proves that nothing was written, in memory or in the
    // saved file.
    EXPECT_FALSE(run([&](DialogDriver& d) {
        edit(d);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    using Values = std::tuple<int32_t, int32_t, int32_t, double, double, double, int32_t,
                              std::string, int32_t>;
    // A lambda, so each call reads the values as they are at that moment. The tuple order matches
    // Values: units, displacement kind, point size, factor, rotation, bond length, sound, file
    // name, sort.
    const auto values = [] {
        const ModelDataBlock& m = ModelData;
        return Values(m.angleForceUnits, m.displacementKind, AppState.listFontSize, m.dispScale,
                      m.initialRotation, m.defaultMaxBondLength, m.soundOn, m.soundFileName,
                      m.sortModes);
    };
    EXPECT_EQ(values(), Values(0, 0, 9, 0.1, 90.0, 3.5, 1, "sound//Rbs5tada.wav", 0));
    // FLG1's eighth field holds the energy normalisation and FLG4's first holds the angle units,
    // as the OK run below shows by moving both to 1.
    EXPECT_EQ(savedfield("FLG1", 8), "0");
    EXPECT_EQ(savedfield("FLG4", 1), "0");

    EXPECT_TRUE(run([&](DialogDriver& d) {
        edit(d);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(values(), Values(1, 2, 12, -2.5, -45.0, -1.0, 0, "beep.wav", 1));
    // The normalisation becomes 1 on OK even though no control edits it.
    EXPECT_EQ(savedfield("FLG1", 8), "1");
    EXPECT_EQ(savedfield("FLG4", 1), "1");

    // Back: the sound box ticked stores 1, md-A stores 0, a zero factor is taken.
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.Select(kBasicAngleUnitsId, 0);
        d.SetCheck(kBasicSoundOnId, true);
        d.SetText(kBasicFactorId, "0");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(ModelData.soundOn, 1);
    EXPECT_EQ(ModelData.dispScale, 0.0);
    EXPECT_EQ(savedfield("FLG4", 1), "0");
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(BasicDialog, UneditedNumbersKeepTheirFullValue)
{
    ModelData.dispScale = 1.23456789;
    ModelData.initialRotation = 33.3333333333;
    ModelData.defaultMaxBondLength = 2.0000001;
    chooser.choose = true;
    chooser.path = "/sounds/ding.wav";
    EXPECT_TRUE(run([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(kBasicFactorId), "1.23457");
        d.Press(kBasicBrowseId); // transfers the fields and back
        d.SetText(kBasicBondLengthId, "2.5");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // The factor and rotation were never edited, so OK kept their full stored values. Only the
    // typed bond length was taken from the text.
    EXPECT_EQ(ModelData.dispScale, 1.23456789);
    EXPECT_EQ(ModelData.initialRotation, 33.3333333333);
    EXPECT_EQ(ModelData.defaultMaxBondLength, 2.5);
}

TEST_F(BasicDialog, ModifiedFlagFollowsTheDataFileValues)
{
    const struct {
        const char* name;
        bool loaded;
        int32_t normalisation; // in the data set before the dialog
        int field;             // control edited, 0 none
        const char* typed;
        int pick; // radio item, for a radio box
        bool ok;
        uint8_t flagBefore, flagAfter;
    } cases[] = {
        {"nothing changed", true, 1, 0, nullptr, 0, true, 0, 0},
        {"normalisation set to 1", true, 0, 0, nullptr, 0, true, 0, 1},
        {"factor", true, 1, kBasicFactorId, "0.2", 0, true, 0, 1},
        {"factor retyped as shown", true, 1, kBasicFactorId, "0.1", 0, true, 0, 0},
        {"units", true, 1, kBasicAngleUnitsId, nullptr, 1, true, 0, 1},
        {"displacement kind", true, 1, kBasicDisplacementsId, nullptr, 1, true, 0, 1},
        {"rotation is a program setting", true, 1, kBasicRotationId, "45", 0, true, 0, 0},
        {"bond length is a program setting", true, 1, kBasicBondLengthId, "3", 0, true, 0, 0},
        {"point size is a program setting", true, 1, kBasicPointSizeId, "10", 0, true, 0, 0},
        {"sort order is a program setting", true, 1, kBasicSortId, nullptr, 1, true, 0, 0},
        {"cancelled", true, 0, kBasicFactorId, "0.2", 0, false, 0, 0},
        {"no data set", false, 0, kBasicFactorId, "0.2", 0, true, 0, 0},
        {"already modified stays", true, 1, 0, nullptr, 0, true, 1, 1},
        {"already modified, cancelled", true, 1, kBasicFactorId, "0.2", 0, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset on each pass because an OK case stores its edit. The normalisation is taken from
        // the case.
        ModelData.energyNormalization = c.normalisation;
        ModelData.dispScale = 0.1;
        ModelData.angleForceUnits = 0;
        ModelData.displacementKind = 0;
        ModelData.sortModes = 0;
        AppState.dataModified = c.flagBefore;
        const bool ok = run(
            [&](DialogDriver& d) {
                // Typed text goes to a text field. Otherwise a nonzero field picks a radio item,
                // and field 0 edits nothing.
                if (c.typed)
                    d.SetText(c.field, c.typed);
                else if (c.field)
                    d.Select(c.field, c.pick);
                EXPECT_TRUE(d.Press(c.ok ? kOkId : kCancelId));
            },
            c.loaded);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(AppState.dataModified, c.flagAfter);
    }
}

TEST_F(BasicDialog, BrowseAsksForASoundFile)
{
    chooser.choose = true;
    chooser.path = "/home/user/sounds/tada.wav";
    EXPECT_FALSE(run([&](DialogDriver& d) {
        d.Press(kBasicBrowseId);
        // Browse asks for an existing file (Open mode) with the title, extension and kind checked
        // below.
        EXPECT_EQ(chooser.calls, 1);
        EXPECT_EQ(chooser.mode, ChooseMode::Open);
        EXPECT_EQ(chooser.title, "Find a Sound (.wav) File");
        EXPECT_EQ(chooser.extension, "wav");
        EXPECT_EQ(chooser.kind, "Sound Files");
        EXPECT_EQ(d.Text(kBasicSoundFileId), "/home/user/sounds/tada.wav");
        // Stored at once...
        EXPECT_STREQ(ModelData.soundFileName, "/home/user/sounds/tada.wav");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // ...and put back by Cancel.
    EXPECT_STREQ(ModelData.soundFileName, "sound//Rbs5tada.wav");

    // choose is still true from above, so this run's Browse picks the same path and OK keeps it.
    chooser.path = "/home/user/sounds/tada.wav";
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.Press(kBasicBrowseId);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_STREQ(ModelData.soundFileName, "/home/user/sounds/tada.wav");
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(BasicDialog, ACancelledChooserStillStoresTheTypedName)
{
    chooser.choose = false;
    EXPECT_FALSE(run([&](DialogDriver& d) {
        d.SetText(kBasicSoundFileId, "typed.wav");
        d.SetText(kBasicFactorId, "abc"); // a field that does not read
        d.Press(kBasicBrowseId);
        EXPECT_EQ(chooser.calls, 1);
        EXPECT_STREQ(ModelData.soundFileName, "typed.wav");
        EXPECT_EQ(d.Text(kBasicSoundFileId), "typed.wav");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // Cancel restores the name that Browse stored, and the factor is untouched.
    EXPECT_STREQ(ModelData.soundFileName, "sound//Rbs5tada.wav");
    EXPECT_EQ(ModelData.dispScale, 0.1);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(BasicDialog, SoundFileNamesPast256CharactersAreRefused)
{
    // longest is 256 characters, the most accepted. tooLong is 300 characters.
    const std::string longest = "/" + std::string(255, 's');
    const std::string tooLong = "/" + std::string(299, 's');
    chooser.choose = true;
    chooser.path = tooLong;
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.SetText(kBasicSoundFileId, "typed.wav");
        d.Press(kBasicBrowseId);
        ASSERT_EQ(rec.log.size(), 1u);
        // The chosen path is refused, and both the field and the stored name keep the typed text.
        EXPECT_EQ(rec.log[0].text, "Sound file name longer than 256 characters");
        EXPECT_EQ(rec.log[0].caption, "Error");
        EXPECT_EQ(d.Text(kBasicSoundFileId), "typed.wav");
        EXPECT_STREQ(ModelData.soundFileName, "typed.wav");
        // Typed too long: OK refuses and the dialog stays.
        d.SetText(kBasicSoundFileId, tooLong.substr(0, 257));
        EXPECT_FALSE(d.Press(kOkId));
        ASSERT_EQ(rec.log.size(), 2u);
        EXPECT_EQ(rec.log[1].text, "Sound file name longer than 256 characters");
        EXPECT_EQ(rec.log[1].caption, "Error");
        d.SetText(kBasicSoundFileId, longest);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // Exactly 256 characters are stored whole.
    EXPECT_EQ(std::string(ModelData.soundFileName), longest);
}
