// The program's own settings that outlive a run (data folder, output and printing, window
// geometry, text fonts, import extensions, SHELX keywords, display options): the SCRPTR
// text file in the program folder and the "scrptr" preference group.
#pragma once

// Writes the SCRPTR file in the program folder from the current values.
void writescrptr();

// Reads the SCRPTR file in the program folder into the current values; a record that
// cannot be read stops the reading with a message naming its tag word.
void readscrptr();

// Writes the "scrptr" preference group; false (after a message) when an entry could not be
// written.
bool savescrptrconfig();

// Reads the "scrptr" preference group; false when the group is missing, else true.
bool loadscrptrconfig();
