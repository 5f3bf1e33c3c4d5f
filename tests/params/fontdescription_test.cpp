// The font description line on a small dialog standing in for the plot parameter dialogs: the
// text for signed and zero sizes and empty faces, and no change for an id no control carries.
#include "params/fontdescription.h"

#include "support/ui/dialogdriver.h"

#include <wx/dialog.h>
#include <wx/stattext.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kDescriptionId = 9029;
constexpr int kOtherId = 9030;

struct DescriptionCase {
    const char* face;
    int32_t size;
    const char* text;
};

const DescriptionCase kCases[] = {
    {"Courier", -12, "Courier - 12 pt"},
    {"Courier", 12, "Courier - 12 pt"},
    {"", 10, " - 10 pt"},
    {"Courier", 0, "Courier - 0 pt"},
    {"Times New Roman", 9, "Times New Roman - 9 pt"},
    {"Courier", INT32_MIN, "Courier - 2147483648 pt"},
};

class FontDescription : public testing::Test {
protected:
    // Destroyed by the toolkit with the dialog.
    wxDialog* dialog = new wxDialog(nullptr, wxID_ANY, "Font test");
    wxStaticText* description = new wxStaticText(dialog, kDescriptionId, "unset");
    wxStaticText* other = new wxStaticText(dialog, kOtherId, "other");

    ~FontDescription() override { dialog->Destroy(); }
    static std::string label(wxWindow* w) { return std::string(w->GetLabel().utf8_str()); }
};

} // namespace

TEST_F(FontDescription, FaceAndSizeWithoutSign)
{
    for (const DescriptionCase& c : kCases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.size));
        ShowFontDescription(dialog, c.face, c.size, kDescriptionId);
        EXPECT_EQ(label(description), c.text);
        EXPECT_EQ(label(other), "other");
    }
}

TEST_F(FontDescription, ALongFaceIsCutAt255Characters)
{
    const std::string face(300, 'F');
    ShowFontDescription(dialog, face, 8, kDescriptionId);
    EXPECT_EQ(label(description), std::string(255, 'F') + " - 8 pt");
}

TEST_F(FontDescription, AnIdNoControlCarriesChangesNothing)
{
    ShowFontDescription(dialog, "Courier", 12, 4242);
    EXPECT_EQ(label(description), "unset");
    EXPECT_EQ(label(other), "other");
    ShowFontDescription(nullptr, "Courier", 12, kDescriptionId);
    EXPECT_EQ(label(description), "unset");
}
