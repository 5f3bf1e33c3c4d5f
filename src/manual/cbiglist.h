// The Overall Forces List: every force constant of the data set, ten to a page, with its
// value and its least-squares box (ticked: refined), paging, and Set All / Clear All.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>
#include <vector>

constexpr int kBiglistLines = 10;
constexpr int kBiglistHeadingId = 9007;
constexpr int kBiglistLast10Id = 8152;
constexpr int kBiglistNext10Id = 8153;
constexpr int kBiglistSetAllId = 8907;
constexpr int kBiglistClearAllId = 8906;
extern const int kBiglistLabelIds[kBiglistLines];
extern const int kBiglistValueIds[kBiglistLines];
extern const int kBiglistCheckIds[kBiglistLines];

class Cbiglist : public Validialog {
public:
    ~Cbiglist() override;

    // True after OK. Any other end puts every value and flag back as they were at opening,
    // pages stored while paging and Set All or Clear All included.
    bool Run(wxWindow* parent);

    // Rebuilds the force-constant table and loads the page from row firstShown on.
    void LoadPage();
    // Loads the page, shows it in the controls and sets the heading and line labels.
    void ShowPage();
    // Reads the controls into the edit copies and writes the page into the model.
    void StorePage();
    // 1 store the page, 2 discard it, 0 stay on it.
    int AskSaveChanges();

    void OnLast10(wxCommandEvent& event);
    void OnNext10(wxCommandEvent& event);
    void OnSetAll(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);

    int firstShown = 0; // 0-based row shown on the first line

private:
    struct Line {
        char text[72] = {}; // "%3d " of any row number, then 58 characters of its label
        double value = 0.0;
        bool checked = false;
    };
    void BuildLayout();
    void ReadControls();
    void Page(int step);
    void SetEveryFlag(int32_t flag, const char* question);
    void KeepOpeningValues();
    void RestoreOpeningValues();

    Line loaded[kBiglistLines];
    bool editChecked[kBiglistLines] = {};
    double editValue[kBiglistLines] = {};
    wxString shownText[kBiglistLines]; // the value fields' texts as loaded

    // Values and flags at opening, for Cancel.
    std::vector<double> openValues; // fcons values
    std::vector<int32_t> openFlags; // fconInfo flags, every row
    std::vector<double> openAutoForce, openManForce;
    std::vector<int32_t> openAutoFlags, openManFlags;

    wxDECLARE_EVENT_TABLE();
};

// The "Force List..." dialog slot: runs the Overall Forces List.
bool runforcelist(wxWindow* parent);
