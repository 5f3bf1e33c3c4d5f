// The "Observed Wavenumbers" editor: one species and isotope configuration at a time as a grid
// of calculated wavenumber, observed wavenumber and least-squares flag, with row moves,
// insertions and deletions, flag setting, and reading and writing of .frq files. Cancel puts
// every observed list back as it was at opening.
#pragma once

#include "dialogs/validialog.h"
#include "model/obsfreq.h"

#include <vector>

class wxGrid;
class wxGridEvent;
class wxSpinEvent;

constexpr int kFobsHeaderId = 9007;
constexpr int kFobsGridId = 8970;
constexpr int kFobsPageDownId = 8999;
constexpr int kFobsPageUpId = 9000;
constexpr int kFobsIsoSpinId = 8911;
constexpr int kFobsLastSpeciesId = 8152;
constexpr int kFobsNextSpeciesId = 8153;
constexpr int kFobsUpId = 8242;
constexpr int kFobsDownId = 8971;
constexpr int kFobsBeforeId = 8972;
constexpr int kFobsAfterId = 8973;
constexpr int kFobsDeleteId = 8165;
constexpr int kFobsDeleteAllId = 8139;
constexpr int kFobsAllId = 8907;
constexpr int kFobsNoneId = 8906;
constexpr int kFobsFileId = 8712;
constexpr int kFobsBrowseId = 8711;
constexpr int kFobsReadId = 8714;
constexpr int kFobsScopeId = 8220;
constexpr int kFobsWriteId = 8713;

class Cfobs2 : public Validialog {
public:
    ~Cfobs2() override;

    // Shows species firstSpecies (0-based). True after OK; false after Cancel (every observed
    // list, the observed count and the isotope configuration put back), when no species are
    // known, or when the window cannot be made.
    bool Run(int firstSpecies, wxWindow* parent);

    void LoadSpecies();
    void ReloadSpecies();
    void FillGrid();
    // Takes the grid back into the work rows; false when some Observed cell was no number.
    bool ReadGrid();
    bool StoreSpecies();
    void InsertRow(bool after);
    // The remembered row, or -1 after "No row selected".
    int CheckSelection();
    void ReadFrqFile(const std::string& path);

    void OnOk(wxCommandEvent& event);
    void OnPageDown(wxCommandEvent& event);
    void OnPageUp(wxCommandEvent& event);
    void OnIsoConfig(wxSpinEvent& event);
    void OnLastSpecies(wxCommandEvent& event);
    void OnNextSpecies(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnInsertBefore(wxCommandEvent& event);
    void OnInsertAfter(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnDeleteAll(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnSelectNone(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnRead(wxCommandEvent& event);
    void OnWriteFile(wxCommandEvent& event);
    void OnLabelClick(wxGridEvent& event);
    void OnSelectCell(wxGridEvent& event);

    int32_t speciesIndex = 0;
    int32_t selectedRow = -1;
    wxString fileName;
    int32_t readScope = 0;
    int32_t isoSpin = 1;
    ObsRows work;
    wxGrid* grid = nullptr;

private:
    void BuildLayout();
    void ChangeSpecies(int step);
    void Refill();
    void Page(int direction);
    void SetEveryFlag(int32_t flag, const char* question);

    std::vector<wxString> shownObserved; // the Observed cells' texts as filled
    bool filling = false;                // the dialog itself moves the grid's cursor
    ObsListsCopy opening;

    wxDECLARE_EVENT_TABLE();
};

// Input > Observed: the editor from the first species.
bool runobserved(wxWindow* parent);
