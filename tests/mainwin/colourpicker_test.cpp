// The colour picker: 16-bit channels in and out around the toolkit's 8-bit colour dialog.
#include "mainwin/colourpicker.h"
#include "support/ui/dialogdriver.h"

// Drives GetColor through the toolkit's colour dialog: each 16-bit channel goes in as its high
// byte, the 8-bit choice comes back widened to 16 bits, and Cancel returns false with the array
// untouched.
TEST(ColourPicker, StartsFromTheHighBytesAndReturnsSixteenBitChannels)
{
    uint16_t rgb[3] = {0xFF00, 0x8080, 0x00FF};
    bool picked = false;
    wxTEST_DIALOG(picked = GetColor(nullptr, "Atom type color", wxPoint(50, 60), rgb),
                  ExpectColourDialog(wxColour(255, 1, 0), wxID_OK, [](wxColourDialog& d) {
                      // 0x00FF keeps only its high byte 0x00, so the dialog starts at (0xFF, 0x80,
                      // 0x00).
                      EXPECT_EQ(d.GetColourData().GetColour(), wxColour(0xFF, 0x80, 0x00));
                      EXPECT_EQ(d.GetTitle(), "Atom type color");
                  }));
    EXPECT_TRUE(picked);
    EXPECT_EQ(rgb[0], 65535);
    // Each chosen byte fills both halves of the channel: 1 becomes 0x0101, which is 257.
    EXPECT_EQ(rgb[1], 257);
    EXPECT_EQ(rgb[2], 0);
}

TEST(ColourPicker, CancelLeavesTheColourAlone)
{
    uint16_t rgb[3] = {1000, 2000, 3000};
    bool picked = true;
    wxTEST_DIALOG(picked = GetColor(nullptr, "Atom type color", wxPoint(50, 60), rgb),
                  ExpectColourDialog(wxColour(9, 9, 9), wxID_CANCEL));
    EXPECT_FALSE(picked);
    EXPECT_EQ(rgb[0], 1000);
    EXPECT_EQ(rgb[1], 2000);
    EXPECT_EQ(rgb[2], 3000);
}
