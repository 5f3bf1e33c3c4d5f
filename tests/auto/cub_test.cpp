// The Urey-Bradley dialogs driven as the user would: the data dialog's controls and lists,
// Derive, Delete and the editors opened from it, the editors' defaults, clamps, questions and
// ligand count, and Cancel putting the force field back as it was.
#include "auto/cub.h"
#include "auto/cubco.h"
#include "auto/cubpoly.h"

#include "app/forcefield.h"
#include "dialogs/windowservices.h"
#include "mainwin/lifecycle.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "model/forcefield_records.h"
#include "model/ureybradley.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/fieldwidth.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using Script = std::function<void(Validialog&, DialogDriver&)>;

class UbDialogs : public testing::Test {
protected:
    ScopedAppState keepState;
    ForceFieldGuard keepForces;
    ScopedRecorder messages;

    // Fixed button, control and border sizes and reset U-B settings make every dialog lay out and
    // start alike; ubFPrimeMode and ubPrintDerived at 0 are what the Cancel tests expect to find
    // unchanged.
    UbDialogs()
    {
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.controlHeight = 20;
        AppState.sizerBorder = 2;
        ModelData.degToRad = 3.1415926536 / 180.0;
        ModelData.defaultMaxBondLength = 3.5;
        ModelData.ubFPrimeMode = 0;
        ModelData.ubPrintDerived = 0;
        ubPolyhedronSelection = 0;
        ubBondSelection = 0;
    }

    // text reads a control's label and row a list line, both as UTF-8 std::string for comparison
    // with literals.
    static std::string text(DialogDriver& d, int id)
    {
        return std::string(d.Find(id)->GetLabel().utf8_str());
    }
    static std::string row(DialogDriver& d, int list, int n)
    {
        return std::string(d.Control<wxListBox>(list)->GetString(n).utf8_str());
    }
    // Writes the force section to a memory stream; fclose must come before the buffer is read,
    // since it flushes and sets buf and size, and the buffer is freed afterwards.
    static std::string section()
    {
        char* buf = nullptr;
        size_t size = 0;
        FILE* f = open_memstream(&buf, &size);
        writeforcesection(f);
        std::fclose(f);
        std::string s(buf, size);
        std::free(buf);
        return s;
    }
    // Appends an automatic angle over one type triple with legs up to 2.0 and angle up to 120; two
    // legs of 2.0 at 120 degrees lie sqrt(4+4+4) = 3.464 apart, the distance the derived bond
    // shows.
    static void angle(int32_t centre, int32_t leg1, int32_t leg2)
    {
        AutoAngleSpec& a =
            addrecord(autoAngles, ModelData.autoAngleCount, ModelData.autoAngleCapacity);
        a.dMax1 = a.dMax2 = 2.0;
        a.angMax = 120;
        setitems(a.triples, a.count, a.capacity, {{centre, leg1, leg2}});
    }
    // Appends a polyhedron with the given central type and coordination number and lsq 1; the
    // reference lets a test set kappa.
    static UbPolyhedronSpec& polyhedron(int32_t centre, int32_t cn)
    {
        UbPolyhedronSpec& p =
            addrecord(ubPolyhedra, ModelData.ubPolyhedronCount, ModelData.ubPolyhedronCapacity);
        p.centralType = centre;
        p.coordNumber = cn;
        p.lsq = 1;
        return p;
    }
};

// Wraps a script for the data dialog so each use also checks its title and help page.
Script datadialog(const std::function<void(DialogDriver&)>& script)
{
    return [script](Validialog& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Urey-Bradley Data");
        EXPECT_EQ(dlg.HelpPage(), "hidd_ub.htm");
        script(d);
    };
}

TEST_F(UbDialogs, EmptyDialogShowsItsControlsAndReviseDeleteDoNothing)
{
    bool ok = true;
    wxTEST_DIALOG(ok = runureybradley(nullptr),
                  wxExpectModal<Validialog>(datadialog([&](DialogDriver& d) {
                      auto* radio = d.Control<wxRadioBox>(kUbFPrimeRadioId);
                      ASSERT_NE(radio, nullptr);
                      EXPECT_EQ(radio->GetLabel(), "Nature of f'  ");
                      ASSERT_EQ(radio->GetCount(), 3u);
                      EXPECT_EQ(radio->GetString(0), "(1) f' derived from kappa");
                      EXPECT_EQ(radio->GetString(1), "(2) Use given f'");
                      EXPECT_EQ(radio->GetString(2), "(3) f' = -0.1 f");
                      EXPECT_EQ(text(d, kUbPrintDerivedId), "Print out derived valence coordinates");
                      EXPECT_EQ(d.Control<wxListBox>(kUbPolyhedronListId)->GetCount(), 0u);
                      EXPECT_EQ(d.Control<wxListBox>(kUbBondListId)->GetCount(), 0u);
                      // With both lists empty, Revise and Delete of either list must report
                      // failure.
                      for (int id : {kUbRevisePolyhedronId, kUbDeletePolyhedronId,
                                     kUbReviseBondId, kUbDeleteBondId})
                          EXPECT_FALSE(d.Press(id));
                      // The radio and the box are changed before Cancel to show that only OK
                      // stores them.
                      d.Select(kUbFPrimeRadioId, 2);
                      d.SetCheck(kUbPrintDerivedId, true);
                      d.Screenshot("hidd_ub");
                      d.Press(kCancelId);
                  })));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_EQ(ModelData.ubFPrimeMode, 0); // only OK stores the settings
    EXPECT_EQ(ModelData.ubPrintDerived, 0);
}

TEST_F(UbDialogs, DeriveAndOkWriteTheDerivedBond)
{
    for (int i = 0; i < 4; ++i)
        angle(99, 1, 1);
    angle(6, 8, 8); // five valence constants: the bond's f is number 6
    polyhedron(6, 6);
    // Answers are taken in order: the first Derive is cancelled and adds nothing, the second goes
    // ahead.
    messages.AnswerTo("Derive ligand-ligand bonds from angles?", MsgAnswer::Cancel);
    messages.AnswerTo("Derive ligand-ligand bonds from angles?", MsgAnswer::Ok);
    bool ok = false;
    wxTEST_DIALOG(ok = runureybradley(nullptr),
                  wxExpectModal<Validialog>(datadialog([&](DialogDriver& d) {
                      d.Press(kUbDeriveId); // Cancel: nothing
                      EXPECT_EQ(d.Control<wxListBox>(kUbBondListId)->GetCount(), 0u);
                      d.Press(kUbDeriveId);
                      ASSERT_EQ(d.Control<wxListBox>(kUbBondListId)->GetCount(), 1u);
                      // The derived bond joins two type-8 ligands with the 3.464 of the angle's
                      // limits, and the polyhedron row's constant number moves to 7, after the
                      // bond's f at 6.
                      EXPECT_EQ(row(d, kUbBondListId, 0),
                                "   1    6   0      8   8     0.000  3.464    0.10  0.00");
                      EXPECT_EQ(row(d, kUbPolyhedronListId, 0),
                                "   1    7     6     6      0   0   0   0   0   0   0   0");
                      d.Select(kUbFPrimeRadioId, 1);
                      d.SetCheck(kUbPrintDerivedId, true);
                      d.Press(kOkId);
                  })));
    EXPECT_TRUE(ok);
    EXPECT_EQ(ModelData.ubFPrimeMode, 1);
    EXPECT_EQ(ModelData.ubPrintDerived, 1);
    const std::string s = section();
    // After OK the section carries the derived distance in full, 3.464102, not the shortened 3.464
    // of the list.
    EXPECT_NE(s.find("UBBO 1 8 8 1 1 0.000000 3.464102 0.100000 -0.100000\n"), std::string::npos) << s;
    EXPECT_NE(s.find("UBDG 1 0 6 1.000000\n"), std::string::npos) << s;
}

TEST_F(UbDialogs, BondEditorDefaultsLimitAndClamps)
{
    bool ok = false;
    auto bondeditor = [&](Validialog& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Urey-Bradley Ligand-Ligand Bond Specifications");
        EXPECT_EQ(dlg.HelpPage(), "hidd_ubbond.htm");
        EXPECT_EQ(text(d, kUbEditorTitleId), "Add Urey-Bradley ligand-ligand bond number 1");
        EXPECT_EQ(text(d, kUbEditorNextId), "New");
        EXPECT_EQ(d.Text(kUbcoExponentId), "9");
        EXPECT_EQ(d.Text(kUbcoD0Id), "3");
        EXPECT_EQ(d.Text(kUbcoType1Id), "0");
        EXPECT_FALSE(d.Checked(kUbcoFLsqId));
        EXPECT_FALSE(d.Checked(kUbcoFPrimeLsqId));
        EXPECT_EQ(d.Selection(kUbcoModeId), 0);
        d.Screenshot("hidd_ubbond");
        // Exponent 13 is refused at OK with an integer-box error, while 0 is accepted and clamped
        // when stored: record 1 keeps exponent 1 and d0 0.5, record 2 exponent 12 and d0 5.0 from
        // 20 and 9.
        d.SetText(kUbcoExponentId, "13");
        EXPECT_FALSE(d.Press(kOkId)); // refused, stays open
        d.SetText(kUbcoExponentId, "0");
        d.SetText(kUbcoD0Id, "0.1");
        d.SetText(kUbcoType1Id, "8");
        d.Press(kUbEditorNextId); // Yes: record 1 stored clamped; record 2 appended
        EXPECT_EQ(text(d, kUbEditorTitleId), "Add Urey-Bradley ligand-ligand bond number 2");
        d.SetText(kUbcoExponentId, "20");
        d.SetText(kUbcoD0Id, "9");
        d.Press(kUbEditorLastId); // Yes: record 2 stored clamped
        EXPECT_EQ(text(d, kUbEditorTitleId), "Revise Urey-Bradley ligand-ligand bond number 1");
        EXPECT_EQ(text(d, kUbEditorNextId), "Next");
        d.Press(kUbEditorNextId); // unchanged: no question
        d.Press(kOkId);
    };
    // Two Save questions are queued, one for Next on record 1 and one for Last on record 2; the
    // unchanged Next later asks none.
    messages.AnswerTo("Save changes to current Urey-Bradley ligand-ligand bond ?", MsgAnswer::Yes);
    messages.AnswerTo("Save changes to current Urey-Bradley ligand-ligand bond ?", MsgAnswer::Yes);
    wxTEST_DIALOG(ok = runureybradley(nullptr),
                  wxExpectModal<Validialog>(datadialog([&](DialogDriver& d) {
                      // Add Bond opens the bond editor; the two records it stored show as two list
                      // lines when it returns.
                      d.Press(kUbAddBondId);
                      EXPECT_EQ(d.Control<wxListBox>(kUbBondListId)->GetCount(), 2u);
                      d.Press(kOkId);
                  })),
                  wxExpectModal<Validialog>(bondeditor));
    EXPECT_TRUE(ok);
    ASSERT_TRUE(messages.Saw("Value of 13 is higher than limit of 12")) << messages.Texts();
    // The refusal must come under the integer caption, looked for over every recorded message.
    bool captioned = false;
    for (const RecordedMessage& m : messages.log)
        captioned = captioned || m.caption == "Error retrieving integer from input box";
    EXPECT_TRUE(captioned);
    ASSERT_EQ(ModelData.ubBondCount, 2);
    EXPECT_EQ(ubBonds[0].type1, 8);
    EXPECT_EQ(ubBonds[0].exponent, 1);
    EXPECT_EQ(ubBonds[0].d0, 0.5);
    EXPECT_EQ(ubBonds[1].exponent, 12);
    EXPECT_EQ(ubBonds[1].d0, 5.0);
    // The unticked F lsq box is stored as lsqF 1.
    EXPECT_EQ(ubBonds[0].lsqF, 1);
}

TEST_F(UbDialogs, PolyhedronEditorLigandCountAndQuestions)
{
    // Both questions are answered No: the changed kappa is not saved when Next appends record 2,
    // and Last drops the fresh record 2.
    messages.AnswerTo("Save changes to current Urey-Bradley polyhedron ?", MsgAnswer::No);
    messages.AnswerTo("Save changes to Urey-Bradley polyhedron ?", MsgAnswer::No);
    auto adding = [&](Validialog& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Urey-Bradley Polyhedron Specifications");
        EXPECT_EQ(dlg.HelpPage(), "hidd_ubpoly.htm");
        EXPECT_EQ(text(d, kUbEditorTitleId), "Add Urey-Bradley polyhedron number 1");
        EXPECT_EQ(d.Text(kUbpolyKappaId), "0");
        EXPECT_FALSE(d.Checked(kUbpolyLsqId));
        const char* ligands[] = {"8", "8", "0", "8"};
        for (int j = 0; j < 4; ++j)
            d.SetText(kUbpolyFirstLigandId + j, ligands[j]);
        d.SetText(kUbpolyCentralId, "26");
        d.SetText(kUbpolyCnId, "4");
        d.SetCheck(kUbpolyLsqId, true);
        d.Screenshot("hidd_ubpoly");
        d.Press(kOkId);
    };
    auto revising = [&](Validialog&, DialogDriver& d) {
        EXPECT_EQ(text(d, kUbEditorTitleId), "Revise Urey-Bradley polyhedron number 1");
        d.Press(kUbEditorLastId); // record 1: nothing
        EXPECT_EQ(text(d, kUbEditorTitleId), "Revise Urey-Bradley polyhedron number 1");
        d.SetText(kUbpolyKappaId, "0.5");
        d.Press(kUbEditorNextId); // changed: "current" question, No; appends record 2
        EXPECT_EQ(text(d, kUbEditorTitleId), "Add Urey-Bradley polyhedron number 2");
        d.Press(kUbEditorLastId); // fresh: Last's question, No drops it
        EXPECT_EQ(ModelData.ubPolyhedronCount, 1);
        d.Press(kOkId);
    };
    bool ok = false;
    wxTEST_DIALOG(ok = runureybradley(nullptr),
                  wxExpectModal<Validialog>(datadialog([&](DialogDriver& d) {
                      // Add Polyhedron runs the adding editor, then Revise on the new line runs
                      // the revising one.
                      d.Press(kUbAddPolyhedronId);
                      d.Select(kUbPolyhedronListId, 0);
                      d.Press(kUbRevisePolyhedronId);
                      d.Press(kOkId);
                  })),
                  wxExpectModal<Validialog>(adding), wxExpectModal<Validialog>(revising));
    EXPECT_TRUE(ok);
    ASSERT_EQ(ModelData.ubPolyhedronCount, 1);
    // The zero in the third ligand field leaves two ligands counted though a fourth type follows;
    // the ticked lsq box is stored as 0, and kappa stays 0 because its change was declined.
    EXPECT_EQ(ubPolyhedra[0].ligandCount, 2);
    EXPECT_EQ(ubPolyhedra[0].kappa, 0);
    EXPECT_EQ(ubPolyhedra[0].lsq, 0);
    EXPECT_NE(section().find("UBTY 1 26 4 2 0 "), std::string::npos) << section();
}

TEST_F(UbDialogs, CancelPutsTheForceFieldBack)
{
    // Records with more digits than the fields show, so the restore is checked digit by digit.
    angle(6, 8, 9);
    polyhedron(6, 4).kappa = 0.123456789;
    polyhedron(7, 6);
    UbBondSpec& b = addrecord(ubBonds, ModelData.ubBondCount, ModelData.ubBondCapacity);
    b.type1 = 1;
    b.f = 0.3333333333;
    b.exponent = 7;
    b.d0 = 1.23456789;
    const std::string before = section();
    // Queued answers let the script delete polyhedron 2, derive bonds and save the editor's change
    // before each Cancel.
    messages.AnswerTo("Delete Urey-Bradley polyhedron number 2 ?", MsgAnswer::Yes);
    messages.AnswerTo("Derive ligand-ligand bonds", MsgAnswer::Ok);
    messages.AnswerTo("Save changes to current Urey-Bradley ligand-ligand bond ?", MsgAnswer::Yes);
    auto editor = [&](Validialog&, DialogDriver& d) {
        d.SetText(kUbcoType2Id, "5");
        d.Press(kUbEditorNextId); // stored through the question, then cancelled
        d.Press(kCancelId);
    };
    wxTEST_DIALOG(runureybradley(nullptr),
                  wxExpectModal<Validialog>(datadialog([&](DialogDriver& d) {
                      d.Select(kUbBondListId, 0);
                      d.Press(kUbReviseBondId);
                      // The editor's Cancel already restores the bond it stored through the
                      // question, before the data dialog's own Cancel.
                      EXPECT_EQ(section(), before); // the editor's Cancel
                      d.Select(kUbPolyhedronListId, 1);
                      d.Press(kUbDeletePolyhedronId);
                      d.Press(kUbDeriveId);
                      d.Press(kCancelId);
                  })),
                  wxExpectModal<Validialog>(editor));
    // The data dialog's Cancel undoes the deletion and the derived bonds, keeping every digit.
    EXPECT_EQ(section(), before);
    EXPECT_EQ(ubPolyhedra[0].kappa, 0.123456789);
    EXPECT_EQ(ubBonds[0].d0, 1.23456789);
}

// The data-set slot opens this dialog over the window it is given (the main window's Forces
// command and the New command's walk both go through it).
TEST_F(UbDialogs, TheDataSetSlotOpensTheDialogOverItsParent)
{
    // A real frame as owner lets the test compare the dialog's parent pointer.
    wxFrame owner(nullptr, wxID_ANY, "owner");
    wxTEST_DIALOG(windowServices.dataSets.ureyBradley(&owner),
                  wxExpectModal<Validialog>(datadialog([&](DialogDriver& d) {
                      EXPECT_EQ(d.Dialog()->GetParent(), &owner);
                      d.Press(kCancelId);
                  })));
}

// An editor asked for a record outside the array does not open; one whose appended record
// cannot be shown drops it. Add whose editor is cancelled, after Next with No, adds nothing.
TEST_F(UbDialogs, EditorsOutsideTheArrayDoNotOpenAndCancelledAddsLeaveNothing)
{
    // With no bond records index 1 is outside the array, and with no polyhedra index 0 is, so Run
    // returns false without showing a dialog.
    Cubco bondEditor;
    EXPECT_FALSE(bondEditor.Run(1, false, nullptr)); // no dialog expected
    Cubpoly polyEditor;
    EXPECT_FALSE(polyEditor.Run(0, false, nullptr));

    messages.AnswerTo("Save changes to current Urey-Bradley polyhedron ?", MsgAnswer::No);
    wxTEST_DIALOG(runureybradley(nullptr),
                  wxExpectModal<Validialog>(datadialog([&](DialogDriver& d) {
                      d.Press(kUbAddPolyhedronId);
                      EXPECT_EQ(d.Control<wxListBox>(kUbPolyhedronListId)->GetCount(), 0u);
                      d.Press(kOkId);
                  })),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      // Next answered No still appends a second record, making two while the
                      // editor is open; Cancel removes both, and the list stays empty.
                      d.Press(kUbEditorNextId);
                      EXPECT_EQ(ModelData.ubPolyhedronCount, 2);
                      d.Press(kCancelId);
                  }));
    EXPECT_EQ(ModelData.ubPolyhedronCount, 0);
}

// A value the field shows shortened is kept in full, so leaving it asks nothing.
TEST_F(UbDialogs, UneditedValuesKeepEveryDigitAndAskNothing)
{
    // Two alike bonds whose f, d0 and dMax carry more digits than the fields show; moving through
    // both with Next and Last must not count the shortened display as an edit.
    for (int i = 0; i < 2; ++i) {
        UbBondSpec& b = addrecord(ubBonds, ModelData.ubBondCount, ModelData.ubBondCapacity);
        b.f = 0.1234567891;
        b.d0 = 1.23456789;
        b.dMax = 3.00000049;
        b.exponent = 9;
        b.lsqF = b.lsqFp = 1;
    }
    auto editor = [&](Validialog&, DialogDriver& d) {
        EXPECT_EQ(text(d, kUbEditorTitleId), "Revise Urey-Bradley ligand-ligand bond number 1");
        d.Press(kUbEditorNextId);
        EXPECT_EQ(text(d, kUbEditorTitleId), "Revise Urey-Bradley ligand-ligand bond number 2");
        d.Press(kUbEditorLastId);
        d.Press(kOkId);
    };
    bool ok = false;
    wxTEST_DIALOG(ok = runureybradley(nullptr),
                  wxExpectModal<Validialog>(datadialog([&](DialogDriver& d) {
                      d.Select(kUbBondListId, 0);
                      d.Press(kUbReviseBondId);
                      d.Press(kOkId);
                  })),
                  wxExpectModal<Validialog>(editor));
    EXPECT_TRUE(ok);
    // No question asked means the recorder logged nothing.
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_EQ(ubBonds[0].d0, 1.23456789);
    EXPECT_EQ(ubBonds[0].f, 0.1234567891);
    EXPECT_EQ(ubBonds[0].dMax, 3.00000049);
}

// Both editors show their longest values whole: reals as the fields show them (signed, six
// significant digits), atom types up to 65535 with their sign, the exponent up to 12 and the
// coordination number up to 8.
TEST_F(UbDialogs, EditorFieldsHoldTheirLongestValues)
{
    auto bondeditor = [](Validialog&, DialogDriver& d) {
        // Bond editor: every real at the longest signed six-digit form, both types at -65535 and
        // the exponent at its limit 12.
        expectfieldsholdlongest(d,
                                {{kUbcoFId, "-0.123456"},
                                 {kUbcoFPrimeId, "-0.123456"},
                                 {kUbcoType1Id, "-65535"},
                                 {kUbcoType2Id, "-65535"},
                                 {kUbcoMinId, "-0.123456"},
                                 {kUbcoMaxId, "-0.123456"},
                                 {kUbcoD0Id, "-0.123456"},
                                 {kUbcoExponentId, "12"}},
                                "ubbond_longest");
        d.Press(kCancelId);
    };
    auto polyeditor = [](Validialog&, DialogDriver& d) {
        std::vector<LongestValue> fields{{kUbpolyCnId, "8"},
                                         {kUbpolyKappaId, "-0.123456"},
                                         {kUbpolyDMaxId, "-0.123456"},
                                         {kUbpolyCentralId, "-65535"}};
        // One type field per editable ligand, kUbEditedLigands of them from the first ligand id.
        for (int j = 0; j < kUbEditedLigands; ++j)
            fields.push_back({kUbpolyFirstLigandId + j, "-65535"});
        expectfieldsholdlongest(d, fields, "ubpoly_longest");
        d.Press(kCancelId);
    };
    wxTEST_DIALOG(runureybradley(nullptr),
                  wxExpectModal<Validialog>(datadialog([&](DialogDriver& d) {
                      d.Press(kUbAddBondId);
                      // Add Bond and Add Polyhedron each open their editor; the lambdas after the
                      // data dialog answer them in that order.
                      d.Press(kUbAddPolyhedronId);
                      d.Press(kCancelId);
                  })),
                  wxExpectModal<Validialog>(bondeditor), wxExpectModal<Validialog>(polyeditor));
}

// OK in either editor refuses a value outside its range, naming the field and the range, and
// stays open: a polyhedron of 99 ligands where 8 can be edited, a bond window upside down.
TEST_F(UbDialogs, EditorsRefuseImpossibleValuesAtOk)
{
    auto bondeditor = [&](Validialog&, DialogDriver& d) {
        // A minimum above the maximum distance is refused at OK with both values named.
        d.SetText(kUbcoMinId, "3");
        d.SetText(kUbcoMaxId, "2");
        EXPECT_FALSE(d.Press(kOkId));
        EXPECT_TRUE(messages.Saw("Minimum distance 3 is above Maximum distance 2"))
            << messages.Texts();
        d.Press(kCancelId);
    };
    auto polyeditor = [&](Validialog&, DialogDriver& d) {
        // 99 ligands exceed the 1 to 8 that can be edited.
        d.SetText(kUbpolyCnId, "99");
        EXPECT_FALSE(d.Press(kOkId));
        EXPECT_TRUE(messages.Saw("Coordination number: 99 is outside the allowed range 1 to 8"))
            << messages.Texts();
        d.Press(kCancelId);
    };
    wxTEST_DIALOG(runureybradley(nullptr),
                  wxExpectModal<Validialog>(datadialog([&](DialogDriver& d) {
                      d.Press(kUbAddBondId);
                      d.Press(kUbAddPolyhedronId);
                      d.Press(kCancelId);
                  })),
                  wxExpectModal<Validialog>(bondeditor), wxExpectModal<Validialog>(polyeditor));
    // Both editors were cancelled, so no record remains.
    EXPECT_EQ(ModelData.ubPolyhedronCount, 0);
    EXPECT_EQ(ModelData.ubBondCount, 0);
}

} // namespace
