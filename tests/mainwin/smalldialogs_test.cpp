// The small general dialogs driven through real modal runs: the import-format chooser, the
// page margins, the question with a help page and the graphics destination.
#include "base/appstate.h"
#include "mainwin/cbutimport.h"
#include "mainwin/chelpdialog.h"
#include "mainwin/cmacmarg.h"
#include "dialogs/windowservices.h"
#include "mainwin/savegraphics.h"
#include "support/services.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <wx/choice.h>
#include <wx/radiobox.h>

namespace {

// The import-format list as the start-up defaults set it: position, label, import code.
struct ImportRow {
    // The codes differ from the positions: position 9 has code 19 and position 18 has code 21.
    const char* label;
    int code;
};
const ImportRow kImportList[] = {
    {"Free-Form .INP", 0},  {"CCDC FDAT", 1},      {"SHELX .INS", 2},      {"CIF", 3},
    {"DBWS", 4},            {"LHPM", 5},           {"ICSD - RETRIEVE", 6}, {"ICSD - CANSND", 7},
    {"ICSD - Original", 8}, {"ICSD - FINDIT", 19}, {"ORTEP", 9},           {"XTLVIEW", 10},
    {"RIETAN", 11},         {"GSAS", 12},          {"AM MINERAL", 13},     {"FULLPROF", 14},
    {"PDB", 15},            {"MERIX", 16},         {"WIEN2K", 21},         {"Holm ATOMS", 20},
    {"IZA (zeolites)", 22}, {"GAUSSIAN .fchk", 23}, {"GAUSSIAN .log", 24},
};
// This ties the table to kImportChoiceCount, so the constructor's loop and the test's loop stay
// within both arrays.
static_assert(sizeof kImportList / sizeof kImportList[0] == kImportChoiceCount);

constexpr int kFormatChoice = 18461;
constexpr int kLeftField = 18473, kRightField = 18474, kTopField = 18475, kBottomField = 18476;

class SmallDialogs : public testing::Test {
protected:
    // AppState is put back after each test, because the constructor and the tests overwrite its
    // fields.
    ScopedAppState keepState;
    // Messages are recorded instead of shown, so the tests can check the help pages and errors.
    ScopedRecorder messages;

    SmallDialogs()
    {
        // Cbutimport reads its labels and codes from AppState, so the defaults are installed here
        // as start-up would install them.
        AppState.importChoiceCount = kImportChoiceCount;
        for (int i = 0; i < kImportChoiceCount; ++i) {
            AppState.importChoiceLabels[i] = kImportList[i].label;
            AppState.importCodeTable[i] = kImportList[i].code;
        }
        // The dialogs read the button size and sizer border from AppState when laying out.
        AppState.buttonSize = {60, 20};
        AppState.sizerBorder = 2;
    }

    int runimport(std::function<void(DialogDriver&)> script)
    {
        // -2 is outside the values the dialog returns (-1 or a code), so a Run that never assigned
        // would show.
        int code = -2;
        Cbutimport dlg;
        wxTEST_DIALOG(code = dlg.Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
        return code;
    }

    bool runmargins(std::function<void(DialogDriver&)> script)
    {
        // ok starts as false, so a true result can only come from Run.
        bool ok = false;
        Cmacmarg dlg;
        wxTEST_DIALOG(ok = dlg.Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
        return ok;
    }
};

} // namespace

TEST_F(SmallDialogs, ImportChooserListsTheFormatsAndOpensOnTheLastPosition)
{
    // Position 5 is LHPM, which the chooser must preselect.
    AppState.importFormatIndex = 5;
    EXPECT_EQ(runimport([](DialogDriver& d) {
                  auto* choice = d.Control<wxChoice>(kFormatChoice);
                  ASSERT_EQ(choice->GetCount(), 23u);
                  for (int i = 0; i < kImportChoiceCount; ++i)
                      EXPECT_EQ(choice->GetString(i), kImportList[i].label);
                  EXPECT_EQ(choice->GetStringSelection(), "LHPM");
                  EXPECT_EQ(d.Dialog()->GetTitle(), "Import a File");
                  d.Screenshot("cbutimport");
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              -1);
    EXPECT_EQ(AppState.importFormatIndex, 5);
}

TEST_F(SmallDialogs, ImportChooserReturnsTheCodeOfTheChosenFormat)
{
    struct Case {
        const char* label;
        int code;
        int position;
    };
    // Each case gives the label, the code OK must return and the position stored afterwards. GSAS
    // is at position 13 with code 12, and Holm ATOMS is at position 19 with code 20.
    const Case cases[] = {{"GSAS", 12, 13}, {"ICSD - FINDIT", 19, 9}, {"Holm ATOMS", 20, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(runimport([&](DialogDriver& d) {
                      auto* choice = d.Control<wxChoice>(kFormatChoice);
                      d.Select(kFormatChoice, choice->FindString(c.label));
                      EXPECT_TRUE(d.Press(kOkId));
                  }),
                  c.code);
        EXPECT_EQ(AppState.importFormatIndex, c.position);
    }
}

TEST_F(SmallDialogs, ImportChooserWithAPositionOutsideTheListImportsNothing)
{
    // 40 is past the 23 entries. Nothing is selected, OK returns -1 and the position is kept.
    AppState.importFormatIndex = 40;
    EXPECT_EQ(runimport([](DialogDriver& d) {
                  EXPECT_EQ(d.Selection(kFormatChoice), wxNOT_FOUND);
                  EXPECT_TRUE(d.Press(kOkId));
              }),
              -1);
    EXPECT_EQ(AppState.importFormatIndex, 40);
}

TEST_F(SmallDialogs, ImportChooserHelpPage)
{
    runimport([&](DialogDriver& d) {
        // The help press only logs a message naming the page; the dialog stays until Cancel.
        d.Press(kHelpId);
        EXPECT_TRUE(messages.Saw("implist.htm")) << messages.Texts();
        d.Press(kCancelId);
    });
}

// The fields show inches times 25.4, rounded to whole millimetres away from zero: 12.7 gives 13,
// -0.508 gives -1, and 0.75 gives 1 rather than 0.
TEST_F(SmallDialogs, MarginsShowWholeMillimetresRoundedAwayFromZero)
{
    AppState.marginLeft = 0.5;     // 12.7 mm
    AppState.marginRight = -0.02;  // -0.508 mm
    AppState.marginTop = 1.0;      // 25.4 mm
    AppState.marginBottom = 0.75 / 25.4; // 0.75 mm
    EXPECT_FALSE(runmargins([](DialogDriver& d) {
        EXPECT_EQ(d.Text(kLeftField), "13");
        EXPECT_EQ(d.Text(kRightField), "-1");
        EXPECT_EQ(d.Text(kTopField), "25");
        EXPECT_EQ(d.Text(kBottomField), "1");
        EXPECT_EQ(d.Dialog()->GetTitle(), "Print Page Margins");
        d.Screenshot("cmacmarg");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // Cancel leaves the inch values exactly as they were.
    EXPECT_EQ(AppState.marginLeft, 0.5);
    EXPECT_EQ(AppState.marginRight, -0.02);
}

TEST_F(SmallDialogs, MarginsOkStoresTheMillimetresInInches)
{
    AppState.marginLeft = 0.5;
    AppState.marginRight = 0.5;
    AppState.marginTop = 0.5;
    AppState.marginBottom = 0.5;
    // OK stores each field's millimetres divided by 25.4, including the untouched Left field,
    // shown as 13.
    EXPECT_TRUE(runmargins([](DialogDriver& d) {
        d.SetText(kRightField, "-3");
        d.SetText(kTopField, "0");
        d.SetText(kBottomField, "70000"); // no limits beyond the integer syntax
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_DOUBLE_EQ(AppState.marginLeft, 13 / 25.4); // not 0.5: the whole millimetre
    EXPECT_NEAR(AppState.marginLeft, 0.5118, 1e-4);
    EXPECT_DOUBLE_EQ(AppState.marginRight, -3 / 25.4);
    // A zero field stores exactly 0.0.
    EXPECT_EQ(AppState.marginTop, 0.0);
    EXPECT_DOUBLE_EQ(AppState.marginBottom, 70000 / 25.4);
    // Accepted input logs nothing.
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(SmallDialogs, MarginsRefuseAFractionOfAMillimetre)
{
    EXPECT_TRUE(runmargins([&](DialogDriver& d) {
        d.SetText(kTopField, "2.5");
        // A non-integer makes OK return false and keep the dialog open, with one error that names
        // the field and the text.
        EXPECT_FALSE(d.Press(kOkId));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, "Top margin (mm): '2.5' is invalid");
        EXPECT_EQ(messages.log[0].caption, "Error retrieving integer from input box");
        d.SetText(kTopField, "2");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // After the correction, only the integer 2 is stored, converted to inches.
    EXPECT_DOUBLE_EQ(AppState.marginTop, 2 / 25.4);
}

TEST_F(SmallDialogs, HelpQuestionAnswersOkAndCancelAndShowsItsHelpPage)
{
    const char* const question = "Save current display parameters as defaults?";
    for (int button : {kOkId, kCancelId}) {
        // answer starts opposite to the expected result, so each pass proves that Run assigned it.
        bool answer = button != kOkId;
        Chelpdialog dlg;
        wxTEST_DIALOG(answer = dlg.Run(nullptr, question, "STR_SETTINGSFILES"),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                          EXPECT_EQ(d.Dialog()->GetTitle(), "");
                          EXPECT_EQ(d.Find(18462)->GetLabel(), question);
                          if (button == kOkId) {
                              // Help leaves the dialog open and is pressed only on the OK pass.
                              // That is why the log ends with exactly one message, naming
                              // hidd_settingsfiles.htm.
                              EXPECT_FALSE(d.Press(kHelpId));
                              d.Screenshot("chelpdialog");
                          }
                          EXPECT_TRUE(d.Press(button));
                      }));
        EXPECT_EQ(answer, button == kOkId);
    }
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_NE(messages.log[0].text.find("hidd_settingsfiles.htm"), std::string::npos);
}

TEST_F(SmallDialogs, HelpQuestionIsCentredOnTheScreenWithoutAParent)
{
    Chelpdialog dlg;
    wxTEST_DIALOG(dlg.Run(nullptr, "Read default display parameters?", "STR_SETTINGSFILES"),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      // With no parent, the dialog's centre must lie within 2 pixels of the centre
                      // of the client display area.
                      wxRect screen = wxGetClientDisplayRect();
                      wxPoint centre = d.Dialog()->GetRect().GetPosition() +
                                       d.Dialog()->GetSize() / 2;
                      EXPECT_NEAR(centre.x, screen.x + screen.width / 2, 2);
                      EXPECT_NEAR(centre.y, screen.y + screen.height / 2, 2);
                      d.Press(kCancelId);
                  }));
}

namespace {

// Records the last call to the screen picture service and how many calls were made.
struct PictCall {
    wxWindow* window = nullptr;
    int destination = -1;
    wxBitmap* bitmap = nullptr;
    int count = 0;
};
PictCall pictCall;

void recordpict(wxWindow* window, int destination, wxBitmap* bitmap)
{
    pictCall.window = window;
    pictCall.destination = destination;
    pictCall.bitmap = bitmap;
    ++pictCall.count;
}

} // namespace

TEST_F(SmallDialogs, GraphicsDestinationIsRememberedAndHandedToTheWriter)
{
    // The record is global, so it is reset before the writer is replaced.
    pictCall = PictCall{};
    // recordpict replaces the writer for this test only, so no file or clipboard is touched.
    ScopedService writer(windowServices.screenPict, recordpict);
    wxFrame plot(nullptr, wxID_ANY, "plot");
    wxBitmap picture(10, 10);
    // Opens the dialog, checks the preselected choice, picks one and presses a button.
    auto drive = [&](int pick, int button, int expectSelected) {
        wxTEST_DIALOG(SaveGraphicsWindow(&plot, &picture),
                      ExpectDriven<wxDialog>([&](wxDialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Save Graphics Window");
                          wxRadioBox* radio = nullptr;
                          // The radio box is found among the dialog's children by its type.
                          for (wxWindow* child : dlg.GetChildren())
                              if (auto* r = wxDynamicCast(child, wxRadioBox))
                                  radio = r;
                          ASSERT_NE(radio, nullptr);
                          EXPECT_EQ(radio->GetString(0), "PICT File");
                          EXPECT_EQ(radio->GetString(1), "Clipboard");
                          EXPECT_EQ(radio->GetSelection(), expectSelected);
                          if (pick == 1 && button == kOkId)
                              d.Screenshot("savegraphics");
                          radio->SetSelection(pick);
                          EXPECT_TRUE(d.Press(button));
                      }));
    };
    // The first run starts on PICT File. Picking Clipboard and pressing OK calls the writer once,
    // with the plot window and its bitmap.
    drive(1, kOkId, 0);
    EXPECT_EQ(pictCall.count, 1);
    EXPECT_EQ(pictCall.destination, kPictToClipboard);
    EXPECT_EQ(pictCall.window, &plot);
    EXPECT_EQ(pictCall.bitmap, &picture);
    drive(0, kCancelId, 1); // Clipboard is preselected; Cancel writes nothing
    EXPECT_EQ(pictCall.count, 1);
    // Cancel neither calls the writer nor changes the remembered destination.
    EXPECT_EQ(LastGraphicsDestination(), kPictToClipboard);
    // Clipboard is still preselected. Picking PICT File and pressing OK hands kPictToFile to the
    // writer.
    drive(0, kOkId, 1);
    EXPECT_EQ(pictCall.destination, kPictToFile);
}
