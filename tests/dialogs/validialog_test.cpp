// The validating dialog base driven through real modal runs: values shown on opening, refusal
// on OK with the validators' messages, the model written on OK only, static-box grandchildren,
// the help-page rule and the list headers.
#include "dialogs/dialoglayout.h"
#include "dialogs/validialog.h"
#include "dialogs/valipanel.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/waitfor.h"
#include "dialogs/pressenter.h"

#include <wx/spinctrl.h>
#include <wx/statbox.h>

namespace {

// Ids of the controls the example dialog binds: 8001 to 8008 in order, with kBoxedField last.
// kMissing, at 8999, is given to no control.
enum {
    kIntField = 8001,
    kDblField,
    kTextField,
    kRadio,
    kCheck,
    kChoice,
    kSpin,
    kBoxedField, // inside a static box: a grandchild of the dialog
    kMissing = 8999,
};

// What the test dialog edits.
struct Model {
    // These defaults are what the opening test expects to see. expectunchanged compares against a
    // fresh Model, so a changed default moves both expectations together.
    int32_t count = 7;
    // Shown as "1.23457", six significant digits. An OK without edits reads that text back, so the
    // model then holds 1.23457.
    double length = 1.23456789;
    std::string name = "benzene";
    int32_t axis = 2;
    bool refine = true;
    int32_t species = 1;
    int32_t cycles = 5;
    int32_t boxed = 3;
};

// A dialog written as every program dialog is: copy in, create, lay out, bind, run, copy back.
class Cexample : public Validialog {
public:
    // The model is copied into members first because the validators are bound to the members'
    // addresses. The model is written only when RunModal returns kOkId, so Cancel, closing the
    // window or a failed Create leave it as it was and Run returns false.
    bool Run(wxWindow* parent, Model& model, bool withOk = true)
    {
        count = model.count;
        length = model.length;
        name = wxString::FromUTF8(model.name);
        axis = model.axis;
        refine = model.refine;
        species = model.species;
        cycles = model.cycles;
        boxed = model.boxed;
        // The help key "STR_EXAMPLE" becomes the page "hidd_example.htm" under HelpPageFromKey's
        // mapping, which the Help test looks for.
        if (!Create(parent, "Example Settings", "STR_EXAMPLE"))
            return false;
        // The validators below find their controls by id, and an id with no control is passed
        // over. The layout must therefore exist before any Set*Validator call.
        BuildLayout(withOk);
        // Limits 1 to 12: "13" is refused as above the limit, and "-0" reads as 0, which is below
        // it.
        SetIntValidator(kIntField, &count, true, 1, 12);
        // The tests show this reader taking the leading number of "3.5xyz" as 3.5, where the
        // integer reader refuses "1.0".
        SetDblValidator(kDblField, &length, false, -1e10, 1e10);
        SetTextValidator(kTextField, &name);
        SetRadioValidator(kRadio, &axis);
        SetCheckValidator(kCheck, &refine);
        SetChoiceValidator(kChoice, &species);
        SetSpinValidator(kSpin, &cycles);
        // This control's parent is the static box, not the dialog. Binding it shows that the
        // search for the id reaches grandchildren.
        SetIntValidator(kBoxedField, &boxed, true, 0, 10);
        SetIntValidator(kMissing, &count, true, 0, 1); // no such control: nothing happens
        if (RunModal() != kOkId)
            return false;
        model.count = count;
        model.length = length;
        model.name = std::string(name.utf8_str());
        model.axis = axis;
        model.refine = refine;
        model.species = species;
        model.cycles = cycles;
        model.boxed = boxed;
        return true;
    }

private:
    // Builds the button row first, then a two-column grid of label and control, then a static box.
    // The label text given to add is the text the refusal messages start with, e.g. "Count (1-12):
    // Value of 13 is higher than limit of 12".
    void BuildLayout(bool withOk)
    {
        auto* top = new wxBoxSizer(wxVERTICAL);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        // Help, Cancel, then OK. With withOk false there is no OK button, and the dialog then has
        // no default item.
        buttons->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALL, 2);
        buttons->Add(makestandardbutton(this, kCancelId, "Cancel"), 0, wxALL, 2);
        if (withOk)
            buttons->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALL, 2);
        top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
        // Two columns with gaps of 2 pixels, so each add call fills one row.
        auto* grid = new wxFlexGridSizer(2, 2, 2);
        // The control argument is constructed before the lambda body runs, so the label is created
        // after its control. Only the sizer puts the label first in the row.
        auto add = [&](const char* label, wxWindow* control) {
            grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(control, 0, wxEXPAND);
        };
        add("Count (1-12):", new wxTextCtrl(this, kIntField));
        add("Length:", new wxTextCtrl(this, kDblField));
        add("Name:", new wxTextCtrl(this, kTextField));
        // Radio indices run 0 to 2, and the model's axis 2 selects "c". The test with axis -4
        // shows an out-of-range index leaving the box at 0.
        const wxString axes[] = {"a", "b", "c"};
        add("Axis:", new wxRadioBox(this, kRadio, "Unique axis", wxDefaultPosition,
                                    wxDefaultSize, 3, axes));
        // The label cell is left empty because the check box carries its own text.
        add("", new wxCheckBox(this, kCheck, "Refine"));
        const wxString speciesNames[] = {"A1", "A2", "B1", "B2"};
        add("Species:", new wxChoice(this, kChoice, wxDefaultPosition, wxDefaultSize, 4, speciesNames));
        // Range 0 to 100, starting at 0. The spin validator replaces that 0 with the model's 5
        // when the dialog opens.
        add("Cycles:", new wxSpinCtrl(this, kSpin, "", wxDefaultPosition, wxDefaultSize,
                                      wxSP_ARROW_KEYS, 0, 100, 0));
        top->Add(grid, 0, wxALL, 5);
        // The text and field are created with the static box as parent. This is what makes
        // kBoxedField a grandchild of the dialog.
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Boxed");
        box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Value (0-10):"), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 2);
        box->Add(new wxTextCtrl(box->GetStaticBox(), kBoxedField), 0, wxALL, 2);
        top->Add(box, 0, wxALL | wxEXPAND, 5);
        // Sizes the dialog to its contents. There is no resize border, which the help-page test
        // checks on a bare Validialog.
        SetSizerAndFit(top);
    }

    // These zeros never reach a control, because Run overwrites every member before binding.
    int32_t count = 0;
    double length = 0;
    wxString name;
    int32_t axis = 0;
    bool refine = false;
    int32_t species = 0;
    int32_t cycles = 0;
    int32_t boxed = 0;
};

// Each test starts from a default Model. The messages shown during a run are collected in
// messages.log with their text and caption.
class ValidialogRun : public testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;
    Model model;

    // Runs the example dialog with the script and returns Run's result.
    bool run(std::function<void(DialogDriver&)> script, bool withOk = true)
    {
        // The dialog lives on the stack. wxTEST_DIALOG runs Run and hands the modal Validialog's
        // driver to the script, which has to end the dialog itself, by a button or by closing it.
        bool result = false;
        Cexample dlg;
        wxTEST_DIALOG(result = dlg.Run(nullptr, model, withOk),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
        return result;
    }
};

// Compares every field with a default-constructed Model. This proves "unchanged" only for a model
// that started at the defaults.
void expectunchanged(const Model& m)
{
    Model fresh;
    EXPECT_EQ(m.count, fresh.count);
    EXPECT_EQ(m.length, fresh.length);
    EXPECT_EQ(m.name, fresh.name);
    EXPECT_EQ(m.axis, fresh.axis);
    EXPECT_EQ(m.refine, fresh.refine);
    EXPECT_EQ(m.species, fresh.species);
    EXPECT_EQ(m.cycles, fresh.cycles);
    EXPECT_EQ(m.boxed, fresh.boxed);
}

} // namespace

// Ends with Cancel, so run returns false. The empty log shows that opening the dialog reports
// nothing.
TEST_F(ValidialogRun, OpensWithTheModelValuesInTheirFormats)
{
    EXPECT_FALSE(run([](DialogDriver& d) {
        EXPECT_EQ(d.Text(kIntField), "7");
        EXPECT_EQ(d.Text(kDblField), "1.23457");
        EXPECT_EQ(d.Text(kTextField), "benzene");
        EXPECT_EQ(d.Selection(kRadio), 2);
        EXPECT_TRUE(d.Checked(kCheck));
        EXPECT_EQ(d.Selection(kChoice), 1);
        EXPECT_EQ(d.Control<wxSpinCtrl>(kSpin)->GetValue(), 5);
        EXPECT_EQ(d.Text(kBoxedField), "3");
        EXPECT_EQ(d.Dialog()->GetTitle(), "Example Settings");
        d.Screenshot("validialog_example");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// A refused OK returns false from Press and leaves the dialog open. The log stays at one message
// afterwards, so the accepted OK reported nothing.
TEST_F(ValidialogRun, OkRefusesAValueAboveTheLimitAndKeepsTheDialogOpen)
{
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.SetText(kIntField, "13");
        EXPECT_FALSE(d.Press(kOkId));
        ASSERT_EQ(messages.log.size(), 1u);
        // The message names the field by its label.
        EXPECT_EQ(messages.log[0].text, "Count (1-12): Value of 13 is higher than limit of 12");
        EXPECT_EQ(messages.log[0].caption, "Error retrieving integer from input box");
        d.SetText(kIntField, "12");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(model.count, 12);
    EXPECT_EQ(messages.log.size(), 1u) << messages.Texts();
}

// "1.0" is refused as an integer, while the double field accepts "3.5xyz" as 3.5.
TEST_F(ValidialogRun, OkRefusesTextThatIsNotANumber)
{
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.SetText(kIntField, "1.0");
        EXPECT_FALSE(d.Press(kOkId));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, "Count (1-12): '1.0' is invalid");
        EXPECT_EQ(messages.log[0].caption, "Error retrieving integer from input box");
        d.SetText(kIntField, "10");
        d.SetText(kDblField, "3.5xyz");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(model.count, 10);
    EXPECT_EQ(model.length, 3.5);
}

// One refusal ("-0" is below 1) precedes the accepted OK. That is why exactly one message is
// expected after the run.
TEST_F(ValidialogRun, OkWritesEveryBoundControlIntoTheModel)
{
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.SetText(kIntField, "-0"); // refused: below 1
        EXPECT_FALSE(d.Press(kOkId));
        d.SetText(kIntField, "1");
        d.SetText(kDblField, "-2e-3");
        d.SetText(kTextField, "pyridine");
        d.Select(kRadio, 0);
        d.SetCheck(kCheck, false);
        d.Select(kChoice, 3);
        d.Control<wxSpinCtrl>(kSpin)->SetValue(42);
        d.SetText(kBoxedField, "10");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(model.count, 1);
    EXPECT_EQ(model.length, -2e-3);
    EXPECT_EQ(model.name, "pyridine");
    EXPECT_EQ(model.axis, 0);
    EXPECT_FALSE(model.refine);
    EXPECT_EQ(model.species, 3);
    EXPECT_EQ(model.cycles, 42);
    EXPECT_EQ(model.boxed, 10);
}

// No edits are made, yet length changes from 1.23456789 to 1.23457, because OK reads back the
// shown text.
TEST_F(ValidialogRun, ShownDoubleComesBackWithSixSignificantDigits)
{
    EXPECT_TRUE(run([](DialogDriver& d) { EXPECT_TRUE(d.Press(kOkId)); }));
    EXPECT_EQ(model.length, 1.23457);
    EXPECT_EQ(model.count, 7);
}

// Cancel reads no field. Even the out-of-limit 99 in the boxed field produces no message.
TEST_F(ValidialogRun, CancelLeavesTheModelUntouched)
{
    EXPECT_FALSE(run([](DialogDriver& d) {
        d.SetText(kIntField, "11");
        d.SetText(kDblField, "9.5");
        d.SetText(kTextField, "changed");
        d.Select(kRadio, 1);
        d.SetCheck(kCheck, false);
        d.Select(kChoice, 0);
        d.SetText(kBoxedField, "99"); // out of limits too: Cancel reads nothing
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    expectunchanged(model);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// Closing does not end the run with kOkId, so Run returns false and copies nothing back.
TEST_F(ValidialogRun, ClosingTheWindowCountsAsCancel)
{
    EXPECT_FALSE(run([](DialogDriver& d) {
        d.SetText(kIntField, "11");
        d.Dialog()->Close();
        EXPECT_TRUE(d.Ended());
    }));
    expectunchanged(model);
}

// 11 is above the boxed field's limit of 10, so the grandchild's validator refuses OK just as a
// direct child's would.
TEST_F(ValidialogRun, FieldsInsideAStaticBoxAreValidated)
{
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.SetText(kBoxedField, "11");
        EXPECT_FALSE(d.Press(kOkId));
        EXPECT_TRUE(messages.Saw("Value of 11 is higher than limit of 10"));
        d.SetText(kBoxedField, "0");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(model.boxed, 0);
}

// The disabled field is read as empty text ('' in the message), which the integer validator
// refuses. OK therefore stays blocked, and the message starts with the box's label "Value
// (0-10):".
TEST_F(ValidialogRun, DisabledBoundFieldBlocksOk)
{
    EXPECT_FALSE(run([&](DialogDriver& d) {
        d.Find(kBoxedField)->Disable();
        EXPECT_FALSE(d.Press(kOkId));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, "Value (0-10): '' is invalid");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_EQ(model.boxed, 3);
}

// The OK button made by makestandardbutton is the dialog's default item.
TEST_F(ValidialogRun, OkIsTheDefaultButton)
{
    run([](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetDefaultItem(), d.Find(kOkId));
        d.Press(kCancelId);
    });
}

// Enter typed into the field the dialog opens on closes it as OK would.
TEST_F(ValidialogRun, FocusStartsOnTheFirstFieldAndEnterThereIsOk)
{
    EXPECT_TRUE(run([](DialogDriver& d) {
        // The first bound field, kIntField, holds the focus when the dialog opens.
        EXPECT_EQ(focusedcontrol(d), d.Find(kIntField));
        d.SetText(kIntField, "9");
        pressenter(d, kIntField);
        EXPECT_TRUE(d.Ended());
        // If Enter failed to end the dialog, Cancel ends the modal run so the failure is reported
        // instead of the test hanging.
        if (!d.Ended())
            d.Press(kCancelId);
    }));
    EXPECT_EQ(model.count, 9);
}

// A dialog opens centred over the window that opened it; over the window the user sees when
// that one is hidden (the start-up window hides behind the main window).
TEST_F(ValidialogRun, OpensCentredOverTheShownWindowThatOpenedIt)
{
    // Covers two cases: the owner shown, and the owner hidden while another frame is shown.
    struct Case {
        const char* name;
        bool ownerShown;
    } cases[] = {{"shown owner", true}, {"hidden owner", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two frames sit apart, so their centres differ and the check tells which one the
        // dialog is centred over.
        auto* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(620, 480), wxSize(420, 300));
        auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(40, 60), wxSize(500, 400));
        owner->Show(c.ownerShown);
        other->Show(!c.ownerShown);
        settleevents();
        // The expected centre comes from the owner when it is shown, otherwise from the other
        // frame.
        const wxRect over = (c.ownerShown ? owner : other)->GetScreenRect();
        {
            Cexample dlg; // goes before its owner
            wxTEST_DIALOG(dlg.Run(owner, model),
                          wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                              const wxRect r = d.Dialog()->GetScreenRect();
                              // Centres are compared within 2 pixels to absorb the halving of odd
                              // widths and heights.
                              EXPECT_NEAR(r.x + r.width / 2, over.x + over.width / 2, 2);
                              EXPECT_NEAR(r.y + r.height / 2, over.y + over.height / 2, 2);
                              d.Press(kCancelId);
                          }));
        }
        // Both frames are destroyed and events settled, so the next case starts without them.
        owner->Destroy();
        other->Destroy();
        settleevents();
    }
}

TEST_F(ValidialogRun, RunsWithoutAnOkButton)
{
    EXPECT_FALSE(run(
        [](DialogDriver& d) {
            EXPECT_EQ(d.Dialog()->GetDefaultItem(), nullptr);
            EXPECT_TRUE(d.Press(kCancelId));
        },
        false));
}

// Index 9 is past the four species, so the choice shows no selection. Axis -4 leaves the radio box
// at index 0.
TEST_F(ValidialogRun, OutOfRangeIndicesSelectNothing)
{
    model.species = 9;
    model.axis = -4;
    EXPECT_FALSE(run([](DialogDriver& d) {
        EXPECT_EQ(d.Selection(kChoice), wxNOT_FOUND);
        EXPECT_EQ(d.Selection(kRadio), 0);
        d.Press(kCancelId);
    }));
}

// Help returns false and leaves the dialog open. Its one message names the page derived from
// "STR_EXAMPLE".
TEST_F(ValidialogRun, HelpShowsThePageOfTheHelpKeyAndLeavesTheDialogOpen)
{
    EXPECT_FALSE(run([&](DialogDriver& d) {
        EXPECT_FALSE(d.Press(kHelpId));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_NE(messages.log[0].text.find("hidd_example.htm"), std::string::npos)
            << messages.Texts();
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}

// As the cases show, the key is lowercased, its first "STR_" becomes "hidd_", and ".htm" is
// appended. A key without "STR_" is only lowercased.
TEST(ValidialogHelpPage, KeysMapToPageNames)
{
    struct Case {
        const char* key;
        const char* page;
    };
    const Case cases[] = {
        {"STR_MACMARG", "hidd_macmarg.htm"},
        {"HIDD_VFBOND", "hidd_vfbond.htm"},
        {"HIDD_VFTYPES", "hidd_vftypes.htm"},
        {"ZMATRIX", "zmatrix.htm"},
        {"STR_OUTPUT_PICT", "hidd_output_pict.htm"},
        {"IMPLIST", "implist.htm"},
        {"STR_SETTINGSFILES", "hidd_settingsfiles.htm"},
        {"XSTR_STR_A", "xhidd_str_a.htm"}, // only the first "STR_" is replaced
        {"", ".htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Validialog::HelpPageFromKey(c.key), c.page);
    }
    // A bare Create: the dialog appears at (30, 30), is named "dialog" and has no resize border.
    Validialog dlg;
    ASSERT_TRUE(dlg.Create(nullptr, "Print Page Margins", "STR_MACMARG"));
    EXPECT_EQ(dlg.HelpPage(), "hidd_macmarg.htm");
    EXPECT_EQ(dlg.GetPosition(), wxPoint(30, 30));
    EXPECT_EQ(dlg.GetName(), "dialog");
    EXPECT_FALSE(dlg.HasFlag(wxRESIZE_BORDER));
}

// CreateListHeader puts two blanks before the header text. CreateHeadedListBox keeps the text as
// given but yields the same ListWidth. Its list box holds one empty entry and always shows its
// scroll bar.
TEST(ValidialogListHeaders, SameWidthWithAndWithoutTheLeadingBlanks)
{
    ScopedAppState keep;
    Validialog dlg;
    ASSERT_TRUE(dlg.Create(nullptr, "Lists", "LISTS"));
    wxStaticText* header = dlg.CreateListHeader(&dlg, 8100, "No. Label");
    EXPECT_EQ(header->GetLabel(), "  No. Label");
    EXPECT_EQ(dlg.ListHeader(), "  No. Label");
    const int width = dlg.ListWidth();
    EXPECT_GT(width, 0);
    wxSizer* sizer = dlg.CreateHeadedListBox(&dlg, 8101, 8102, "No. Label", 120);
    ASSERT_NE(sizer, nullptr);
    EXPECT_EQ(dlg.ListHeader(), "No. Label");
    EXPECT_EQ(dlg.ListWidth(), width);
    auto* list = wxDynamicCast(dlg.FindWindow(8102), wxListBox);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(list->GetString(0), "");
    EXPECT_TRUE(list->HasFlag(wxLB_ALWAYS_SB));
    EXPECT_EQ(wxDynamicCast(dlg.FindWindow(8101), wxStaticText)->GetLabel(), "No. Label");
    // A longer header is wider, in the fixed-pitch font by the width of its extra characters.
    dlg.CreateListHeader(&dlg, 8103, "No. Label   x");
    EXPECT_GT(dlg.ListWidth(), width);
    // The sizer was never set on the dialog, so nothing else deletes it. The windows it lays out
    // belong to the dialog.
    delete sizer;
}

// SetChoiceValidator leaves the choice at its old selection until TransferDataToWindow, whereas
// SetRadioValidator sets the radio box at once. TransferDataFromWindow then writes the user's
// pick, 1, back into chosen.
TEST(ValipanelBinding, ChoiceKeepsItsOldSelectionUntilTheTransfer)
{
    wxFrame frame(nullptr, wxID_ANY, "panel host");
    Valipanel panel(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    const wxString items[] = {"one", "two", "three"};
    auto* choice = new wxChoice(&panel, 8200, wxDefaultPosition, wxDefaultSize, 3, items);
    auto* radio = new wxRadioBox(&panel, 8201, "r", wxDefaultPosition, wxDefaultSize, 3, items);
    choice->SetSelection(0);
    int32_t chosen = 2, radioIndex = 1;
    panel.SetChoiceValidator(8200, &chosen);
    panel.SetRadioValidator(8201, &radioIndex);
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_EQ(radio->GetSelection(), 1) << "a radio box is set at once";
    panel.TransferDataToWindow();
    EXPECT_EQ(choice->GetSelection(), 2);
    choice->SetSelection(1);
    panel.SetControlLabel(8201, "Kind");
    EXPECT_EQ(radio->GetLabel(), "Kind");
    EXPECT_TRUE(panel.TransferDataFromWindow());
    EXPECT_EQ(chosen, 1);
}
