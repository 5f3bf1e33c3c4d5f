// The font chooser dialog: fixed layout derived from the dialog width, the row height and the
// list size; the sample repainted on every change; the choice written back only on OK.
#include "mainwin/cmacfntdlg.h"

#include "base/fontrecord.h"
#include "dialogs/binders.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/validators.h"
#include "dialogs/validialog.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSizeChoiceId = 18461;
constexpr int kTypefaceListId = 18463;
constexpr int kOtherFieldId = 18467;
constexpr int kBoldId = 18483;
constexpr int kItalicId = 18499;

// The size entries; the last one takes the Other field.
const char* const kSizeLabels[] = {"8", "9", "10", "12", "16", "24", "36", "48", "other"};
const int32_t kListedSizes[] = {8, 9, 10, 12, 16, 24, 36, 48};
constexpr int kOtherEntry = 8;
// Limits of the Other field, points.
constexpr int32_t kSmallestOther = 6;
constexpr int32_t kLargestOther = 92;
constexpr int32_t kBoldWeight = 70;
constexpr int32_t kNormalWeight = 40;
// Any stored weight above this counts as bold.
constexpr int32_t kBoldThreshold = 50;

const char* const kSampleLines[] = {"Sample characters:", "abc(1234567890)"};

int listedindex(int32_t points)
{
    for (int i = 0; i < kOtherEntry; ++i)
        if (kListedSizes[i] == points)
            return i;
    return kOtherEntry;
}

} // namespace

wxBEGIN_EVENT_TABLE(Cmacfntdlg, wxDialog)
    EVT_PAINT(Cmacfntdlg::OnPaint)
    EVT_CHOICE(kSizeChoiceId, Cmacfntdlg::OnChange)
    EVT_LISTBOX(kTypefaceListId, Cmacfntdlg::OnChange)
    EVT_TEXT(kOtherFieldId, Cmacfntdlg::OnChange)
wxEND_EVENT_TABLE()

MyFontEnumerator::~MyFontEnumerator() = default;

bool MyFontEnumerator::OnFacename(const wxString& facename)
{
    faceNames.Add(facename);
    return true;
}

Cmacfntdlg::Cmacfntdlg(const wxString& title, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, title,
               parent ? parent->ClientToScreen(wxPoint(20, 20)) : wxPoint(20, 20),
               wxSize(480, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
}

Cmacfntdlg::~Cmacfntdlg() = default;

wxPoint Cmacfntdlg::SampleOrigin(int line) const
{
    constexpr int kLineGap = 30; // pixels between the two base lines
    return wxPoint(listWidth + 20, sampleBaseline + line * kLineGap);
}

wxRect Cmacfntdlg::SampleRect() const
{
    const wxSize client = GetClientSize();
    const int top = italicBox ? italicBox->GetRect().GetBottom() + 1 : 0;
    return wxRect(listWidth + 6, top, client.x - listWidth - 6, client.y - top);
}

void Cmacfntdlg::CreateControls(const wxString& faceName)
{
    const int W = dialogWidth, L = listWidth, H = listHeight;
    // The design's 20-pixel rows are too low for the platform's controls; the rows grow to
    // fit them and every position follows from the row height as designed.
    auto* probeChoice = new wxChoice(this, wxID_ANY);
    auto* probeText = new wxTextCtrl(this, wxID_ANY);
    rowHeight = std::max({rowHeight, probeChoice->GetBestSize().y, probeText->GetBestSize().y});
    probeChoice->Destroy();
    probeText->Destroy();
    const int h = rowHeight;

    auto* ok = makebutton(this, kOkId, "OK", wxSize(60, 20));
    auto* cancel = makebutton(this, kCancelId, "Cancel", wxSize(60, 20));
    const int buttonWidth = std::max(ok->GetSize().x, cancel->GetSize().x);
    ok->SetSize(W - buttonWidth - 10, 10, buttonWidth, ok->GetSize().y);
    cancel->SetSize(W - buttonWidth - 10, 10 + ok->GetSize().y + 10, buttonWidth,
                    cancel->GetSize().y);

    new wxStaticText(this, wxID_ANY, "Available Typefaces", wxPoint(10, 10), wxSize(L, h),
                     wxALIGN_CENTRE_HORIZONTAL);
    typefaceList = new wxListBox(this, kTypefaceListId, wxPoint(10, h + 16), wxSize(L, H), 0,
                                 nullptr, wxLB_SINGLE);
    typefaceList->SetFont(listingfont());
    typefaceList->Set(faceNames);
    int selected = wxNOT_FOUND;
    for (int i = 0; i < faceCount; ++i)
        if (faceNames[i] == faceName)
            selected = i;
    // A classic face that is not installed picks the face that stands in for it.
    if (selected == wxNOT_FOUND) {
        const wxString mapped =
            wxString::FromUTF8(platformfacename(std::string(faceName.utf8_str())));
        for (int i = 0; i < faceCount; ++i)
            if (faceNames[i] == mapped)
                selected = i;
    }
    typefaceList->SetSelection(selected == wxNOT_FOUND ? 0 : selected);
    sampleFace = typefaceList->GetStringSelection();

    new wxStaticText(this, wxID_ANY, "Size", wxPoint(L + 20, 10), wxSize(60, h),
                     wxALIGN_CENTRE_HORIZONTAL);
    wxArrayString labels;
    for (const char* label : kSizeLabels)
        labels.Add(label);
    sizeChoice = new wxChoice(this, kSizeChoiceId, wxPoint(L + 20, h + 16), wxDefaultSize, labels);
    sizeChoice->SetSize(atleastbest(wxSize(60, h), sizeChoice->GetBestSize()));
    const int entry = listedindex(size);
    sizeChoice->SetSelection(entry);
    if (entry == kOtherEntry)
        otherSize = size;

    const int otherY = std::max(2 * h + 24, sizeChoice->GetRect().GetBottom() + 8);
    auto* otherLabel = new wxStaticText(this, wxID_ANY, "Other:", wxPoint(L + 20, otherY));
    otherLabel->SetSize(atleastbest(wxSize(40, h), otherLabel->GetBestSize()));
    const int otherX = std::max(L + 70, otherLabel->GetRect().GetRight() + 6);
    otherField = new wxTextCtrl(this, kOtherFieldId, "", wxPoint(otherX, otherY),
                                wxSize(40, h + 2));
    otherField->SetValidator(wxIntValidator(&otherSize, true, kSmallestOther, kLargestOther));
    const int boldY = otherY + otherField->GetSize().y + 4;
    boldBox = new wxCheckBox(this, kBoldId, "Bold", wxPoint(L + 20, boldY));
    boldBox->SetValidator(wxGenericValidator(&bold));
    italicBox = new wxCheckBox(this, kItalicId, "Italic",
                               wxPoint(L + 20, boldY + boldBox->GetSize().y));
    italicBox->SetValidator(wxGenericValidator(&italic));

    // The sample's base lines sit at H - 40 and H - 10, below the Italic box when the
    // platform's rows push that lower (room for a line of the dialog's own font).
    int textHeight = 0, descent = 0;
    GetTextExtent(kSampleLines[0], nullptr, &textHeight, &descent);
    sampleBaseline = std::max(H - 40, italicBox->GetRect().GetBottom() + 8 + textHeight - descent);
    const int bottom = std::max({dialogHeight, h + 16 + H + 10, SampleOrigin(1).y + 20});
    // The window's own size: GTK without a window manager cannot be given a client size
    // before the window is shown.
    if (bottom > GetSize().y)
        SetSize(wxSize(W, bottom));
}

bool Cmacfntdlg::Run(char (&faceName)[256], int32_t& size_, int32_t& weight_, int32_t& italic_)
{
    size = size_;
    weight = weight_;
    italicValue = italic_;
    bold = weight > kBoldThreshold;
    italic = italicValue > 0;
    {
        MyFontEnumerator enumerator;
        enumerator.EnumerateFacenames(wxFONTENCODING_SYSTEM, false);
        if (enumerator.faceNames.empty()) {
            showmessage("Can't find any fonts", kCaptionError, MsgButtons::Ok);
            return false;
        }
        faceNames = enumerator.faceNames;
        faceCount = static_cast<int32_t>(faceNames.size());
    }
    CreateControls(wxString::FromUTF8(faceName));
    preparemodal(this);
    if (ShowModal() != kOkId)
        return false;
    CollectChoice();
    const std::string chosen(typefaceList->GetStringSelection().utf8_str());
    std::memset(faceName, 0, sizeof faceName);
    std::strncpy(faceName, chosen.c_str(), sizeof faceName - 1);
    size_ = size;
    weight_ = weight;
    italic_ = italicValue;
    return true;
}

void Cmacfntdlg::CollectChoice()
{
    // A text that is not a number leaves the other size as it was, without a message.
    for (wxWindow* w : {static_cast<wxWindow*>(otherField), static_cast<wxWindow*>(boldBox),
                        static_cast<wxWindow*>(italicBox)})
        if (w && w->GetValidator())
            w->GetValidator()->TransferFromWindow();
    if (typefaceList)
        sampleFace = typefaceList->GetStringSelection();
    if (sizeChoice) {
        const int entry = sizeChoice->GetSelection();
        if (entry >= 0 && entry < kOtherEntry)
            size = kListedSizes[entry];
        else if (entry == kOtherEntry)
            size = otherSize;
    }
    weight = bold ? kBoldWeight : kNormalWeight;
    italicValue = italic ? 1 : 0;
}

void Cmacfntdlg::OnChange(wxCommandEvent& event)
{
    if (!italicBox)
        return; // controls still being made
    CollectChoice();
    RefreshRect(SampleRect(), true);
}

void Cmacfntdlg::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    if (sampleFace.empty() || size <= 0)
        return;
    // Large sizes reach up past the base line: the sample keeps to its own area below the
    // check boxes. Plain style: bold and italic are not shown in the sample.
    wxDCClipper clip(dc, SampleRect());
    dc.SetFont(wxFont(wxFontInfo(size).FaceName(sampleFace)));
    dc.SetTextForeground(*wxBLACK);
    for (int line = 0; line < 2; ++line) {
        int width = 0, height = 0, descent = 0;
        dc.GetTextExtent(kSampleLines[line], &width, &height, &descent);
        const wxPoint base = SampleOrigin(line);
        dc.DrawText(kSampleLines[line], base.x, base.y - (height - descent));
    }
}
