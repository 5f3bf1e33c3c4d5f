// The "Species Data" dialog: the symmetry species of the point or factor group, one row each
// with name, modes, infrared and Raman components, whether the calculation includes it, and a
// radio button choosing the species that "Observed" opens the observed-wavenumber editor on.
#pragma once

#include "dialogs/validialog.h"
#include "model/obsfreq.h"

constexpr int kSpeciesGroupLineId = 9057;
constexpr int kSpeciesObservedId = 8709;
constexpr int kSpeciesRows = 14;
constexpr int kSpeciesFirstRadioId = 8089; // row k (from 1): 8089 + k - 1

// The control ids of one species row.
struct SpeciesRowIds {
    int check, name, modes, ir, raman, radio;
};
extern const SpeciesRowIds kSpeciesRowIds[kSpeciesRows];

// The modes text of a species row: the mode count, and " (d)" for a degeneracy d above 1. A
// species whose real representation is two-dimensional while its degeneracy differs (a pair of
// complex-conjugate species counted as one) shows half its modes with " (2)"; a dimension of 0
// (not known before a calculation) counts as matching.
wxString speciesmodestext(int32_t modeCount, int32_t degeneracy, int32_t representationDim);

class Cspecies : public Validialog {
public:
    ~Cspecies() override;

    // True after OK, with SpeciesRecord.excluded of the 14 rows written; false after Cancel,
    // which also puts back what an observed-wavenumber editor opened from here stored.
    bool Run(wxWindow* parent);
    void BuildLayout();
    void FillRows();
    void FillRow(int species, const SpeciesRowIds& ids);

    void OnSelectSpecies(wxCommandEvent& event);
    void OnObserved(wxCommandEvent& event);

    bool calcFlags[kSpeciesRows] = {};
    int selectedSpecies = 0; // 0-based

private:
    ObsListsCopy opening;

    wxDECLARE_EVENT_TABLE();
};

// Input > Species.
bool runspecies(wxWindow* parent);
