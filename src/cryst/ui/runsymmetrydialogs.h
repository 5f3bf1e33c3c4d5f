// The symmetry set-up: the dialog of the current symmetry option, or the option chooser, in a
// loop until an option is settled.
#pragma once

class wxWindow;

// The option whose dialog the set-up loop opens next: set from ModelData.symOption on entry,
// by the dialogs to their own code on OK, and to 0 by their "Change Option" buttons.
extern int jsymop;

// Runs the set-up loop; callers read the outcome from ModelData.
void RunSymmetryDialogs(wxWindow* parent);
