// Selection of a list or choice item clamped to the items there are.
#include "mainwin/selectionclamped.h"

#include <wx/ctrlsub.h>

void SetSelectionClamped(wxControlWithItems* control, int n)
{
    if (!control)
        return;
    const int count = static_cast<int>(control->GetCount());
    if (n >= count)
        n = count - 1;
    if (n < 0)
        n = 0;
    if (count > 0)
        control->SetSelection(n);
}
