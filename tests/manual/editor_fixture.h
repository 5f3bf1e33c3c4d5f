// Test helpers of the specification editors: a data set holding every kind of specification
// (read from the force-field fixture), and the lines of a dialog's lists.
#pragma once

#include "app/forcefield.h"
#include "app/linerefusal.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "model/forcefield_records.h"
#include "platform/linereader.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <wx/listbox.h>

#include <fstream>
#include <sstream>
#include <string>

// Reads the force-field fixture with every specification kind into the data set; the manual
// bond force gets nine digits and the manual psi One Only 1, so that shortening a value or
// clearing the flag shows in the written section.
inline void loadeverykind()
{
    std::ifstream in(std::string(KELNARO_TEST_DATA_DIR) + "/forcefield/every_kind.txt",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    fileVersion = kForceFileVersion;
    TempDir dir;
    LineReader reader(dir.write("every_kind.frc", text.str()));
    LineRefusal why;
    while (reader.next())
        if (readforcesection(reader, reader.line().c_str(), why) != 0)
            ADD_FAILURE() << "fixture line " << reader.lineNumber() << " refused";
    ASSERT_GT(ModelData.manBondCount, 0);
    ASSERT_GT(ModelData.manPsiCount, 0);
    manBonds[0].force = 1.23456789;
    manPsis[0].oneOnly = 1;
}

// Line n of a list, "<none>" beyond its end.
inline wxString listline(const DialogDriver& d, int list, int n)
{
    auto* l = d.Control<wxListBox>(list);
    return l && n < static_cast<int>(l->GetCount()) ? l->GetString(n) : wxString("<none>");
}

// The button sizes the program sets at start-up.
inline void standardsizes()
{
    AppState.buttonSize = {60, 20};
    AppState.controlHeight = 20;
    AppState.sizerBorder = 2;
}
