// The font chooser on a font record: preselection from the record, the size entries and the
// Other field's limits, Bold and Italic, Cancel, the layout, and the colour swatch.
#include "base/fontrecord.h"
#include "mainwin/cmacfntdlg.h"
#include "mainwin/fontservices.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"
#include "dialogs/pressenter.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/listbox.h>
#include <wx/statbox.h>

#include <cstring>

namespace {

// Ids the scripts pass to the DialogDriver to reach the size choice, the face list, the Other
// field, the Bold and Italic boxes and the OK and Cancel buttons.
constexpr int kSizeChoice = 18461;
constexpr int kTypefaces = 18463;
constexpr int kOther = 18467;
constexpr int kBold = 18483;
constexpr int kItalic = 18499;
constexpr int kOk = 5100;
constexpr int kCancel = 5101;

// Fills only the four fields the chooser edits, plus extra1 = 17 and labelHalfHeight = 5 so a test
// can check that OK leaves untouched fields alone; strncpy copies at most sizeof faceName - 1
// characters, so the zeroed record always keeps a terminating zero even for a long face.
FontRecord makerecord(const char* face, int32_t size, int32_t weight, int32_t italic)
{
    FontRecord r{};
    std::strncpy(r.faceName, face, sizeof r.faceName - 1);
    r.size = size;
    r.weight = weight;
    r.italic = italic;
    r.extra1 = 17;
    r.labelHalfHeight = 5;
    return r;
}

// The face names wxFontEnumerator reports for the system encoding, fixed-width or not;
// FaceThatIsNotInstalledPreselectsTheFirstFace compares the chooser's list length against this.
wxArrayString installedfaces()
{
    return wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
}

// messages records every message box the chooser raises, read back through messages.log and
// Texts(); keepState lives for the whole test.
class FontChooser : public testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;

    // Opens the chooser on record through RunFontDialog and lets wxTEST_DIALOG expect one modal
    // Cmacfntdlg, which it hands to script; record is taken by reference, so after run returns the
    // test reads what OK wrote back or what Cancel left. Each script ends the dialog with Press or
    // Enter.
    void run(FontRecord& record, std::function<void(Cmacfntdlg&, DialogDriver&)> script,
             const char* title = "Text Font")
    {
        wxTEST_DIALOG(RunFontDialog(title, record, nullptr),
                      wxExpectModal<Cmacfntdlg>(std::move(script)));
    }
};

} // namespace

// Enter in the Other field takes the typed size, as OK does.
TEST_F(FontChooser, EnterInTheOtherFieldIsOk)
{
    FontRecord record = makerecord("DejaVu Serif", 10, 40, 0);
    run(record, [&](Cmacfntdlg&, DialogDriver& d) {
        // OK is the default item, which is what lets Enter in the Other field act as OK.
        EXPECT_EQ(d.Dialog()->GetDefaultItem(), d.Find(kOk));
        // Entry 8 is "other", so the size comes from the typed field.
        d.Select(kSizeChoice, 8);
        d.SetText(kOther, "17");
        d.Find(kOther)->SetFocus();
        pressenter(d, kOther);
        EXPECT_TRUE(d.Ended());
        // If Enter left the dialog open, Cancel closes it so run can return and the failed
        // expectation above is reported.
        if (!d.Ended())
            d.Press(kCancel);
    });
    EXPECT_EQ(record.size, 17);
}

TEST_F(FontChooser, ListedSizeOpensSelectedAndOtherSizeOpensAsOther)
{
    struct Case {
        int32_t size;
        const char* entry;
        const char* other;
    };
    // Each case is the record's size, the entry the size choice should open on, and the Other
    // field's text. Listed sizes 8 and 48 select their entry and leave Other at 11; 11 and 72 open
    // on "other" with the size in the field; -12 opens as the listed 12.
    const Case cases[] = {{8, "8", "11"}, {48, "48", "11"}, {11, "other", "11"},
                          {72, "other", "72"}, {-12, "12", "11"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        FontRecord record = makerecord("DejaVu Serif", c.size, 40, 0);
        run(record, [&](Cmacfntdlg& dlg, DialogDriver& d) {
            EXPECT_EQ(d.Control<wxChoice>(kSizeChoice)->GetStringSelection(), c.entry);
            EXPECT_EQ(d.Text(kOther), c.other);
            EXPECT_EQ(d.Control<wxListBox>(kTypefaces)->GetStringSelection(), "DejaVu Serif");
            EXPECT_EQ(dlg.GetTitle(), "Text Font");
            d.Press(kCancel);
        });
        // Although every case ends with Cancel, a negative size still comes back as its absolute
        // value, e.g. -12 as 12; positive sizes come back unchanged.
        EXPECT_EQ(record.size, std::abs(c.size)) << "a negative size is made positive";
    }
}

TEST_F(FontChooser, SizeEntriesAndTheOtherFieldSetTheSize)
{
    FontRecord record = makerecord("DejaVu Serif", 10, 40, 0);
    run(record, [](Cmacfntdlg& dlg, DialogDriver& d) {
        d.Select(kSizeChoice, 7); // "48"
        // Size() follows the choice at once, before OK.
        EXPECT_EQ(dlg.Size(), 48);
        EXPECT_TRUE(d.Press(kOk));
    });
    EXPECT_EQ(record.size, 48);
    run(record, [](Cmacfntdlg& dlg, DialogDriver& d) {
        d.Select(kSizeChoice, 8); // "other"
        d.SetText(kOther, "72");
        EXPECT_EQ(dlg.Size(), 72) << "the sample follows every change";
        d.Screenshot("cmacfntdlg_72");
        EXPECT_TRUE(d.Press(kOk));
    });
    EXPECT_EQ(record.size, 72);
    // Neither run raised a message box.
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(FontChooser, OtherFieldOutsideSixToNinetyTwoIsRefusedEvenForAListedSize)
{
    FontRecord record = makerecord("DejaVu Serif", 10, 40, 0);
    const FontRecord before = record;
    run(record, [&](Cmacfntdlg&, DialogDriver& d) {
        // With "other" selected, 93 is one above the field's upper limit of 92; the refused OK
        // returns false and the dialog stays open for the next step.
        d.Select(kSizeChoice, 8);
        d.SetText(kOther, "93");
        EXPECT_FALSE(d.Press(kOk));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, "Other: Value of 93 is higher than limit of 92");
        EXPECT_EQ(messages.log[0].caption, "Error retrieving integer from input box");
        // Entry 2 is the listed 10, yet OK still checks the Other field, so 5 below the lower
        // limit of 6 is refused too, as is the non-number "x".
        d.Select(kSizeChoice, 2); // "10": the Other field is still tested
        d.SetText(kOther, "5");
        EXPECT_FALSE(d.Press(kOk));
        EXPECT_EQ(messages.log.back().text, "Other: Value of 5 is lower than limit of 6");
        d.SetText(kOther, "x");
        EXPECT_FALSE(d.Press(kOk));
        EXPECT_EQ(messages.log.back().text, "Other: 'x' is invalid");
        EXPECT_TRUE(d.Press(kCancel));
    });
    // Three refused OKs and then Cancel leave every byte of the record as it was.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

TEST_F(FontChooser, WeightAboveFiftyIsBoldAndIsStoredAsSeventy)
{
    struct Case {
        int32_t weight, italic;
        bool boldShown, italicShown;
        int32_t weightStored, italicStored;
    };
    // Weight above 50 shows Bold and is stored as 70, 50 or less as 40; italic 1 or 2 ticks Italic
    // and is stored as 1, while 0 or -1 leaves it clear and is stored as 0.
    const Case cases[] = {{51, 0, true, false, 70, 0}, {50, 2, false, true, 40, 1},
                          {70, -1, true, false, 70, 0}, {40, 1, false, true, 40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        FontRecord record = makerecord("DejaVu Serif", 12, c.weight, c.italic);
        run(record, [&](Cmacfntdlg&, DialogDriver& d) {
            EXPECT_EQ(d.Checked(kBold), c.boldShown);
            EXPECT_EQ(d.Checked(kItalic), c.italicShown);
            EXPECT_TRUE(d.Press(kOk));
        });
        EXPECT_EQ(record.weight, c.weightStored);
        EXPECT_EQ(record.italic, c.italicStored);
    }
    // Ticking both boxes on a plain record stores weight 70 and italic 1.
    FontRecord record = makerecord("DejaVu Serif", 12, 40, 0);
    run(record, [](Cmacfntdlg&, DialogDriver& d) {
        d.SetCheck(kBold, true);
        d.SetCheck(kItalic, true);
        EXPECT_TRUE(d.Press(kOk));
    });
    EXPECT_EQ(record.weight, 70);
    EXPECT_EQ(record.italic, 1);
}

TEST_F(FontChooser, CancelLeavesTheRecordExactlyAsItWas)
{
    // A bold italic record whose face, size and Bold box are all changed before Cancel must come
    // back byte for byte.
    FontRecord record = makerecord("DejaVu Serif", 12, 70, 1);
    const FontRecord before = record;
    run(record, [](Cmacfntdlg&, DialogDriver& d) {
        auto* list = d.Control<wxListBox>(kTypefaces);
        d.Select(kTypefaces, list->FindString("DejaVu Sans Mono"));
        d.Select(kSizeChoice, 0);
        d.SetCheck(kBold, false);
        EXPECT_TRUE(d.Press(kCancel));
    });
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

TEST_F(FontChooser, ChosenFaceIsWrittenBackOnOk)
{
    FontRecord record = makerecord("DejaVu Serif", 12, 40, 0);
    run(record, [](Cmacfntdlg& dlg, DialogDriver& d) {
        auto* list = d.Control<wxListBox>(kTypefaces);
        d.Select(kTypefaces, list->FindString("DejaVu Sans Mono"));
        // The sample takes the new face as soon as the list selection changes.
        EXPECT_EQ(dlg.SampleFace(), "DejaVu Sans Mono");
        d.Screenshot("cmacfntdlg");
        EXPECT_TRUE(d.Press(kOk));
    });
    EXPECT_STREQ(record.faceName, "DejaVu Sans Mono");
    // extra1 and labelHalfHeight keep the values makerecord set.
    EXPECT_EQ(record.extra1, 17) << "fields the chooser does not edit stay";
    EXPECT_EQ(record.labelHalfHeight, 5);
}

TEST_F(FontChooser, FaceThatIsNotInstalledPreselectsTheFirstFace)
{
    const wxArrayString faces = installedfaces();
    // The chooser must have a first face to fall back on.
    ASSERT_FALSE(faces.empty());
    FontRecord record = makerecord("No Such Face 12345", 12, 40, 0);
    wxString first;
    run(record, [&](Cmacfntdlg&, DialogDriver& d) {
        auto* list = d.Control<wxListBox>(kTypefaces);
        EXPECT_EQ(list->GetCount(), faces.size());
        // A face absent from the installed list selects entry 0, and OK then writes that first
        // face into the record.
        EXPECT_EQ(list->GetSelection(), 0);
        first = list->GetString(0);
        EXPECT_TRUE(d.Press(kOk));
    });
    EXPECT_EQ(wxString::FromUTF8(record.faceName), first);
}

TEST_F(FontChooser, ClassicFacesPreselectTheirInstalledStandIns)
{
    for (bool useMonaco : {true, false}) {
        // An empty face with size -3 is passed through FixFontRecord for each useMonaco setting;
        // the face list must open on the installed face platformfacename gives for the face
        // FixFontRecord wrote, and the size on "other" with 6.
        FontRecord record = makerecord("", -3, 40, 0);
        FixFontRecord(record, useMonaco);
        run(record, [&](Cmacfntdlg&, DialogDriver& d) {
            EXPECT_EQ(std::string(d.Control<wxListBox>(kTypefaces)->GetStringSelection().utf8_str()),
                      platformfacename(record.faceName));
            EXPECT_EQ(d.Control<wxChoice>(kSizeChoice)->GetStringSelection(), "other");
            EXPECT_EQ(d.Text(kOther), "6");
            d.Press(kCancel);
        });
    }
}

TEST_F(FontChooser, FixedLayoutKeepsEveryControlVisibleAndApart)
{
    FontRecord record = makerecord("DejaVu Serif", 12, 40, 0);
    run(record, [](Cmacfntdlg& dlg, DialogDriver& d) {
        const wxSize client = dlg.GetClientSize();
        // The client area is at least 480 by 300.
        EXPECT_GE(client.x, 480);
        EXPECT_GE(client.y, 300);
        std::vector<wxWindow*> children(dlg.GetChildren().begin(), dlg.GetChildren().end());
        // Every shown control lies wholly inside the client area and overlaps no other shown
        // control; static texts, check boxes and buttons are also at least as wide as their best
        // size so their labels are not cut.
        for (wxWindow* w : children) {
            if (!w->IsShown())
                continue;
            const wxRect r = w->GetRect();
            SCOPED_TRACE(std::string(w->GetLabel().utf8_str()));
            EXPECT_TRUE(wxRect(wxPoint(0, 0), client).Contains(r));
            const wxSize best = w->GetBestSize();
            if (wxDynamicCast(w, wxStaticText) || wxDynamicCast(w, wxCheckBox) ||
                wxDynamicCast(w, wxButton)) {
                EXPECT_GE(r.width, best.x) << "label cut";
            }
            for (wxWindow* other : children) {
                if (other != w && other->IsShown()) {
                    EXPECT_FALSE(r.Intersects(other->GetRect()))
                        << "overlaps " << other->GetLabel().utf8_str();
                }
            }
        }
        // The sample lines start below the Italic box.
        EXPECT_GT(dlg.SampleOrigin(0).y, d.Find(kItalic)->GetRect().GetBottom());
        // The second sample line is drawn 30 pixels below the first.
        EXPECT_EQ(dlg.SampleOrigin(1).y - dlg.SampleOrigin(0).y, 30);
        d.Press(kCancel);
    });
}

TEST(FontFromRecord, FaceSizeWeightAndStyle)
{
    // "Monaco" becomes the fixed-width DejaVu Sans Mono, size -14 becomes 14 points, weight 70 is
    // bold and italic 1 is italic; the plain record shows that weight 50 is still normal.
    FontRecord record = makerecord("Monaco", -14, 70, 1);
    wxFont font = FontFromRecord(record);
    EXPECT_EQ(font.GetFaceName(), "DejaVu Sans Mono");
    EXPECT_EQ(font.GetPointSize(), 14);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(font.IsFixedWidth());
    FontRecord plain = makerecord("DejaVu Serif", 9, 50, 0);
    font = FontFromRecord(plain);
    EXPECT_EQ(font.GetFaceName(), "DejaVu Serif");
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
}

// ShowColourSwatch fills, in dc, the rectangle of the dialog control with the given id, taking
// only the low byte of each channel, so 0x1FF draws as 255; an id with no control draws nothing.
TEST(ShowColourSwatch, FillsTheControlsRectangleWithTheLowBytes)
{
    wxDialog dlg(nullptr, wxID_ANY, "swatches", wxDefaultPosition, wxSize(300, 200));
    // A swatch control placed directly on the dialog, covering x 40 to 69 and y 30 to 49.
    new wxStaticText(&dlg, 8157, "", wxPoint(40, 30), wxSize(30, 20));
    auto* box = new wxStaticBox(&dlg, wxID_ANY, "Colours", wxPoint(100, 60), wxSize(150, 100));
    // This swatch sits inside the static box, so its drawn place is the box's position plus its
    // client-area origin plus the control's own position.
    new wxStaticText(box, 8778, "", wxPoint(20, 30), wxSize(25, 15));
    wxBitmap bitmap(300, 200, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    ShowColourSwatch(dc, &dlg, 255, 128, 0x1FF, 8157); // 0x1FF shows as 0xFF
    ShowColourSwatch(dc, &dlg, 0, 0, 200, 8778);
    ShowColourSwatch(dc, &dlg, 0, 0, 0, 9999); // no such control: nothing
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    auto colour = [&](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // (41, 31) and (68, 48) lie inside the first rectangle, (39, 31) and (71, 31) just outside it
    // on either side.
    EXPECT_EQ(colour(41, 31), wxColour(255, 128, 255));
    EXPECT_EQ(colour(68, 48), wxColour(255, 128, 255));
    EXPECT_EQ(colour(39, 31), *wxWHITE);
    EXPECT_EQ(colour(71, 31), *wxWHITE);
    const wxRect inner = dlg.FindWindow(8778)->GetRect();
    // The same offset sum the box imposes, worked out here so the probe point lands inside the
    // inner swatch.
    const wxPoint origin = box->GetPosition() + box->GetClientAreaOrigin() + inner.GetPosition();
    EXPECT_EQ(colour(origin.x + 2, origin.y + 2), wxColour(0, 0, 200));
    // A point just right of the inner rectangle stays white.
    EXPECT_EQ(colour(origin.x + inner.width + 2, origin.y + 2), *wxWHITE);
    EXPECT_EQ(colour(5, 5), *wxWHITE);
}
