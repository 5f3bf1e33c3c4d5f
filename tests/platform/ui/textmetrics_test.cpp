// Text metrics of list headers and of the graphics output's port, and the represented file of
// document windows, on a real display.
#include "base/appstate.h"
#include "platform/ui/proxyfile.h"
#include "platform/ui/textmetrics.h"
#include "support/recorder.h"

#include <gtest/gtest.h>
#include <wx/wx.h>

#include <memory>

namespace {

// A frame with a panel, destroyed at scope end.
struct TestFrame {
    TestFrame() : frame(new wxFrame(nullptr, wxID_ANY, "Metrics")), panel(new wxPanel(frame))
    {
        frame->Show();
    }
    ~TestFrame() { frame->Destroy(); }
    wxFrame* frame;
    wxPanel* panel;
};

// Keeps AppState.listFont pointing at a font of this test only.
struct ListFont {
    explicit ListFont(int points)
        : font(wxFontInfo(points).Family(wxFONTFAMILY_TELETYPE)), saved(AppState.listFont)
    {
        AppState.listFont = &font;
    }
    ~ListFont() { AppState.listFont = saved; }
    wxFont font;
    wxFont* saved;
};

} // namespace

TEST(ListingTextWidth, FixedPitchWidthsInTheListFont)
{
    TestFrame f;
    ListFont small(9);
    int one = listingtextwidth(f.panel, "M");
    ASSERT_GT(one, 0);
    EXPECT_EQ(listingtextwidth(f.panel, ""), 0);
    EXPECT_NEAR(listingtextwidth(f.panel, "MMMMMMMMMM"), 10 * one, 1);
    EXPECT_EQ(listingtextwidth(f.panel, "iiiiiiiiii"), listingtextwidth(f.panel, "MMMMMMMMMM"));
    int header = listingtextwidth(f.panel, "Label  Type     x        y        z");
    {
        ListFont large(18);
        EXPECT_GT(listingtextwidth(f.panel, "Label  Type     x        y        z"), header);
    }
    AppState.listFont = nullptr; // before the fonts are built: the window's font
    EXPECT_GT(listingtextwidth(f.panel, "Label"), 0);
    EXPECT_EQ(listingtextwidth(nullptr, "Label"), 0);
}

TEST(QdTextSize, FontOfTheCurrentPort)
{
    wxBitmap bitmap(200, 100);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE));
    wxDC* before = SetCurrentPort(&dc);
    EXPECT_EQ(CurrentPort(), &dc);

    int w = -1, h = -1;
    qdtextsize("QXkmmjj", &w, &h);
    EXPECT_GT(w, 0);
    int hEmpty = -1, wEmpty = -1;
    qdtextsize("", &wEmpty, &hEmpty);
    EXPECT_EQ(wEmpty, 0);
    EXPECT_EQ(hEmpty, h); // the line height belongs to the font, not to the text
    wxCoord ew = 0, eh = 0;
    dc.GetTextExtent("QXkmmjj", &ew, &eh);
    EXPECT_EQ(w, ew);
    EXPECT_GE(h, eh);

    int w2 = -1;
    qdtextsize("QXkmmjjQXkmmjj", &w2, nullptr);
    EXPECT_NEAR(w2, 2 * w, 1);
    qdtextsize("x", nullptr, nullptr);

    dc.SetFont(wxFontInfo(24).Family(wxFONTFAMILY_TELETYPE));
    int hLarge = 0;
    qdtextsize("Q", nullptr, &hLarge);
    EXPECT_GT(hLarge, h);

    EXPECT_EQ(SetCurrentPort(before), &dc);
    dc.SelectObject(wxNullBitmap);
    int hScreen = 0;
    qdtextsize("Q", nullptr, &hScreen);
    EXPECT_GT(hScreen, 0);
}

TEST(SetProxyFile, MarksTheWindowNotModified)
{
    TestFrame f;
    f.frame->SetTitle("KELNARO [water.knr]");
    f.frame->OSXSetModified(true);
    setproxyfile(f.frame, "/data/water.knr");
    EXPECT_FALSE(f.frame->OSXIsModified());
    EXPECT_EQ(f.frame->GetTitle(), "KELNARO [water.knr]");
    setproxyfile(f.panel, "/data/water.knr"); // not a top-level window: nothing to do
    setproxyfile(nullptr, nullptr);
}
