// The Urey-Bradley data dialog: the f' model, the print setting, the polyhedron and
// ligand-ligand bond lists with Add, Revise and Delete through their editors, and the bonds
// derived from the angle specifications. Cancel puts both lists back as they were.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

class wxListBox;

constexpr int kUbFPrimeRadioId = 8206;
constexpr int kUbPrintDerivedId = 8942;
constexpr int kUbPolyhedronListId = 8140;
constexpr int kUbBondListId = 8943;
constexpr int kUbRevisePolyhedronId = 8489;
constexpr int kUbAddPolyhedronId = 8142;
constexpr int kUbDeletePolyhedronId = 8165;
constexpr int kUbDeriveId = 8997;
constexpr int kUbReviseBondId = 8944;
constexpr int kUbAddBondId = 8945;
constexpr int kUbDeleteBondId = 8168;

class Cub : public Validialog {
public:
    ~Cub() override;

    // True after OK, which also stores the f' model and the print setting. Any other end
    // puts both arrays, their counts and the remembered selections back.
    bool Run(wxWindow* parent);

    void FillLists();
    void OnAddPolyhedron(wxCommandEvent& event);
    void OnAddBond(wxCommandEvent& event);
    void OnRevisePolyhedron(wxCommandEvent& event);
    void OnReviseBond(wxCommandEvent& event);
    void OnDeletePolyhedron(wxCommandEvent& event);
    void OnDeleteBond(wxCommandEvent& event);
    void OnPolyhedronDClick(wxCommandEvent& event);
    void OnBondDClick(wxCommandEvent& event);
    void OnDeriveFromAngles(wxCommandEvent& event);

private:
    void BuildLayout();
    void Redisplay();

    wxListBox* bondList = nullptr;
    wxListBox* polyhedronList = nullptr;
    int32_t fPrimeMode = 0;
    bool printDerived = false;

    wxDECLARE_EVENT_TABLE();
};

// Runs the dialog over parent; true after OK.
bool runureybradley(wxWindow* parent);
