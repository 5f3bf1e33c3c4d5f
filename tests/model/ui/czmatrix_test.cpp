// The molecule builder driven through real modal runs: the empty table, typing and the row
// operations with their questions, the orientation fields, the zmt files through the file
// dialog, the ZMAT.ATD window (beside the builder, taking clicks, its menu and its close box
// while it runs), the rows kept
// for the next opening, and Add and Replace into the input atoms.
#include "mainwin/textframe.h"
#include "mainwin/windowrect.h"
#include "model/ui/czzmatrix.h"
#include "dialogs/windowservices.h"
#include "model/zmatrix_fixture.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/fieldwidth.h"
#include "support/ui/screenshot.h"
#include "support/ui/waitfor.h"

#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

int field(int column, int line) { return kZmatFieldId + 10 * column + line; }

class Builder : public ZmatrixTest {
protected:
    Builder()
    {
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.sizerBorder = 2;
        AppState.controlHeight = 20;
        // ZMAT.ATD goes to a scratch program folder that has the element table.
        dir.write("ELEMENTS.DAT", readfile(std::string(KELNARO_DATA_DIR) + "/ELEMENTS.DAT"));
        AppState.startDirectory = dir.path();
    }

    // Runs the builder with the script.
    template <class Dialog = Czmatrix>
    int run(std::function<void(DialogDriver&)> script)
    {
        Dialog dlg;
        int result = -1;
        wxTEST_DIALOG(result = dlg.Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
        return result;
    }

    void answer(std::initializer_list<MsgAnswer> answers)
    {
        for (MsgAnswer a : answers)
            messages.answers.push_back(a);
    }
};

std::string labels()
{
    std::string s;
    for (int k = 0; k < zmatCount; ++k)
        s += std::string(zmatRows[k].label) + "|";
    return s;
}

void spin(DialogDriver& d, bool down)
{
    auto* button = d.Control<wxSpinButton>(kZmatSpinId);
    ASSERT_NE(button, nullptr);
    wxSpinEvent event(down ? wxEVT_SPIN_DOWN : wxEVT_SPIN_UP, kZmatSpinId);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

const ZmatRow kFive[] = {zrow("A", 1), zrow("B", 1, 1, 1.0), zrow("C", 1, 2, 1.0, 1, 90),
                         zrow("D", 1, 3, 1.0, 2, 90, 1, 0), zrow("E", 1, 4, 1.0, 3, 90, 2, 0)};

} // namespace

TEST_F(Builder, FirstOpeningShowsTenEmptyNumberedLines)
{
    EXPECT_EQ(run([](DialogDriver& d) {
                  EXPECT_EQ(d.Dialog()->GetTitle(), "Construct Molecule from Z-matrix");
                  EXPECT_EQ(static_cast<Validialog*>(d.Dialog())->HelpPage(), "zmatrix.htm");
                  for (int line = 0; line < 10; ++line) {
                      SCOPED_TRACE(line);
                      EXPECT_EQ(d.Find(kZmatFirstLineId + line)->GetLabel(),
                                wxString::Format("%d", line + 1));
                      EXPECT_EQ(d.Checked(kZmatFirstLineId + line), line == 0);
                      for (int c = 0; c < kZmatColumns; ++c)
                          EXPECT_EQ(d.Text(field(c, line)), "");
                      // Row 1 shows label and type, row 2 adds the bond, row 3 the angle.
                      EXPECT_EQ(d.Find(field(kColBond, line))->IsShown(), line >= 1);
                      EXPECT_EQ(d.Find(field(kColDistance, line))->IsShown(), line >= 1);
                      EXPECT_EQ(d.Find(field(kColAngle, line))->IsShown(), line >= 2);
                      EXPECT_EQ(d.Find(field(kColDihedralPartner, line))->IsShown(), line >= 3);
                      EXPECT_EQ(d.Find(field(kColDihedral, line))->IsShown(), line >= 3);
                  }
                  const char* defaults[9] = {"0", "0", "0", "1", "0", "0", "0", "0", "-1"};
                  for (int i = 0; i < 9; ++i)
                      EXPECT_EQ(d.Text(kZmatOrientationId + i), defaults[i]) << i;
                  d.Screenshot("czmatrix");
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              0);
    EXPECT_FALSE(zmatFirstOpen);
    EXPECT_EQ(zmatCapacity, 20);
    EXPECT_EQ(zmatCount, 0);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_FALSE(readfile(std::string(KELNARO_DATA_DIR) + "/html/zmatrix.htm").empty());
}

TEST_F(Builder, TypedLinesAreStoredByTheRowOperations)
{
    run([](DialogDriver& d) {
        // A label in line 5 of an empty store, then Insert: rows 1 to 5 stored, "XX" before
        // row 1.
        d.SetText(field(kColLabel, 4), "C5");
        EXPECT_FALSE(d.Press(kZmatInsertId));
        EXPECT_EQ(labels(), "XX|||||C5|");
        EXPECT_EQ(d.Text(field(kColLabel, 0)), "XX");
        EXPECT_EQ(d.Text(field(kColLabel, 5)), "C5");
        EXPECT_TRUE(d.Checked(kZmatFirstLineId));
        d.SetText(field(kColLabel, 7), "ABCDEFGH");
        d.SetText(field(kColType, 7), "6x");      // not wholly a number: 0
        d.SetText(field(kColBond, 7), "  2");     // blanks in front are allowed
        d.SetText(field(kColDistance, 7), "1.5e0");
        d.SetText(field(kColDistance, 9), "1.5"); // no label, type or partner: ignored
        spin(d, true); // stores, scrolls down one row
        spin(d, false);
        EXPECT_EQ(d.Text(field(kColLabel, 7)), "ABCDEF");
        EXPECT_EQ(d.Text(field(kColDistance, 9)), "");
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_EQ(labels(), "XX|||||C5||ABCDEF|");
    EXPECT_EQ(zmatRows[7].type, 0);
    EXPECT_EQ(zmatRows[7].bondPartner, 2);
    EXPECT_EQ(zmatRows[7].distance, 1.5);
}

TEST_F(Builder, DeleteAsksForTheSelectedRow)
{
    setrows(kFive);
    answer({MsgAnswer::Cancel, MsgAnswer::Ok});
    run([](DialogDriver& d) {
        d.SetCheck(kZmatFirstLineId + 2, true);
        EXPECT_TRUE(d.Checked(kZmatFirstLineId + 2));
        EXPECT_FALSE(d.Checked(kZmatFirstLineId));
        d.Press(kZmatDeleteId); // Cancel
        EXPECT_EQ(labels(), "A|B|C|D|E|");
        d.Press(kZmatDeleteId); // OK
        EXPECT_EQ(d.Text(field(kColLabel, 2)), "D");
        EXPECT_TRUE(d.Checked(kZmatFirstLineId + 2));
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_EQ(labels(), "A|B|D|E|");
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].text, "Delete atom number 3?");
    EXPECT_EQ(messages.log[0].caption, "");
    EXPECT_EQ(messages.log[0].buttons, MsgButtons::OkCancel);

    // An empty store: the question names row 1 and nothing goes.
    zmatCount = 0;
    messages.log.clear();
    answer({MsgAnswer::Ok});
    run([](DialogDriver& d) {
        d.Press(kZmatDeleteId);
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_EQ(zmatCount, 0);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "Delete atom number 1?");
}

TEST_F(Builder, ClearAsksTwice)
{
    setrows(kFive);
    answer({MsgAnswer::Ok, MsgAnswer::Cancel, MsgAnswer::Ok, MsgAnswer::Ok});
    run([](DialogDriver& d) {
        d.Press(kZmatClearId);
        EXPECT_EQ(zmatCount, 5);
        d.Press(kZmatClearId);
        EXPECT_EQ(zmatCount, 0);
        EXPECT_EQ(d.Text(field(kColLabel, 0)), "");
        EXPECT_TRUE(d.Press(kCancelId));
    });
    ASSERT_EQ(messages.log.size(), 4u);
    for (int i : {0, 2})
        EXPECT_EQ(messages.log[i].text, "Delete ALL Z-matrix elements?");
    for (int i : {1, 3})
        EXPECT_EQ(messages.log[i].text,
                  "Are you absolutely sure you want to delete ALL Z-matrix elements?");
}

TEST_F(Builder, MovesFollowTheSelectionAndStopAtTheEnds)
{
    setrows(kFive);
    run([](DialogDriver& d) {
        d.Press(kZmatMoveUpId); // the first row: nothing moves
        EXPECT_EQ(labels(), "A|B|C|D|E|");
        d.Press(kZmatMoveDownId);
        EXPECT_EQ(labels(), "B|A|C|D|E|");
        EXPECT_TRUE(d.Checked(kZmatFirstLineId + 1));
        d.SetCheck(kZmatFirstLineId + 9, true); // beyond the last row: the last row
        EXPECT_TRUE(d.Checked(kZmatFirstLineId + 4));
        d.Press(kZmatMoveDownId);
        EXPECT_EQ(labels(), "B|A|C|D|E|");
        d.Press(kZmatMoveUpId);
        EXPECT_EQ(labels(), "B|A|C|E|D|");
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

// Scrolled beyond the rows after a Clear: the selected row lies beyond the store and the row
// operations leave it alone.
TEST_F(Builder, RowOperationsBeyondTheRowsChangeNothing)
{
    setrows(kFive);
    answer({MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok});
    run([](DialogDriver& d) {
        for (int i = 0; i < 6; ++i)
            spin(d, true);
        EXPECT_EQ(d.Find(kZmatFirstLineId)->GetLabel(), "5"); // the last row on top
        EXPECT_EQ(d.Text(field(kColLabel, 0)), "E");
        spin(d, false);
        EXPECT_EQ(d.Find(kZmatFirstLineId)->GetLabel(), "4");
        d.Press(kZmatClearId);
        d.Press(kZmatInsertId);
        d.Press(kZmatMoveUpId);
        d.Press(kZmatMoveDownId);
        d.Press(kZmatDeleteId);
        EXPECT_EQ(zmatCount, 0);
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_EQ(zmatCount, 0);
    EXPECT_EQ(zmatCapacity, 20);
}

TEST_F(Builder, OrientationFieldsAreCheckedWhenStored)
{
    run([](DialogDriver& d) {
        const char* typed[9] = {"0", "0", "0", "0", "0", "2", "0", "0", "1"};
        for (int i = 0; i < 9; ++i)
            d.SetText(kZmatOrientationId + i, typed[i]);
        d.Press(kZmatMoveUpId);
        EXPECT_EQ(zmatOrientation[kZmatNormal + 1], -1);
        EXPECT_EQ(d.Text(kZmatOrientationId + 7), "-1");
        d.Press(kZmatDefaultsId);
        d.SetText(kZmatOrientationId + 3, "2");
        d.Press(kZmatMoveUpId);
        EXPECT_EQ(zmatOrientation[kZmatVector], 1);
        EXPECT_EQ(d.Text(kZmatOrientationId + 3), "2");
        // A field that does not read as a number keeps its value, without a message.
        d.SetText(kZmatOrientationId + 0, "0.5");
        d.Press(kZmatMoveUpId);
        d.SetText(kZmatOrientationId + 0, "abc");
        d.Press(kZmatMoveUpId);
        EXPECT_EQ(zmatOrientation[kZmatPosition], 0.5);
        EXPECT_TRUE(d.Press(kCancelId));
    });
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text,
              "Vector and plane not parallel - plane will be reset to default");
    EXPECT_EQ(messages.log[0].caption, "Warning");
    EXPECT_EQ(zmatOrientation[kZmatNormal + 2], -1);
}

TEST_F(Builder, RowsAndOrientationAreThereAtTheNextOpening)
{
    run([](DialogDriver& d) {
        d.SetText(field(kColLabel, 0), "N1");
        d.SetText(field(kColType, 0), "7");
        d.SetText(kZmatOrientationId + 0, "1.5");
        d.Press(kZmatMoveDownId);
        d.SetText(field(kColLabel, 1), "lost"); // typed after the last store
        EXPECT_TRUE(d.Press(kCancelId));
    });
    run([](DialogDriver& d) {
        EXPECT_EQ(d.Text(field(kColLabel, 0)), "N1");
        EXPECT_EQ(d.Text(field(kColType, 0)), "7");
        EXPECT_EQ(d.Text(field(kColLabel, 1)), "");
        EXPECT_EQ(d.Text(kZmatOrientationId + 0), "1.5");
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_EQ(zmatCount, 1);
}

TEST_F(Builder, ShowWritesTheListingAndReloadsItsWindow)
{
    const ZmatRow rows[] = {zrow("C1", 6), zrow("O1", 8, 1, 1.2)};
    setrows(rows);
    run([&](DialogDriver& d) {
        d.Press(kZmatShowId);
        ASSERT_TRUE(zmatWindowOpen);
        auto* window = dynamic_cast<TextFrame*>(zmatWindow);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetTitle(), "Z-matrix and Converted Atoms (File: ZMAT.atd)");
        EXPECT_NE(window->text->GetValue().Find("O1        1.20000"), wxNOT_FOUND);
        if (const char* shots = getenv("KELNARO_SCREENSHOT_DIR")) {
            settleevents();
            savewindowscreenshot(window, std::string(shots) + "/zmatrix_listing.png");
        }
        d.SetText(field(kColLabel, 1), "O2");
        d.Press(kZmatShowId);
        EXPECT_EQ(zmatWindow, window);
        EXPECT_NE(window->text->GetValue().Find("O2"), wxNOT_FOUND);
        // A refused conversion writes nothing and opens nothing.
        d.SetText(field(kColLabel, 2), "H1");
        d.SetText(field(kColBond, 2), "3");
        d.Press(kZmatShowId);
        EXPECT_TRUE(messages.Saw("Z-matrix row 3: the bond partner 3 is not an earlier row"));
        EXPECT_EQ(readfile(dir.file("ZMAT.ATD")).find("H1"), std::string::npos);
        window->Destroy();
        settleevents();
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_FALSE(zmatWindowOpen);
}

// Presses and keys sent through the display's input devices, delivered (or held back by the
// builder's modal run) before this returns; then the toolkit dispatches them until done()
// holds, for at most about two seconds.
void deliver(const std::function<bool()>& done)
{
    XSync(static_cast<Display*>(wxGetDisplayInfo().dpy), False);
    for (int i = 0; i < 40 && !done(); ++i)
        pumpevents(50);
}

// What a window manager sends when the user clicks a window's close box: WM_DELETE_WINDOW in
// a WM_PROTOCOLS client message to the window.
void sendcloserequest(wxWindow* window)
{
    using Widget = void* (*)(void*);
    using Xid = unsigned long (*)(void*);
    auto gdkwindow = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    auto xid = reinterpret_cast<Xid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    ASSERT_TRUE(gdkwindow && xid);
    auto* display = static_cast<Display*>(wxGetDisplayInfo().dpy);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid(gdkwindow(window->GetHandle()));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
}

// The clicks go through the display's input devices, which every window on the test display
// shares: the suite's name makes the test run alone.
class RealInputBuilder : public Builder {};

TEST_F(RealInputBuilder, ShowOpensTheListingBesideTheBuilderTakingClicksWhileItRuns)
{
    const ZmatRow rows[] = {zrow("C1", 6), zrow("O1", 8, 1, 1.2), zrow("H1", 1, 1, 1.1, 2, 120)};
    setrows(rows);
    AppState.zmatrixWindowRect = kEarlyUnplacedWindowRect; // a window the user has not placed
    // The listing window is open and is not one that is closing.
    const auto listingshown = [] {
        return zmatWindowOpen && dynamic_cast<TextFrame*>(zmatWindow) != nullptr &&
               !wxTheApp->IsScheduledForDestruction(zmatWindow);
    };
    EXPECT_EQ(run<Czzmatrix>([&](DialogDriver& d) {
                  d.Dialog()->Move(40, 40);
                  settleevents();
                  d.Press(kZmatShowId);
                  ASSERT_TRUE(waitfor(listingshown)) << "Show opened no listing window";
                  settleevents(); // the listing has its place and size
                  auto* window = dynamic_cast<TextFrame*>(zmatWindow);
                  const wxRect listing = window->GetScreenRect();
                  // Beside the builder: the buttons that finish the work and the orientation
                  // it is done with stay in sight.
                  std::vector<std::pair<std::string, int>> kept = {{"Add", kZmatAddId},
                                                                   {"Replace", kZmatReplaceId}};
                  for (int i = 0; i < 9; ++i)
                      kept.push_back(
                          {"orientation field " + std::to_string(i + 1), kZmatOrientationId + i});
                  for (const auto& [name, id] : kept)
                      EXPECT_FALSE(listing.Intersects(d.Find(id)->GetScreenRect()))
                          << name << " lies under the listing";
                  EXPECT_FALSE(listing.Intersects(d.Dialog()->GetScreenRect()))
                      << "the listing covers the builder";
                  if (const char* shots = getenv("KELNARO_SCREENSHOT_DIR"))
                      savewindowscreenshot(d.Dialog(),
                                           std::string(shots) + "/zmatrix_beside_listing.png");

                  // A click into the listing's text puts the caret there, as in any window.
                  window->text->SetInsertionPoint(0);
                  EXPECT_GT(window->text->GetLastPosition(), 200);
                  wxUIActionSimulator input;
                  const wxRect at = window->text->GetScreenRect();
                  const wxPoint inside = at.GetPosition() + wxPoint(at.width / 2, at.height / 2);
                  input.MouseMove(inside);
                  input.MouseClick();
                  deliver([&] { return window->text->GetInsertionPoint() != 0; });
                  EXPECT_NE(window->text->GetInsertionPoint(), 0)
                      << "the click into the listing was held back by the builder";

                  // Its File menu opens from a click on the bar, and its Close closes it.
                  const auto closed = [&] {
                      return !zmatWindowOpen || wxTheApp->IsScheduledForDestruction(window);
                  };
                  window->Raise();
                  wxMenuBar* bar = window->GetMenuBar();
                  ASSERT_NE(bar, nullptr);
                  const wxRect barAt = bar->GetScreenRect();
                  input.MouseMove(barAt.GetPosition() + wxPoint(12, barAt.height / 2));
                  input.MouseClick();
                  deliver([] { return false; }); // the menu opens and settles
                  input.MouseMove(barAt.GetPosition() + wxPoint(40, barAt.height + 12));
                  input.MouseClick();
                  deliver(closed);
                  EXPECT_TRUE(closed())
                      << "File > Close of the listing was held back by the builder";
                  if (!closed())
                      window->Destroy();
                  pumpevents();

                  // Shown again, its close box (the close request a window manager sends)
                  // closes it too.
                  d.Press(kZmatShowId);
                  ASSERT_TRUE(waitfor(listingshown)) << "Show opened no listing window again";
                  window = dynamic_cast<TextFrame*>(zmatWindow);
                  sendcloserequest(window);
                  deliver(closed);
                  EXPECT_TRUE(closed()) << "the listing's close box was held back by the builder";
                  if (!closed())
                      window->Destroy();

                  // The builder goes on.
                  ASSERT_TRUE(d.Dialog()->IsModal());
                  d.SetText(field(kColLabel, 3), "H2");
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              0);
    EXPECT_FALSE(zmatWindowOpen);
}

TEST_F(Builder, WritesAndReadsZmtFilesThroughTheFileDialog)
{
    setrows(kFive);
    const std::string path = dir.file("five.zmt");
    answer({MsgAnswer::Ok, MsgAnswer::Ok});
    Czmatrix dlg;
    wxTEST_DIALOG(
        dlg.Run(nullptr),
        wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
            d.Press(kZmatWriteId);
            EXPECT_FALSE(readfile(path).empty());
            d.Press(kZmatClearId);
            EXPECT_EQ(d.Text(field(kColLabel, 0)), "");
            d.Press(kZmatReadId);
            EXPECT_EQ(d.Text(field(kColLabel, 4)), "E");
            EXPECT_EQ(d.Text(field(kColDistance, 4)), "1.000000");
            d.Press(kZmatReadId); // cancelled: the store is shown again
            EXPECT_TRUE(d.Press(kCancelId));
        }),
        ExpectFileDialog(wxString::FromUTF8(path)), ExpectFileDialog(wxString::FromUTF8(path)),
        ExpectFileDialog("", wxID_CANCEL));
    EXPECT_EQ(labels(), "A|B|C|D|E|");
}

TEST_F(Builder, AddAndReplacePutTheMoleculeIntoTheInputAtoms)
{
    const ZmatRow rows[] = {zrow("Cl1", 0), zrow("C1", 106, 1, 1.8),
                            zrow("X1", 300, 2, 1.1, 1, 109.5)};
    setrows(rows);
    ASSERT_EQ(loadelementtable(), 1);
    // An empty list: no question.
    EXPECT_EQ(run<Czzmatrix>([](DialogDriver& d) { EXPECT_TRUE(d.Press(kZmatAddId)); }), 1);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_EQ(inputAtoms[0].type, 17);
    EXPECT_EQ(inputAtoms[1].type, 106);
    EXPECT_EQ(inputAtoms[2].type, 1);
    EXPECT_EQ(ModelData.crystalSystem, 8);
    EXPECT_EQ(ModelData.acentric, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ModelData.cell[i], 1.0);
        EXPECT_EQ(ModelData.cell[3 + i], 90.0 * ModelData.degToRad);
        EXPECT_EQ(ModelData.useLattice[i], 1);
    }

    // Cancel keeps the builder open and the atoms; OK adds them behind.
    answer({MsgAnswer::Cancel, MsgAnswer::Ok});
    EXPECT_EQ(run<Czzmatrix>([](DialogDriver& d) {
                  EXPECT_FALSE(d.Press(kZmatAddId));
                  EXPECT_EQ(ModelData.inputAtomCount, 3);
                  EXPECT_TRUE(d.Press(kZmatAddId));
              }),
              1);
    EXPECT_EQ(ModelData.inputAtomCount, 6);
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[1].text, "Add the generated atoms to the input atom list?");

    answer({MsgAnswer::Ok});
    EXPECT_EQ(run<Czzmatrix>([](DialogDriver& d) { EXPECT_TRUE(d.Press(kZmatReplaceId)); }),
              1);
    EXPECT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_TRUE(messages.Saw("Replace the current input atoms with the new atoms?"));

    // A refused conversion: the message, the builder stays open, the atoms stay.
    messages.log.clear();
    answer({MsgAnswer::Ok});
    EXPECT_EQ(run<Czzmatrix>([](DialogDriver& d) {
                  d.SetText(field(kColBond, 2), "0");
                  EXPECT_FALSE(d.Press(kZmatAddId));
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              0);
    EXPECT_TRUE(messages.Saw("Z-matrix row 3: the bond partner 0")) << messages.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 3);

    // The plain builder's Add and Replace do nothing.
    EXPECT_EQ(run([](DialogDriver& d) {
                  EXPECT_FALSE(d.Press(kZmatAddId));
                  EXPECT_FALSE(d.Press(kZmatReplaceId));
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              0);
    EXPECT_EQ(ModelData.inputAtomCount, 3);
}

// A distance or angle outside its physical range typed into the table is refused with one
// message naming the row; the row keeps what the store held.
TEST_F(Builder, OutOfRangeFieldsAreRefusedNamingTheRow)
{
    const ZmatRow rows[] = {zrow("C1", 6), zrow("C2", 6, 1, 1.5), zrow("C3", 6, 2, 1.5, 1, 109.5)};
    setrows(rows);
    run([](DialogDriver& d) {
        d.SetText(field(kColDistance, 1), "1e300");
        d.SetText(field(kColAngle, 2), "200");
        spin(d, true); // stores the lines
        EXPECT_EQ(d.Text(field(kColDistance, 0)), "1.500000"); // row 2, now on line 0
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_EQ(zmatRows[1].distance, 1.5);
    EXPECT_EQ(zmatRows[2].angle, 109.5);
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Z-matrix row 2: distance 1e+300 is outside 0 to 1000 "
                                    "Angstrom - the row keeps its stored values");
}

// The orientation vectors show whole at their longest, a real as the fields show it (signed,
// six significant digits, such as -0.267261 for a unit vector along (-1 2 3)).
TEST_F(Builder, OrientationFieldsHoldTheirLongestValues)
{
    run([](DialogDriver& d) {
        expectfieldsholdlongest(d,
                                {{kZmatOrientationId, "-0.123456"},
                                 {kZmatOrientationId + 1, "-0.123456"},
                                 {kZmatOrientationId + 2, "-0.123456"},
                                 {kZmatOrientationId + 3, "-0.123456"},
                                 {kZmatOrientationId + 4, "-0.123456"},
                                 {kZmatOrientationId + 5, "-0.123456"},
                                 {kZmatOrientationId + 6, "-0.123456"},
                                 {kZmatOrientationId + 7, "-0.123456"},
                                 {kZmatOrientationId + 8, "-0.123456"}},
                                "czmatrix_longest");
        EXPECT_TRUE(d.Press(kCancelId));
    });
}
