// The toolkit's file dialog, keeping the path last given to SetPath: GTK reports a path set
// from the program only after the dialog has been shown, and a scripted run answers the
// dialog without showing it. Every open and save dialog of the program is one of these.
#pragma once

#include <wx/filedlg.h>

class PathFileDialog : public wxFileDialog {
public:
    using wxFileDialog::wxFileDialog;
    void SetPath(const wxString& path) override
    {
        wxFileDialog::SetPath(path);
        givenPath_ = path;
    }
    wxString GetPath() const override
    {
        const wxString path = wxFileDialog::GetPath();
        return path.empty() ? givenPath_ : path;
    }

private:
    wxString givenPath_;
};
