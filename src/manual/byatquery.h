// The questions that put picked atoms under a manual force constant: add the pair, triplet or
// quadruplet as a new atom group to an existing manual specification of its kind, or make a
// new specification for it, then open that kind's manual editor.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

// The presets of the next query of any kind, kept for the program run: 1 = make new (at
// start), 0 = add to the specification queryLastGroup (1-based, clamped to the count).
extern int32_t queryLastChoice;
extern int32_t queryLastGroup;

enum class ByatKind { Bond, Angle, Tau, Psi };

// One query: the atoms (1-based generated-atom numbers) in the order the generated-atom dialog
// passes them and the value shown (Angstrom or degrees). Run returns true when the atoms were
// added (whatever the manual editor then returns); after the editor the force-constant table
// is rebuilt and the data set marked modified.
class ByatQuery : public Validialog {
public:
    explicit ByatQuery(ByatKind kind);
    ~ByatQuery() override;

protected:
    bool RunQuery(wxWindow* parent, const int32_t* atoms, double value);

private:
    void BuildLayout();
    bool AddToExisting();
    bool MakeNew();

    ByatKind kind;
    int32_t atoms[4]{};
    int32_t choice = 1;
    int32_t groupNumber = 1;
};

class CBonds_byat_query : public ByatQuery {
public:
    CBonds_byat_query() : ByatQuery(ByatKind::Bond) {}
    ~CBonds_byat_query() override;
    bool Run(wxWindow* parent, int32_t atom1, int32_t atom2, double distance);
};

class CAngle_byat_query : public ByatQuery {
public:
    CAngle_byat_query() : ByatQuery(ByatKind::Angle) {}
    ~CAngle_byat_query() override;
    bool Run(wxWindow* parent, int32_t atom1, int32_t atom2, int32_t atom3, double angle);
};

class CTau_byat_query : public ByatQuery {
public:
    CTau_byat_query() : ByatQuery(ByatKind::Tau) {}
    ~CTau_byat_query() override;
    bool Run(wxWindow* parent, int32_t atom1, int32_t atom2, int32_t atom3, int32_t atom4,
             double tau);
};

class CPsi_byat_query : public ByatQuery {
public:
    CPsi_byat_query() : ByatQuery(ByatKind::Psi) {}
    ~CPsi_byat_query() override;
    bool Run(wxWindow* parent, int32_t atom1, int32_t atom2, int32_t atom3, int32_t atom4,
             double psi);
};
