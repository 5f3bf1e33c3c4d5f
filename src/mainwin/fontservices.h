// Font and colour services of the dialogs: the font chooser for a font record, the toolkit
// font a record describes, and the colour swatch painted over a control.
#pragma once

#include "base/appstate.h"

#include <wx/font.h>
#include <wx/string.h>

class wxDC;
class wxWindow;

// Makes the record's size positive, then runs the font chooser on its face, size, weight and
// italic; the record changes only on OK.
void RunFontDialog(const wxString& title, FontRecord& record, wxWindow* parent);

// The toolkit font of a record: its face (classic faces mapped to installed ones), size,
// weight above 50 bold, italic above 0 italic.
wxFont FontFromRecord(const FontRecord& record);

// Fills the rectangle of the dialog's control with that id with the colour (each component
// taken as its low byte), outlined in the device's current pen.
void ShowColourSwatch(wxDC& dc, wxWindow* dialog, int red, int green, int blue, int id);
