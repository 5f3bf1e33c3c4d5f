// The import layer's service table: what the GUI-free structure readers ask of the windows.
// One table, filled once at start-up by installservices (src/mainwin/services.cpp); the core
// test programs leave it empty or swap an entry for one test through ScopedService
// (tests/support/services.h). The file itself is chosen through platformServices.chooseFile.
#pragma once

struct ImportAtom;

// The "Import File" options dialog: true on OK.
using ImportOptionsHook = bool (*)();
// The data-set chooser over the stored names: the 1-based data set, 0 on Cancel.
using DataSetChooserHook = int (*)();

struct ImportServices {
    // The options dialog every reader runs before it asks for its file (askimportoptions).
    // Installed by the windows; null counts as Cancel.
    ImportOptionsHook askOptions = nullptr;
    // The chooser of a multi-data-set file (choosedataset). Installed by the windows (the
    // data-set list under the start-up window); null counts as Cancel.
    DataSetChooserHook chooseDataSet = nullptr;
    // Sees every record addimportatom (importrecords.h) takes, with the fields the data set
    // does not keep (occupancy, displacements). Only tests install it; null: none.
    void (*atomRead)(const ImportAtom& atom) = nullptr;
};
extern ImportServices importServices;
