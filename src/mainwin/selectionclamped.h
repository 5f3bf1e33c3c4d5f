// Selecting an item of a list or choice within its bounds.
#pragma once

class wxControlWithItems;

// Selects item n, moved into 0 .. count - 1; an empty control is left alone.
void SetSelectionClamped(wxControlWithItems* control, int n);
