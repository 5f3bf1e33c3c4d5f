// The user's default display and calculation parameters of a data set (plot options,
// colours, fonts, line widths, least-squares steps, NRVS and mean-square parameters): the
// DEFAULTS text file in the program folder and the "defaults" preference group.
#pragma once

// Writes the DEFAULTS file in the program folder from the current values.
void writedefaults();

// Reads the DEFAULTS file in the program folder into the current values; a record that
// cannot be read stops the reading with a message naming its tag word, and the file is
// left as it is.
void readdefaults();

// Writes the "defaults" preference group; false (after a message) when an entry could not
// be written.
bool savedefaultsconfig();

// Reads the "defaults" preference group; false when the group is missing, else true.
bool loaddefaultsconfig();
