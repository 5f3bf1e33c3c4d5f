// The text window: building it from its opener's record, loading and saving its file, the
// font of its text, and the save question and geometry it leaves behind when it goes.
#include "mainwin/textframe.h"
#include "dialogs/pathfiledialog.h"

#include "base/fontrecord.h"
#include "mainwin/initframe.h"
#include "mainwin/mainframe.h"
#include "mainwin/sharedcommands.h"
#include "mainwin/windowmenu.h"
#include "mainwin/windowrect.h"
#include "mainwin/fontservices.h"
#include "output/printdialogs.h"
#include "output/printtext.h"
#include "dialogs/helppage.h"
#include "platform/filetype.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"
#include "platform/ui/modalfree.h"
#include "platform/ui/proxyfile.h"

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/wfstream.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

std::string lastTextFilePath;

wxBEGIN_EVENT_TABLE(TextFrame, wxFrame)
    EVT_MENU(kTextCloseId, TextFrame::OnClose)
    EVT_MENU(kTextSaveId, TextFrame::OnSave)
    EVT_MENU(kTextSaveAsId, TextFrame::OnSaveAs)
    EVT_MENU(kTextPrintId, TextFrame::OnPrint)
    EVT_MENU(kPageSetupMenuId, TextFrame::OnPageSetup)
    EVT_MENU(kPageMarginsMenuId, TextFrame::OnPageMargins)
    EVT_MENU(kTextCutId, TextFrame::OnCut)
    EVT_MENU(kTextCopyId, TextFrame::OnCopy)
    EVT_MENU(kTextPasteId, TextFrame::OnPaste)
    EVT_MENU(kTextSelectAllId, TextFrame::OnSelectAll)
    EVT_UPDATE_UI(kTextCutId, TextFrame::OnUpdateCut)
    EVT_UPDATE_UI(kTextCopyId, TextFrame::OnUpdateCopy)
    EVT_UPDATE_UI(kTextPasteId, TextFrame::OnUpdatePaste)
    EVT_MENU(kTextFontId, TextFrame::OnFont)
    EVT_MENU(kHelpTopicsMenuId, TextFrame::OnHelpTopics)
    EVT_MENU(kAboutMenuId, TextFrame::OnAbout)
    EVT_CLOSE(TextFrame::OnCloseWindow)
    EVT_UPDATE_UI_RANGE(kWindowFirstId, kWindowLastId, TextFrame::OnUpdateWindowMenu)
wxEND_EVENT_TABLE()

namespace {

// First size of the text control (pixels); as the frame's only child it fills the frame.
constexpr int kTextControlWidth = 504;
constexpr int kTextControlHeight = 300;

const char* const kSaveQuestionCaption = "Save changes to file:";
const char* const kHelpPage = "main_index.htm";

// The folder a Save As starts in: the window's own file's (a listing lies beside its data
// file), else the data file's, else the folder of the last file dialog.
wxString savefolder(const wxFileName& current)
{
    const wxString candidates[] = {current.IsAbsolute() ? current.GetPath() : wxString(),
                                   wxFileName(wxString::FromUTF8(AppState.dataFilePath)).GetPath(),
                                   wxString::FromUTF8(AppState.lastDirectory)};
    for (const wxString& folder : candidates)
        if (!folder.empty() && wxFileName::DirExists(folder))
            return folder;
    return wxString::FromUTF8(AppState.lastDirectory);
}

// A file up to this size is shown whole. A longer one (the listing of a crystal of hundreds of
// atoms runs to hundreds of megabytes) is shown as its first and last parts with a line between
// them that names the file and its size: the text control lays out and holds every character
// it is given, which for 140 MB took 45 s and gigabytes while the program did not answer, and
// costs about half a second per megabyte shown.
constexpr std::uintmax_t kWholeFileLimit = 1u << 20;  // bytes
constexpr std::size_t kExcerptHeadBytes = 512u << 10; // bytes, cut back to a line end
constexpr std::size_t kExcerptTailBytes = 256u << 10; // bytes, cut forward to a line start
// Save As copies a shortened file a block of this many bytes at a time.
constexpr std::size_t kCopyBlockBytes = 1u << 20;

// The file's size as a short text ("559.2 MB").
std::string sizetext(std::uintmax_t bytes)
{
    char text[32];
    if (bytes >= (1u << 20))
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1u << 20));
    else
        std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / (1u << 10));
    return text;
}

// The bytes of the file to show: all of it, or its first and last parts around the line that
// says where the rest is (excerpt set). False when the file cannot be read.
bool readshownbytes(const wxString& path, std::string& bytes, bool& excerpt)
{
    const std::string name(path.utf8_str());
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(name), error);
    excerpt = !error && size > kWholeFileLimit;
    if (!excerpt) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    }
    std::string head(kExcerptHeadBytes, '\0'), tail(kExcerptTailBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    in.seekg(static_cast<std::streamoff>(size - tail.size()));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    if (!in)
        return false;
    head.resize(head.rfind('\n') + 1); // whole lines only (none: nothing of the head)
    const std::size_t lineStart = tail.find('\n');
    tail.erase(0, lineStart == std::string::npos ? 0 : lineStart + 1);
    bytes = head;
    bytes += "\n*** The file is " + sizetext(size) + "; only its first " + sizetext(head.size()) +
             " and its last " + sizetext(tail.size()) +
             " are shown here.\n*** The whole listing is " + name +
             ": open it in a text editor.\n\n";
    bytes += tail;
    return true;
}

// The text of a file: UTF-8 when it is valid UTF-8, else byte for byte as Latin-1 (old
// listings carry single-byte characters). False when the file cannot be read.
bool readtextfile(const wxString& path, wxString& text, bool& latin1, bool& excerpt)
{
    std::string bytes;
    if (!readshownbytes(path, bytes, excerpt))
        return false;
    text = wxString::FromUTF8(bytes.data(), bytes.size());
    latin1 = text.empty() && !bytes.empty();
    if (latin1)
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return true;
}

// The bytes to write for the text: back in Latin-1 when it came so and still fits.
std::string encodetext(const wxString& text, bool latin1)
{
    if (latin1) {
        wxCharBuffer bytes = text.mb_str(wxConvISO8859_1);
        if (bytes.length() > 0 || text.empty())
            return std::string(bytes.data(), bytes.length());
    }
    wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

} // namespace

TextFrame::TextFrame(WindowRect* geometryRecord, bool* openFlagOfOpener, const wxString& path,
                     wxWindow* parent, wxWindowID id, const wxString& title, int cascade, long)
{
    // The window is created at once in its corrected place; the record stays as it was.
    const wxRect r = openingrect(*geometryRecord, kTextFallbackWidth, kTextFallbackHeight, parent,
                                 wxSize(kTextFallbackWidth, kTextFallbackHeight) / 2, cascade);
    Create(parent, id, title, r.GetPosition(), r.GetSize(), wxDEFAULT_FRAME_STYLE, "frame");
    setproxyfile(this, path.utf8_str());
    geometry = geometryRecord;
    openFlag = openFlagOfOpener;
    filePath = path;
    BuildMenus();
    text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(0, 0),
                          wxSize(kTextControlWidth, kTextControlHeight),
                          wxTE_MULTILINE | wxTE_RICH2 | wxHSCROLL, wxDefaultValidator,
                          "text"); // no wrapping: the columns of a listing stay columns
    ApplyTextFont();
    lastTextFilePath = std::string(path.utf8_str());
    wxString contents;
    if (readtextfile(path, contents, latin1, excerpt))
        text->ChangeValue(contents);
    text->SetEditable(!excerpt);
    ApplyTextFont();
    Show();
    if (openFlag)
        *openFlag = true;
    text->DiscardEdits();
    text->SetInsertionPoint(0);
    text->SetSelection(0, 0);
}

TextFrame::~TextFrame()
{
    AskSaveChanges();
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    posX = pos.x;
    posY = pos.y;
    width = size.x;
    height = size.y;
    if (geometry) {
        geometry->x = posX;
        geometry->y = posY;
        geometry->width = width;
        geometry->height = height;
    }
    if (openFlag)
        *openFlag = false;
}

void TextFrame::BuildMenus()
{
    fileMenu = new wxMenu;
    fileMenu->Append(kTextCloseId, "&Close", "");
    fileMenu->AppendSeparator();
    fileMenu->Append(kTextSaveId, "&Save", "");
    fileMenu->Append(kTextSaveAsId, "&Save As", "");
    fileMenu->AppendSeparator();
    fileMenu->Append(kTextPrintId, "&Print...", "Print");
    fileMenu->Append(kPageSetupMenuId, "&Page Set&up", "");
    fileMenu->Append(kPageMarginsMenuId, "Page Margins", "");
    fileMenu->AppendSeparator();

    editMenu = new wxMenu;
    editMenu->Append(kTextCutId, "Cu&t\tCtrl+X", "Cut");
    editMenu->Append(kTextCopyId, "&Copy\tCtrl+C", "Copy");
    editMenu->Append(kTextPasteId, "&Paste\tCtrl+V", "Paste");
    editMenu->Append(kTextSelectAllId, "Select A&ll\tCtrl+A", "Select All");

    windowMenu = new wxMenu;
    windowMenu->Append(kTextFontId, "&Font...", "Change typeface and size");
    windowMenu->AppendSeparator();
    BuildWindowMenu(windowMenu);

    helpMenu = new wxMenu;
    helpMenu->Append(kHelpTopicsMenuId, "&Help Topics...\tCtrl+H", "Show Help Topics");
    helpMenu->AppendSeparator();
    helpMenu->Append(kAboutMenuId, "&About " + wxString::FromUTF8(AppState.appName) + "...",
                     "Show about dialog");

    menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(editMenu, "&Edit");
    menuBar->Append(windowMenu, "&Window");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);
}

void TextFrame::ApplyTextFont()
{
    FontRecord& record = AppState.textFont;
    record.size = std::abs(record.size);
    wxFont font(*wxNORMAL_FONT);
    font.SetFamily(wxFONTFAMILY_MODERN);
    font.SetStyle(wxFONTSTYLE_NORMAL);
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    font.SetUnderlined(false);
    font.SetFaceName(wxString::FromUTF8(platformfacename(record.faceName)));
    if (record.size > 0)
        font.SetPointSize(record.size);
    const wxTextAttr style(*wxBLACK, wxNullColour, font);
    // A new style is no edit of the text: the save question stays as it was.
    const bool edited = text->IsModified();
    text->SetFont(font);
    text->SetDefaultStyle(style);
    text->SetStyle(0, text->GetLastPosition(), style);
    if (!edited)
        text->DiscardEdits();
}

void TextFrame::LoadFile(const wxString& path)
{
    wxString contents;
    bool wasLatin1 = false, shortened = false;
    if (readtextfile(path, contents, wasLatin1, shortened)) {
        text->ChangeValue(contents);
        latin1 = wasLatin1;
        excerpt = shortened;
        text->SetEditable(!excerpt);
        // The control keeps the text font for new text, and the whole text gets it again.
        ApplyTextFont();
    }
    text->DiscardEdits();
    filePath = path;
    lastTextFilePath = std::string(path.utf8_str());
}

bool TextFrame::SaveText(const wxString& path)
{
    if (excerpt) {
        // Only part of the file is in the window: the copy is made of the whole file.
        if (path == filePath)
            return true;
        std::ifstream in(std::string(filePath.utf8_str()), std::ios::binary);
        if (!in) {
            errormessage("File save failed: %s cannot be read", filePath.utf8_str().data());
            return false;
        }
        // Copied a block at a time through the safe save: a failed copy keeps the target.
        return savefile(
            std::string(path.utf8_str()),
            [&in](std::FILE* out) {
                std::vector<char> block(kCopyBlockBytes);
                while (in) {
                    in.read(block.data(), static_cast<std::streamsize>(block.size()));
                    const std::size_t got = static_cast<std::size_t>(in.gcount());
                    if (got > 0 && std::fwrite(block.data(), 1, got, out) != got)
                        return false;
                }
                return !in.bad();
            },
            "File save failed", "File save failed");
    }
    const std::string bytes = encodetext(text->GetValue(), latin1);
    if (!savefile(std::string(path.utf8_str()), bytes, "File save failed", "File save failed"))
        return false;
    text->DiscardEdits();
    return true;
}

void TextFrame::AskSaveChanges()
{
    if (!text || !text->IsModified())
        return;
    const std::string path(filePath.utf8_str());
    if (showmessage(path, kSaveQuestionCaption, MsgButtons::YesNo) == MsgAnswer::Yes)
        SaveText(filePath);
    // Asked once: the window is closing whatever the answer or the save gave.
    text->DiscardEdits();
}

void TextFrame::OnClose(wxCommandEvent&)
{
    Close(true);
}

void TextFrame::OnSave(wxCommandEvent&)
{
    SaveText(filePath);
}

void TextFrame::OnSaveAs(wxCommandEvent&)
{
    wxFileName current(filePath);
    PathFileDialog dialog(this, "Save a Text File", savefolder(current), current.GetName(),
                          "Text files (*.txt)|*.txt;*.TXT", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    wxFileName chosen(dialog.GetPath());
    if (!chosen.HasExt()) {
        // The default extension; a file of that name is not replaced without asking.
        chosen.SetExt("txt");
        if (chosen.FileExists() &&
            showmessage(std::string(chosen.GetFullPath().utf8_str()) +
                            " already exists. Do you want to replace it?",
                        "", MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
    }
    // The window takes the new name only once the text has been written there.
    if (!SaveText(chosen.GetFullPath()))
        return;
    filePath = chosen.GetFullPath();
    setfiletype(kTypeText, kCreatorOther, filePath.utf8_str());
    SetTitle("Text file [" + chosen.GetFullName() + "]");
}

void TextFrame::OnPrint(wxCommandEvent&)
{
    lastTextFilePath = std::string(filePath.utf8_str());
    // The system print dialog always comes up for text, where the user picks the pages.
    const int32_t kept = AppState.showPrintDialog;
    AppState.showPrintDialog = 1;
    printtextfile(text->GetValue());
    AppState.showPrintDialog = kept;
}

void TextFrame::OnPageSetup(wxCommandEvent&)
{
    pagesetup();
}

void TextFrame::OnPageMargins(wxCommandEvent&)
{
    RunPageMargins(this);
}

void TextFrame::OnCut(wxCommandEvent&)
{
    text->Cut();
}

void TextFrame::OnCopy(wxCommandEvent&)
{
    text->Copy();
}

void TextFrame::OnPaste(wxCommandEvent&)
{
    text->Paste();
}

void TextFrame::OnSelectAll(wxCommandEvent&)
{
    text->SetSelection(0, text->GetLastPosition());
}

void TextFrame::OnUpdateCut(wxUpdateUIEvent& event)
{
    event.Enable(text->CanCut());
}

void TextFrame::OnUpdateCopy(wxUpdateUIEvent& event)
{
    event.Enable(text->CanCopy());
}

void TextFrame::OnUpdatePaste(wxUpdateUIEvent& event)
{
    event.Enable(text->CanPaste());
}

void TextFrame::OnFont(wxCommandEvent&)
{
    // A cancelled chooser leaves the record as it was; the same font is applied again.
    RunFontDialog("Text Font", AppState.textFont, this);
    ApplyTextFont();
}

void TextFrame::OnHelpTopics(wxCommandEvent&)
{
    ShowHelpPage(kHelpPage);
}

void TextFrame::OnAbout(wxCommandEvent&)
{
    ShowAboutBox();
}

void TextFrame::OnUpdateWindowMenu(wxUpdateUIEvent& event)
{
    // The items' commands go up to the window that opened this one (the main window), which
    // also enables them; a text window without one (opened from the command line) has no
    // target for them.
    if (GetParent())
        event.Skip();
    else
        event.Enable(false);
}

void TextFrame::OnCloseWindow(wxCloseEvent&)
{
    // The question comes while the window and its parent are still whole.
    AskSaveChanges();
    Hide();
    Destroy();
}

// THE TEXT WINDOW OF THE CORE SUBSYSTEMS' DIALOGS

void showtextwindow(wxFrame** window, bool* openFlag, WindowRect* geometry, const wxString& path,
                    wxWindow* parent, const wxString& title)
{
    if (*openFlag && *window) {
        if (auto* frame = dynamic_cast<TextFrame*>(*window)) {
            frame->LoadFile(path);
            frame->Raise();
            return;
        }
    }
    *window = new TextFrame(geometry, openFlag, path, parent, -1, title);
    // A listing shown from a modal dialog (the Z-matrix builder's Show) is read, saved and
    // closed while the dialog stays open.
    auto* dialog = wxDynamicCast(parent, wxDialog);
    if (dialog != nullptr && dialog->IsModal())
        freefrommodal(*window);
}
