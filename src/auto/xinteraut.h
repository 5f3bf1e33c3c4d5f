// The automatic interaction editor: interaction force constants between two primary
// coordinates, each with its items (the two primary force-constant numbers and the types of
// the common atoms), a reference list of the primary forces, every edit written at once and
// the whole array put back on Cancel.
#pragma once

#include "auto/speceditor.h"
#include "base/modeldata.h"

#include <vector>

class Xinteraut : public SpecEditorFrame {
public:
    Xinteraut();
    ~Xinteraut() override;

protected:
    // The box of primary forces (automatic bonds, then angles) for reference.
    void AddBeside(wxSizer* band) override;
};

// The four values an item shows and edits, Pr1, Pr2, Cm1, Cm2; the leading reserved field is
// carried along untouched.
inline int32_t* tuplevalues(InteractionItem& item)
{
    return &item.prim1;
}

// The reference lines of the primary forces: "Bonds", one line per automatic bond, "Angles",
// one line per automatic angle, numbered as in the force-constant table.
std::vector<wxString> primaryforcelines();

// The Forces "Interactions - Automatic" slot and New's step.
bool runautointeractions(wxWindow* parent);
