// The space-group dialog driven through real modal runs: what it shows on opening, the
// HALL.DAT list, the three kinds of symbol giving the same group, the monoclinic convention,
// "Reset list", and the ways a look-up can fail without touching the data set.
#include "cryst/ui/csymsp.h"
#include "symfixture.h"

#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Control ids of the space-group dialog, passed to the driver to find, read, set or press each
// control.
constexpr int kHmRadio = 8206, kHallRadio = 8207, kNumberRadio = 8208;
constexpr int kHmField = 8136, kHallField = 8623, kNumberField = 8149;
constexpr int kSpaceList = 8624, kHeader = 9006, kSelect = 8625, kResetList = 8804;
constexpr int kVolume = 8174, kSpaceChangeOption = 8049;
// Item indexes in the volume radio box; selecting kVolA leads to itVolumeFlag 0 and setting
// "14:b1", kVolI to flag 1 and "14:c3", as TheVolumeRadioChoosesTheMonoclinicSetting checks.
constexpr int kVolI = 0, kVolA = 1;

using SpaceGroupDialog = SymmetryDialogTest;

// Opens a fresh Csymsp modally under wxTEST_DIALOG, expecting exactly one Validialog, and hands
// its driver to script. The result stays -1 if Run never returns into it; the tests expect 1 after
// OK and 0 after Cancel or a change of option.
int runspace(std::function<void(DialogDriver&)> script)
{
    Csymsp dlg;
    int result = -1;
    wxTEST_DIALOG(result = dlg.Run(nullptr),
                  wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
    return result;
}

// The list line whose number column is exactly this setting.
int lineof(DialogDriver& d, const std::string& setting)
{
    // Each list line keeps its number column at characters 3 to 10. The size guard makes sure
    // substr(3, 8) takes all eight. Appending a space makes "14" match only a column that is
    // exactly "14", so the line "14:b1" does not count as a match for it.
    auto* list = d.Control<wxListBox>(kSpaceList);
    for (unsigned n = 0; list && n < list->GetCount(); ++n) {
        std::string line = list->GetString(n).utf8_string();
        if (line.size() > 11 && line.substr(3, 8).find(setting + " ") == 0)
            return static_cast<int>(n);
    }
    ADD_FAILURE() << "no line " << setting;
    return 0;
}

void setcurrent(const char* number, const char* hm, const char* hall, int kind, int volume)
{
    // snprintf cuts each symbol to its array's size and always ends it with a NUL, so a string
    // that is too long cannot overrun the field.
    std::snprintf(ModelData.spaceGroupNumber, sizeof ModelData.spaceGroupNumber, "%s", number);
    std::snprintf(ModelData.spaceGroupHM, sizeof ModelData.spaceGroupHM, "%s", hm);
    std::snprintf(ModelData.spaceGroupHall, sizeof ModelData.spaceGroupHall, "%s", hall);
    ModelData.symbolKind = kind;
    ModelData.itVolumeFlag = volume;
}

} // namespace

TEST_F(SpaceGroupDialog, OpensWithTheDataSetAndTheLineOfItsNumber)
{
    // Kind 2 is the one that turns on the number radio, as the checks below show.
    setcurrent("14", "P 1 21/c 1", "-P 2ybc", 2, 0);
    ModelData.symOption = 1;
    EXPECT_EQ(runspace([&](DialogDriver& d) {
                  EXPECT_EQ(d.Dialog()->GetTitle(), "Space-Group Symmetry");
                  EXPECT_EQ(d.Text(kHmField), "P 1 21/c 1");
                  EXPECT_EQ(d.Text(kHallField), "-P 2ybc");
                  EXPECT_EQ(d.Text(kNumberField), "14");
                  EXPECT_TRUE(on(d, kNumberRadio));
                  EXPECT_FALSE(on(d, kHmRadio));
                  // itVolumeFlag 0 opens with the kVolA item selected.
                  EXPECT_EQ(d.Selection(kVolume), kVolA);
                  auto* list = d.Control<wxListBox>(kSpaceList);
                  EXPECT_EQ(list->GetCount(), 530u);
                  // The first line whose number begins with 14.
                  EXPECT_EQ(list->GetSelection(), lineof(d, "14:b1"));
                  // The dialog's jsymline follows the list selection, so it points to the same
                  // line.
                  EXPECT_EQ(jsymline, lineof(d, "14:b1"));
                  // Each title over its column of the table, in the list's font.
                  EXPECT_EQ(d.Find(kHeader)->GetLabel(),
                            "   Number     H-M symbol    Hall symbol       ");
                  // Help leaves the dialog open and logs the page name, which is checked after the
                  // run.
                  EXPECT_FALSE(d.Press(kHelpId));
                  d.Screenshot("csymsp");
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              0);
    EXPECT_TRUE(messages.Saw("hidd_input1_symspace.htm")) << messages.Texts();
    // Cancel leaves both the symbol and the option as they were set before the run.
    EXPECT_STREQ(ModelData.spaceGroupNumber, "14");
    EXPECT_EQ(ModelData.symOption, 1);
}

TEST_F(SpaceGroupDialog, AnEmptyNumberSelectsTheFirstLineAndABadKindIsHermannMauguin)
{
    // Kind 7 is out of range and falls back to the Hermann-Mauguin radio. Volume flag 1 opens on
    // kVolI.
    setcurrent("", "", "", 7, 1);
    runspace([&](DialogDriver& d) {
        EXPECT_EQ(d.Selection(kSpaceList), 0);
        EXPECT_TRUE(on(d, kHmRadio));
        EXPECT_EQ(d.Selection(kVolume), kVolI);
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

// P 21/c taken from the list, typed as Hermann-Mauguin and Hall symbol, and given by number:
// one group, one operator list.
TEST_F(SpaceGroupDialog, EveryKindOfSymbolGivesTheSameOperators)
{
    // Each way enters P 21/c through a different control; the OK run that follows is the same for
    // all of them.
    struct Way {
        const char* what;
        std::function<void(DialogDriver&)> enter;
    };
    const Way ways[] = {
        {"list", [](DialogDriver& d) {
             click(d, kHmRadio);
             d.Select(kSpaceList, lineof(d, "14:b1"));
             // Select returns false, so the dialog stays open; it fills all three fields from the
             // chosen line.
             EXPECT_FALSE(d.Press(kSelect));
             EXPECT_EQ(d.Text(kHmField), "P 1 21/c 1");
             EXPECT_EQ(d.Text(kHallField), "-P 2ybc");
             EXPECT_EQ(d.Text(kNumberField), "14:b1");
         }},
        {"Hermann-Mauguin", [](DialogDriver& d) {
             click(d, kHmRadio);
             // Typed with no spaces, so the look-up has to accept the compact form of the symbol.
             d.SetText(kHmField, "P21/c");
         }},
        {"Hall", [](DialogDriver& d) {
             click(d, kHallRadio);
             // The spaces before and after must be ignored by the Hall look-up.
             d.SetText(kHallField, "  -P 2ybc ");
         }},
        {"number", [](DialogDriver& d) {
             click(d, kNumberRadio);
             d.SetText(kNumberField, "14");
         }},
    };
    std::vector<std::string> first;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Every way starts again from an empty data set with no option and no operators. Without
        // this, a way that wrote nothing would still pass on what the way before it had left
        // behind.
        setcurrent("", "", "", 0, 1);
        ModelData.symOption = 0;
        ModelData.symOpCount = 0;
        jsymop = 0;
        EXPECT_EQ(runspace([&](DialogDriver& d) {
                      way.enter(d);
                      // kVolA makes 14 resolve to the b-unique setting "14:b1", which leads to the
                      // flag-0 check below.
                      d.Select(kVolume, kVolA);
                      EXPECT_TRUE(d.Press(kOkId));
                  }),
                  1);
        EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        EXPECT_EQ(ModelData.symOption, 1);
        // After OK, jsymop is 1 and symOption is 1, whatever kind of symbol was entered.
        EXPECT_EQ(jsymop, 1);
        EXPECT_EQ(ModelData.spaceGroupNo, 14);
        EXPECT_EQ(ModelData.itVolumeFlag, 0);
        EXPECT_STREQ(ModelData.spaceGroupNumber, "14:b1");
        EXPECT_STREQ(ModelData.spaceGroupHall, "-P 2ybc");
        EXPECT_STREQ(ModelData.pointGroupSchoenflies, "C2h");
        EXPECT_EQ(ModelData.symMatricesSet, 0);
        // The ways may list the operators in different orders, so each list is sorted. The first
        // way's sorted list becomes the reference for the rest.
        std::vector<std::string> ops = operators();
        std::sort(ops.begin(), ops.end());
        if (first.empty())
            first = ops;
        EXPECT_EQ(ops, first);
    }
    // The screw axis along b with the glide plane's translation along c.
    EXPECT_NE(std::find(first.begin(), first.end(), "-X,1/2+Y,1/2-Z; "), first.end());
}

TEST_F(SpaceGroupDialog, TheVolumeRadioChoosesTheMonoclinicSetting)
{
    const struct {
        int volume;
        const char* setting;
        int flag;
    } cases[] = {{kVolA, "14:b1", 0}, {kVolI, "14:c3", 1}, {kVolA, "14:b1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Parsed as (1 - volume == 1) ? 0 : 1. For kVolA (1) this gives 1 - 1 = 0, so the flag
        // starts at 1; for kVolI (0) it gives 1, so the flag starts at 0. Each case thus starts in
        // the other setting, and the radio choice must change it.
        setcurrent("14", "", "", 2, 1 - c.volume == 1 ? 0 : 1);
        EXPECT_EQ(runspace([&](DialogDriver& d) {
                      d.Select(kVolume, c.volume);
                      EXPECT_TRUE(d.Press(kOkId));
                  }),
                  1);
        EXPECT_STREQ(ModelData.spaceGroupNumber, c.setting);
        EXPECT_EQ(ModelData.itVolumeFlag, c.flag);
        // uniqueAxis is 2 in the flag-1 setting and 0 in the flag-0 setting.
        EXPECT_EQ(ModelData.uniqueAxis, c.flag ? 2 : 0);
    }
}

TEST_F(SpaceGroupDialog, SelectFillsTheFieldsButKeepsTheKindOfSymbol)
{
    // Kind 2 keeps the number radio on for the whole run.
    setcurrent("2", "P -1", "-P 1", 2, 0);
    EXPECT_EQ(runspace([&](DialogDriver& d) {
                  d.Select(kVolume, kVolA);
                  d.Select(kSpaceList, lineof(d, "62"));
                  // Select fills the fields but leaves the radio as it is: the number radio stays
                  // on, so "62" is what OK looks up.
                  EXPECT_FALSE(d.Press(kSelect));
                  EXPECT_TRUE(on(d, kNumberRadio));
                  EXPECT_EQ(d.Text(kNumberField), "62");
                  EXPECT_EQ(d.Text(kHmField), "P n m a");
                  EXPECT_EQ(d.Selection(kVolume), kVolA); // the radio box keeps its item
                  // The Hermann-Mauguin field is overtyped, but the number is what OK uses.
                  d.SetText(kHmField, "P 1");
                  EXPECT_TRUE(d.Press(kOkId));
              }),
              1);
    EXPECT_EQ(ModelData.spaceGroupNo, 62);
    // The kind is still 2, because Select never changed the radio.
    EXPECT_EQ(ModelData.symbolKind, 2);
}

TEST_F(SpaceGroupDialog, ResetListLooksUpAtOnceAndCancelPutsTheDataSetBack)
{
    // Kind 0 turns on the Hermann-Mauguin radio, so Reset list looks up the typed "P m m m".
    setcurrent("2", "P -1", "-P 1", 0, 0);
    ModelData.symOption = 1;
    const std::vector<std::string> before = operators();
    EXPECT_EQ(runspace([&](DialogDriver& d) {
                  d.SetText(kHmField, "P m m m");
                  // Reset list keeps the dialog open but writes the group it finds into ModelData
                  // at once, as the checks of number 47 show.
                  EXPECT_FALSE(d.Press(kResetList));
                  EXPECT_EQ(d.Text(kNumberField), "47");
                  EXPECT_EQ(d.Text(kHallField), "-P 2 2");
                  EXPECT_EQ(d.Selection(kSpaceList), lineof(d, "47"));
                  EXPECT_EQ(ModelData.spaceGroupNo, 47);
                  EXPECT_STREQ(ModelData.spaceGroupNumber, "47");
                  EXPECT_EQ(jsymop, 0); // neither the option nor the next dialog change
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              0);
    // Cancel undoes the look-up: the symbols and operators saved before the run come back.
    EXPECT_STREQ(ModelData.spaceGroupNumber, "2");
    EXPECT_STREQ(ModelData.spaceGroupHM, "P -1");
    EXPECT_EQ(operators(), before);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(SpaceGroupDialog, AnUnknownSymbolOnOkIsReportedAndTheDialogStaysOpen)
{
    setcurrent("2", "P -1", "-P 1", 0, 0);
    ModelData.symOption = 1;
    EXPECT_EQ(runspace([&](DialogDriver& d) {
                  d.SetText(kHmField, "Q 9 9");
                  // OK with a symbol the table does not hold logs a message and returns false.
                  // Nothing in ModelData changes, and jsymop stays 0.
                  EXPECT_FALSE(d.Press(kOkId));
                  EXPECT_FALSE(messages.log.empty());
                  EXPECT_STREQ(ModelData.spaceGroupHM, "P -1");
                  EXPECT_STREQ(ModelData.spaceGroupNumber, "2");
                  EXPECT_EQ(jsymop, 0);
                  // Reset list with it: the fields show what the data set holds.
                  messages.log.clear();
                  // The second look-up of the same unknown symbol is reported again, and the field
                  // is set back to the data set's "P -1".
                  EXPECT_FALSE(d.Press(kResetList));
                  EXPECT_FALSE(messages.log.empty());
                  EXPECT_EQ(d.Text(kHmField), "P -1");
                  EXPECT_STREQ(ModelData.spaceGroupHM, "P -1");
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              0);
    EXPECT_EQ(ModelData.symOption, 1);
}

TEST_F(SpaceGroupDialog, WithoutHallDatTheListIsEmptyAndTheFieldsStillWork)
{
    // An empty start directory means HALL.DAT cannot be found.
    TempDir empty;
    AppState.startDirectory = empty.path();
    setcurrent("1", "P 1", "P 1", 2, 1);
    EXPECT_EQ(runspace([&](DialogDriver& d) {
                  // The error is raised while the dialog is opening, before the script runs, and
                  // only once.
                  ASSERT_EQ(messages.log.size(), 1u);
                  EXPECT_EQ(messages.log[0].text, "Unable to find or open HALL.DAT file.");
                  EXPECT_EQ(messages.log[0].caption, "Error");
                  EXPECT_EQ(d.Control<wxListBox>(kSpaceList)->GetCount(), 0u);
                  // With no list, typing a number and pressing OK still sets the group.
                  d.SetText(kNumberField, "2");
                  EXPECT_TRUE(d.Press(kOkId));
              }),
              1);
    EXPECT_EQ(ModelData.spaceGroupNo, 2);
}

// Damaged tables: lines too short to hold an entry (anywhere, of 0, 1 or 2 characters) are
// reported once with the file and the first such line; the list still opens and works.
TEST_F(SpaceGroupDialog, ShortHallDatLinesAreReportedNotFatal)
{
    // Two well-formed entries. Every case adds one line that is too short, and the expected count
    // of 3 shows that this line still takes a place in the list.
    const std::string good = "   1          P 1            P 1\n"
                             "   2          P -1          -P 1\n";
    struct Case {
        const char* name;
        std::string table;
        int firstBadLine;
        unsigned lines;
    } cases[] = {
        {"two characters at the end", good + "  \n", 3, 3},
        {"one character first", "x\n" + good, 1, 3},
        {"an empty line between", "   1          P 1            P 1\n\n"
                                  "   2          P -1          -P 1\n", 2, 3},
        {"no line end on the last", good + "ab", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        folder.write("HALL.DAT", c.table);
        AppState.startDirectory = folder.path();
        setcurrent("2", "P -1", "-P 1", 2, 1);
        messages.log.clear();
        EXPECT_EQ(runspace([&](DialogDriver& d) {
                      ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
                      EXPECT_EQ(messages.log[0].caption, "Error");
                      // rfind(prefix, 0) == 0 is a starts-with test: the message must begin with
                      // the file name and the number of the first short line.
                      EXPECT_EQ(messages.log[0].text.rfind("HALL.DAT, line " +
                                                               std::to_string(c.firstBadLine) +
                                                               ":",
                                                           0),
                                0u)
                          << messages.log[0].text;
                      auto* list = d.Control<wxListBox>(kSpaceList);
                      EXPECT_EQ(list->GetCount(), c.lines);
                      // The current group "2" is still found and selected, even though a short
                      // line may come before it.
                      EXPECT_TRUE(list->GetString(list->GetSelection()).Contains("-P 1"));
                      EXPECT_TRUE(d.Press(kOkId));
                  }),
                  1);
        EXPECT_EQ(ModelData.spaceGroupNo, 2);
    }
}

// The fields show the longest symbols of the table whole and stand in one column; the list
// shows at least eight lines.
TEST_F(SpaceGroupDialog, FieldsAndListShowTheirContentsWhole)
{
    // Kind 0 and flag 1 open the dialog on the Hermann-Mauguin radio in the kVolI setting.
    setcurrent("229", "I m -3 m", "-I 4 2 3", 0, 1);
    EXPECT_EQ(runspace([&](DialogDriver& d) {
                  const char* longest[] = {"P 42/n n m:2", "-I 4bd 2c 3", "P 64 2c (0 0 -1)",
                                           "68:1a-cb"};
                  // Each of the three fields must fit every long symbol, and all of them must
                  // start at the Hermann-Mauguin field's x, so they line up in one column.
                  for (int id : {kHmField, kHallField, kNumberField}) {
                      auto* field = d.Control<wxTextCtrl>(id);
                      for (const char* text : longest)
                          EXPECT_GE(field->GetClientSize().x, field->GetTextExtent(text).x)
                              << id << " " << text;
                      EXPECT_EQ(field->GetPosition().x, d.Find(kHmField)->GetPosition().x);
                  }
                  auto* list = d.Control<wxListBox>(kSpaceList);
                  EXPECT_GE(list->GetCountPerPage(), 8);
                  // The header uses the list's fixed-width font, so its titles fall over the
                  // list's columns.
                  EXPECT_TRUE(d.Find(kHeader)->GetFont().IsFixedWidth());
                  EXPECT_EQ(d.Find(kHeader)->GetFont(), list->GetFont());
                  d.Screenshot("csymsp_longest");
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              0);
}

TEST_F(SpaceGroupDialog, ChangeOptionAppliesNothingAndSendsTheLoopToTheChooser)
{
    setcurrent("2", "P -1", "-P 1", 0, 0);
    ModelData.symOption = 1;
    jsymop = 1;
    EXPECT_EQ(runspace([&](DialogDriver& d) {
                  d.SetText(kHmField, "P m m m");
                  // This press closes the dialog with result 0 and sets jsymop to 0. The typed
                  // symbol is never applied, and symOption keeps its value.
                  EXPECT_TRUE(d.Press(kSpaceChangeOption));
              }),
              0);
    EXPECT_EQ(jsymop, 0);
    EXPECT_STREQ(ModelData.spaceGroupHM, "P -1");
    EXPECT_EQ(ModelData.symOption, 1);
}
