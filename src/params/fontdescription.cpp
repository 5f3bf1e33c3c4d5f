// The font description line of the plot parameter dialogs.
#include "params/fontdescription.h"

#include <wx/window.h>

#include <cstdlib>

namespace {

// A font record's face field holds at most this many characters.
constexpr size_t kFaceChars = 255;

} // namespace

void ShowFontDescription(wxWindow* dialog, const wxString& faceName, int32_t pointSize, int id)
{
    if (dialog == nullptr)
        return;
    wxWindow* control = dialog->FindWindow(id);
    if (control == nullptr)
        return;
    // The size of a font record may be stored negative; widened so that no size overflows.
    const long long points = std::llabs(static_cast<long long>(pointSize));
    control->SetLabel(wxString::Format("%s - %lld pt", faceName.Left(kFaceChars), points));
}
