// The force file (extension "frc"): a VERS line and the force-field section, nothing else.
// Saves the current force field apart from the data set and loads one in place of the
// current force field or behind it.
#pragma once

#include <string>

// Forces menu "Write Force File...": asks for a file and saves the force field into it.
void writeforcefile();
// Forces menu "Read Force File...": asks for a file, asks "Delete old forces?" and reads it.
// The caller marks the data set changed.
void readforcefile();

// The two routines without the chooser: write to / read from a given path.
// Return false when nothing was written or read (a message was shown, or Cancel).
bool writeforcefileto(const std::string& path);
bool readforcefilefrom(const std::string& path);
