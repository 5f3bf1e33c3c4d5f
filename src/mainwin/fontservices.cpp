// The font chooser for a font record, fonts from records, and colour swatches.
#include "mainwin/fontservices.h"

#include "base/fontrecord.h"
#include "mainwin/cmacfntdlg.h"

#include <wx/dc.h>
#include <wx/window.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

void RunFontDialog(const wxString& title, FontRecord& record, wxWindow* parent)
{
    if (record.size < 0)
        record.size = record.size == INT32_MIN ? INT32_MAX : -record.size;
    Cmacfntdlg dialog(title, parent);
    dialog.Run(record.faceName, record.size, record.weight, record.italic);
}

wxFont FontFromRecord(const FontRecord& record)
{
    const std::string face = platformfacename(record.faceName);
    // Sizes come from files; the toolkit is asked for something it can render.
    constexpr int kLargestPoints = 999;
    const long stored = std::labs(static_cast<long>(record.size));
    const int points = static_cast<int>(std::clamp<long>(stored, 1, kLargestPoints));
    wxFontInfo info(points);
    info.Family(isfixedpitchface(record.faceName) ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_DEFAULT)
        .FaceName(wxString::FromUTF8(face))
        .Bold(record.weight > 50)
        .Italic(record.italic > 0);
    return wxFont(info);
}

void ShowColourSwatch(wxDC& dc, wxWindow* dialog, int red, int green, int blue, int id)
{
    wxWindow* control = dialog ? dialog->FindWindow(id) : nullptr;
    if (!control || control == dialog)
        return;
    // The control may sit inside a static box or panel: its position is summed up to the
    // dialog's client area.
    wxRect rect = control->GetRect();
    for (wxWindow* p = control->GetParent(); p && p != dialog; p = p->GetParent())
        rect.Offset(p->GetPosition() + p->GetClientAreaOrigin());
    const wxBrush oldBrush = dc.GetBrush();
    dc.SetBrush(wxBrush(wxColour(red & 0xFF, green & 0xFF, blue & 0xFF)));
    dc.DrawRectangle(rect);
    dc.SetBrush(oldBrush);
}
