// The Align and Current Orientation dialogs driven as the user would: first-opening labels,
// the refusals (zero triples, a pair not in one plane, a sum beyond 32 bits), the default
// alignment vector kept for the next opening, the face-or-vector choice kept after Cancel, the
// model aligned, and the read-out of unit axes and of an aligned face.
#include "plots/calign.h"
#include "plots/ccurorient.h"

#include "plots/orientation_fixture.h"

#include <wx/radiobox.h>
#include <wx/radiobut.h>

#include <string>

namespace {

using AlignDialog = OrientationDialogTest;

// Reads a control's label as UTF-8 text for comparison with plain strings.
std::string label(DialogDriver& d, int id)
{
    return std::string(d.Find(id)->GetLabel().utf8_str());
}

// Clicks one of the two radio buttons.
void click(DialogDriver& d, int id)
{
    // ASSERT_NE returns from this helper at once if the button is missing.
    auto* button = d.Control<wxRadioButton>(id);
    ASSERT_NE(button, nullptr);
    button->SetValue(true);
    // SetValue alone sends no event, so the radio event is sent by hand to run the dialog's
    // handler as a real click would.
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(button);
    event.SetInt(1);
    button->GetEventHandler()->ProcessEvent(event);
}

void settriple(DialogDriver& d, const int (&ids)[3], const char* a, const char* b, const char* c)
{
    d.SetText(ids[0], a);
    d.SetText(ids[1], b);
    d.SetText(ids[2], c);
}

std::string triple(DialogDriver& d, const int (&ids)[3])
{
    return std::string((d.Text(ids[0]) + " " + d.Text(ids[1]) + " " + d.Text(ids[2])).utf8_str());
}

// alignOn 0 expects the face wording, 1 the vector wording, for the four labels in this order; a
// failure reports the control id.
void expectwording(DialogDriver& d, int alignOn)
{
    const char* face[4] = {"Indices of face (hkl)", "Use given alignment vector",
                           "Use default alignment vector", "Given alignment vector (uvw)"};
    const char* vector[4] = {"Indices of vector (uvw)", "Use given alignment face",
                             "Use default alignment face", "Given alignment face (hkl)"};
    const char* const* want = alignOn ? vector : face;
    const int ids[4] = {kAlignFirstHeadId, kAlignGivenId, kAlignDefaultId, kAlignSecondHeadId};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(label(d, ids[i]), want[i]) << ids[i];
}

// A monoclinic-like oblique cell in a skew orientation.
void obliquemodel()
{
    OrientationDialogTest::model({{{4.1, 0.3, -0.7}, {-1.2, 5.3, 0.4}, {0.9, 1.7, 6.2}}},
                                 {{1, 2, 3}});
}

// Unit normal of face (hkl); the tests compare it with the view axes after aligning.
Vec3 normalof(int h, int k, int l)
{
    const int32_t hkl[3] = {h, k, l};
    Vec3 n;
    facenormal(hkl, n.data());
    return unitvector(n);
}

} // namespace

TEST_F(AlignDialog, FirstOpeningShowsZerosAndFaceWordingAndRefusesZeroIndices)
{
    obliquemodel();
    const bool ok = run<Calign>([&](Calign& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Align Face or Vector");
        EXPECT_EQ(dlg.HelpPage(), "hidd_rotate_align.htm");
        EXPECT_EQ(triple(d, kAlignFirstIds), "0 0 0");
        EXPECT_EQ(triple(d, kAlignSecondIds), "0 0 0");
        EXPECT_EQ(d.Selection(kAlignOnId), 0);
        EXPECT_TRUE(d.Checked(kAlignReplotId));
        expectwording(d, 0);
        EXPECT_TRUE(d.Control<wxRadioButton>(kAlignGivenId)->GetValue());
        EXPECT_FALSE(d.Control<wxRadioButton>(kAlignDefaultId)->GetValue());
        EXPECT_EQ(label(d, kAlignBlankId), "");
        EXPECT_EQ(label(d, kAlignNoteId), "For valid face and vector, hu + kv +lw = 0");
        d.Screenshot("calign");
        // Both triples are zero at first opening, so OK is refused.
        EXPECT_FALSE(d.Press(kOkId));
        settriple(d, kAlignFirstIds, "1", "0", "0");
        EXPECT_FALSE(d.Press(kOkId)); // the given vector is still zero
        EXPECT_TRUE(d.Press(kCancelId));
    });
    // run returns false when the dialog ends with Cancel.
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages.log.size(), 2u);
    for (const RecordedMessage& m : messages.log) {
        EXPECT_EQ(m.text, "All indices cannot be zero");
        EXPECT_EQ(m.caption, "Error");
    }
    EXPECT_EQ(alignIndices[0][0], 0); // nothing kept after Cancel
}

TEST_F(AlignDialog, APairOutsideOneFaceIsRefusedEvenWhenA32BitSumWouldWrapToZero)
{
    obliquemodel();
    const struct {
        const char* name;
        const char* first[3];
        const char* second[3];
    } refused[] = {
        {"face (111) with [110]", {"1", "1", "1"}, {"1", "1", "0"}},
        {"sum 2^32", {"65535", "65535", "1"}, {"65535", "2", "1"}},
    };
    // Each case is refused with the same message: 1 + 1 + 0 = 2 for (111) with [110], and
    // 65535·65535 + 65535·2 + 1·1 = 4294967296 = 2^32 for the second, a sum that is zero only if
    // it wraps in 32 bits.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // The log is emptied per case, so each counts only its own message.
        messages.log.clear();
        run<Calign>([&](Calign&, DialogDriver& d) {
            settriple(d, kAlignFirstIds, c.first[0], c.first[1], c.first[2]);
            settriple(d, kAlignSecondIds, c.second[0], c.second[1], c.second[2]);
            EXPECT_FALSE(d.Press(kOkId));
            EXPECT_TRUE(d.Press(kCancelId));
        });
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, "Face and vector must satisfy  hu + kv + lw = 0");
        EXPECT_EQ(messages.log[0].caption, "Error");
    }
}

TEST_F(AlignDialog, FaceWithAGivenVectorIsSeenFlatWithTheVectorUp)
{
    // (111) and [1 -1 0] satisfy 1 - 1 + 0 = 0; the pass with Replot off shows the model is
    // aligned either way and only OK's return value changes.
    for (bool replot : {true, false}) {
        SCOPED_TRACE(replot ? "Replot ticked" : "Replot off");
        // The model is reloaded so each pass starts from the oblique orientation.
        obliquemodel();
        const bool ok = run<Calign>([&](Calign&, DialogDriver& d) {
            settriple(d, kAlignFirstIds, "1", "1", "1");
            settriple(d, kAlignSecondIds, "1", "-1", "0");
            d.SetCheck(kAlignReplotId, replot);
            EXPECT_TRUE(d.Press(kOkId));
        });
        EXPECT_EQ(ok, replot);
        // The face normal ends along x and the vector along z.
        expectnear3(normalof(1, 1, 1), {1, 0, 0}, 1e-9);
        const int32_t uvw[3] = {1, -1, 0};
        Vec3 t;
        vectordirection(uvw, t.data());
        expectnear3(unitvector(t), {0, 0, 1}, 1e-9);
        EXPECT_TRUE(pendingisidentity());
        EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    }
    // The read-out shows the face (111) along the line of sight.
    EXPECT_TRUE(run<Ccurorient>([&](Ccurorient&, DialogDriver& d) {
        // (111) is read out along the sight line as 1/√3 ≈ 0.577 in each place, and [1 -1 0] as
        // vertical with ±1/√2 ≈ 0.707, in three-decimal fields six wide.
        EXPECT_EQ(label(d, kCurorientViewFaceId), " 0.577  0.577  0.577");
        EXPECT_EQ(label(d, kCurorientVerticalVectorId), " 0.707 -0.707  0.000");
        EXPECT_TRUE(d.Press(kOkId));
    }));
}

TEST_F(AlignDialog, DefaultVectorOfFace100IsShownAtTheNextOpening)
{
    obliquemodel();
    EXPECT_TRUE(run<Calign>([&](Calign& dlg, DialogDriver& d) {
        settriple(d, kAlignFirstIds, "1", "0", "0");
        settriple(d, kAlignSecondIds, "5", "5", "5"); // neither tested nor used
        click(d, kAlignDefaultId);
        // The click handler sets useDefault.
        EXPECT_EQ(dlg.useDefault, 1);
        EXPECT_FALSE(d.Control<wxRadioButton>(kAlignGivenId)->GetValue());
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // After OK, (100) faces the viewer and the stored default vector is [001].
    expectnear3(normalof(1, 0, 0), {1, 0, 0}, 1e-9);
    EXPECT_EQ(alignIndices[1][0], 0);
    EXPECT_EQ(alignIndices[1][1], 0);
    EXPECT_EQ(alignIndices[1][2], 1);
    // The next opening shows the stored face and vector.
    run<Calign>([&](Calign&, DialogDriver& d) {
        EXPECT_EQ(triple(d, kAlignFirstIds), "1 0 0");
        EXPECT_EQ(triple(d, kAlignSecondIds), "0 0 1");
        EXPECT_TRUE(d.Control<wxRadioButton>(kAlignGivenId)->GetValue()); // given at every opening
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

TEST_F(AlignDialog, VectorChosenThenCancelledReopensWithTheVectorWording)
{
    obliquemodel();
    // The atom's position before anything, for the exact comparison after Cancel.
    const Vec3 p = atom(0);
    EXPECT_FALSE(run<Calign>([&](Calign&, DialogDriver& d) {
        d.Select(kAlignOnId, 1);
        expectwording(d, 1);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // The face-or-vector choice survives Cancel while the atoms stay exactly where they were.
    EXPECT_EQ(ModelData.alignOn, 1);
    expectnear3(atom(0), p, 0.0);
    // Vector [001] with its default face, (0 -1 0).
    EXPECT_TRUE(run<Calign>([&](Calign&, DialogDriver& d) {
        EXPECT_EQ(d.Selection(kAlignOnId), 1);
        expectwording(d, 1);
        settriple(d, kAlignFirstIds, "0", "0", "1");
        click(d, kAlignDefaultId);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    const int32_t c[3] = {0, 0, 1};
    Vec3 t;
    vectordirection(c, t.data());
    // [001] now points along x, and its default face (0 -1 0) is vertical.
    expectnear3(unitvector(t), {1, 0, 0}, 1e-9);
    expectnear3(normalof(0, -1, 0), {0, 0, 1}, 1e-9);
}

TEST_F(AlignDialog, CurrentOrientationOfUnitAxes)
{
    // With unit axes every read-out is a unit vector along x or z.
    unitmodel({});
    EXPECT_TRUE(run<Ccurorient>([&](Ccurorient& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Current Orientation");
        EXPECT_EQ(dlg.HelpPage(), "hidd_rotate_orient.htm");
        EXPECT_EQ(label(d, kCurorientViewVectorId), " 1.000  0.000  0.000");
        EXPECT_EQ(label(d, kCurorientViewFaceId), " 1.000  0.000  0.000");
        EXPECT_EQ(label(d, kCurorientVerticalVectorId), " 0.000  0.000  1.000");
        EXPECT_EQ(label(d, kCurorientVerticalFaceId), " 0.000  0.000  1.000");
        // The Current Orientation dialog has only OK.
        EXPECT_EQ(d.Dialog()->FindWindow(kCancelId), nullptr) << "there is no Cancel button";
        d.Screenshot("ccurorient");
        EXPECT_TRUE(d.Press(kOkId));
    }));
}
