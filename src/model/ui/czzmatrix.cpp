// Add and Replace of the molecule builder: the converted atoms go behind or in place of the
// input atoms, and the cell becomes that of a molecule. A refused conversion or an array that
// cannot grow leaves the input atoms as they were and the builder open.
#include "model/ui/czzmatrix.h"

#include "base/modeldata.h"
#include "model/zmatrix.h"
#include "platform/msgservice.h"

wxBEGIN_EVENT_TABLE(Czzmatrix, Czmatrix)
wxEND_EVENT_TABLE()

Czzmatrix::~Czzmatrix() = default;

void Czzmatrix::TakeAtoms(bool replace, const char* question)
{
    if (ModelData.inputAtomCount > 0 &&
        showmessage(question, "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    StoreFields();
    if (zmatatomstoinput(replace))
        EndModal(kOkId);
}

void Czzmatrix::OnAddAtoms(wxCommandEvent&)
{
    TakeAtoms(false, "Add the generated atoms to the input atom list?");
}

void Czzmatrix::OnReplaceAtoms(wxCommandEvent&)
{
    TakeAtoms(true, "Replace the current input atoms with the new atoms?");
}
