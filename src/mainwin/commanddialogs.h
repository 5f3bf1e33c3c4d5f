// The dialogs of the main window's Input, Forces and Settings commands that are not part of
// the New sequence (those are in dataSetDialogs): each a slot the dialog's own part fills.
// A slot left empty is reported as not available and the command changes nothing.
#pragma once

#include "mainwin/lifecycle.h"

struct CommandDialogs {
    DialogRunner rotations;
    DialogRunner isotopes;
    DialogRunner species;
    DialogRunner observed; // the observed frequencies from species index 0
    DialogRunner manBonds;
    DialogRunner manAngles;
    DialogRunner manTau;
    DialogRunner manPsi;
    DialogRunner cartesianForces; // "Use Cartesian Forces"
    DialogRunner mode;
    DialogRunner basic;
    DialogRunner listing;
    DialogRunner atomPlot;
    DialogRunner spectraParams;
    DialogRunner nrvsParams;
    DialogRunner readObserved; // observed spectra
    DialogRunner forceList;    // the Overall Forces List
};
extern CommandDialogs commandDialogs;

// The command ids of the main window's command table (menu items and control-window
// buttons), count stored in *count.
const int* maincommandids(int* count);
