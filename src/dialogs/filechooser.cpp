// File chooser: the toolkit's file dialogs with the program's three "show" filters, the
// sticky show choice, the default names, and the output state kept across the dialog.
#include "dialogs/filechooser.h"
#include "dialogs/pathfiledialog.h"

#include "base/appstate.h"
#include "base/strutil.h"

#include <wx/filedlg.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

int showChoice = kShowWanted;

// Characters of the key the file names are compared with.
constexpr size_t kComparedLength = 4;

// Extensions of the text files the program reads and writes besides the import formats.
const char* const kTextExtensions[] = {"knr", "frc", "knd", "zmt", "frq", "spc", "mot",
                                       "car", "sym", "mkl", "mds", "txt", "dat"};

// Windows repaint while a dialog is up, and repainting changes the current-output state;
// it is put back however the dialog ends.
class OutputStateKeeper {
public:
    OutputStateKeeper()
        : device_(AppState.outputDevice), dpi_(AppState.outputDpi),
          background_(AppState.outputBackground), originX_(AppState.drawOriginX),
          originY_(AppState.drawOriginY), mode_(AppState.outputMode), scale_(AppState.outputScale)
    {
    }
    ~OutputStateKeeper()
    {
        AppState.outputDevice = device_;
        AppState.outputDpi = dpi_;
        AppState.outputBackground = background_;
        AppState.drawOriginX = originX_;
        AppState.drawOriginY = originY_;
        AppState.outputMode = mode_;
        AppState.outputScale = scale_;
    }
    OutputStateKeeper(const OutputStateKeeper&) = delete;
    OutputStateKeeper& operator=(const OutputStateKeeper&) = delete;

private:
    int32_t device_;
    double dpi_;
    int32_t background_;
    double originX_, originY_;
    int32_t mode_;
    double scale_;
};

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One character of a pattern that matches it in either case, or literally.
std::string anycase(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u))
        return std::string("[") + static_cast<char>(std::tolower(u)) +
               static_cast<char>(std::toupper(u)) + "]";
    if (c == '*' || c == '?' || c == '[' || c == ']')
        return std::string("[") + c + "]";
    return std::string(1, c);
}

wxString wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string utf8(const wxString& s)
{
    return std::string(s.utf8_str());
}

} // namespace

int FileShowChoice()
{
    return showChoice;
}

void SetFileShowChoice(int choice)
{
    if (choice >= kShowWanted && choice <= kShowAll)
        showChoice = choice;
}

std::string filterkey(const std::string& extension)
{
    return "." + upper(extension);
}

std::string wantedpatterns(const std::string& key)
{
    const std::string tail =
        key.size() > kComparedLength ? key.substr(key.size() - kComparedLength) : key;
    // Names of three characters or fewer are never shown.
    std::string pattern(kComparedLength - tail.size(), '?');
    pattern += "*";
    for (char c : tail)
        pattern += anycase(c);
    return pattern;
}

std::string textpatterns()
{
    std::set<std::string> extensions(std::begin(kTextExtensions), std::end(kTextExtensions));
    for (const auto& ext : AppState.importExtensions) {
        std::string e = ext[0] == '.' ? ext + 1 : ext;
        if (!e.empty())
            extensions.insert(std::string(e.c_str()));
    }
    std::string patterns;
    for (const auto& e : extensions) {
        std::string lower = e;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!patterns.empty())
            patterns += ";";
        patterns += "*.";
        for (char c : lower)
            patterns += anycase(c);
    }
    return patterns;
}

bool NavChooseOpenFile(const std::string& title, const std::string& extension,
                       const std::string& popupLabel, std::string& path)
{
    // A relative data folder (from an edited SCRPTR) is taken in the program folder.
    if (!AppState.dataDirectory.empty() && AppState.dataDirectory[0] != '/')
        AppState.dataDirectory = startdirpath(AppState.dataDirectory);
    std::error_code failure;
    if (!std::filesystem::is_directory(AppState.dataDirectory, failure)) {
        AppState.dataDirectory = startdirpath("samples");
        AppState.lastDirectory = AppState.dataDirectory;
    }
    const std::string wildcard = popupLabel + "|" + wantedpatterns(filterkey(extension)) +
                                 "|All TEXT files|" + textpatterns() + "|All files|*";
    PathFileDialog dialog(nullptr, wx(title), wx(AppState.dataDirectory), wxString(), wx(wildcard),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    dialog.SetFilterIndex(showChoice);
    const int code = dialog.ShowModal();
    // A pick of the popup holds for later dialogs, whether or not a file was chosen.
    SetFileShowChoice(dialog.GetFilterIndex());
    if (code != wxID_OK)
        return false;
    const wxString chosen = dialog.GetPath();
    if (chosen.empty())
        return false;
    path = utf8(chosen);
    return true;
}

bool NavChooseSaveFile(const std::string& title, const std::string& folder,
                       const std::string& defaultName, std::string& path)
{
    PathFileDialog dialog(nullptr, wx(title), wx(folder), wx(defaultName), "All files|*",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxString chosen = dialog.GetPath();
    if (chosen.empty())
        return false;
    path = utf8(chosen);
    return true;
}

bool ChooseFile(ChooseMode mode, const std::string& title, const std::string& extension,
                const std::string& description, std::string& path)
{
    OutputStateKeeper keep;
    const std::string upperExtension = upper(extension);
    if (mode == ChooseMode::Open)
        return NavChooseOpenFile(title, extension, description + " (*." + extension + ")",
                                 path);
    const std::string filter = description + " (*." + extension + ")|*." + extension + ";*." +
                               upperExtension;
    PathFileDialog dialog(nullptr, wx(title), wx(AppState.lastDirectory), wx("untitled." + extension),
                      wx(filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxString chosen = dialog.GetPath();
    if (chosen.empty())
        return false;
    path = utf8(chosen);
    return true;
}
