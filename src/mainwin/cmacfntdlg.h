// The font chooser: installed faces, a list of point sizes with a free size, Bold, Italic and a
// sample drawn in the chosen face and size.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/fontenum.h>

#include <cstdint>

class wxCheckBox;
class wxChoice;
class wxListBox;
class wxTextCtrl;

// Collects the face names the platform reports, in its order.
class MyFontEnumerator : public wxFontEnumerator {
public:
    ~MyFontEnumerator() override;
    bool OnFacename(const wxString& facename) override;

    wxArrayString faceNames;
};

class Cmacfntdlg : public wxDialog {
public:
    Cmacfntdlg(const wxString& title, wxWindow* parent);
    ~Cmacfntdlg() override;

    // All four are in and out. True after OK with the new choice in all four; false on
    // Cancel, the close box or when no font is installed, and then nothing is changed.
    bool Run(char (&faceName)[256], int32_t& size, int32_t& weight, int32_t& italic);

    void OnPaint(wxPaintEvent& event);
    // A new typeface, a new size entry or any change of the Other field's text.
    void OnChange(wxCommandEvent& event);

    int32_t Size() const { return size; }
    const wxString& SampleFace() const { return sampleFace; }
    // Where the two sample lines start (their base lines), dialog pixels.
    wxPoint SampleOrigin(int line) const;

private:
    void CreateControls(const wxString& faceName);
    void CollectChoice();
    wxRect SampleRect() const;

    wxArrayString faceNames;
    int32_t faceCount = 0;
    wxListBox* typefaceList = nullptr;
    wxChoice* sizeChoice = nullptr;
    wxTextCtrl* otherField = nullptr;
    wxCheckBox* boldBox = nullptr;
    wxCheckBox* italicBox = nullptr;
    int32_t size = 0;            // points, as the dialog shows it now
    int32_t dialogWidth = 480;   // pixels
    int32_t dialogHeight = 300;
    int32_t rowHeight = 20;      // grown to the platform's control height
    int32_t listWidth = 260;
    int32_t listHeight = 200;
    int32_t otherSize = 11;      // the Other field; 11 when a listed size is chosen
    bool bold = false;
    bool italic = false;
    int32_t weight = 40;         // 40 normal, 70 bold
    int32_t italicValue = 0;     // 0 upright, 1 italic
    wxString sampleFace;         // face of the sample (the font the sample is drawn in)
    int sampleBaseline = 160;    // base line of the first sample line

    wxDECLARE_EVENT_TABLE();
};
