// Infrared and Raman activity of the species of the data set's point group: the selection
// rules of the 32 crystallographic point groups, or the tables of a Cartesian symmetry file.
#pragma once

#include <cstddef>
#include <string>

// The infrared and Raman components ("x, y"; "xx+yy, zz") of species (from 1) in the point
// group of the data set. The buffer form needs kActivityTextSize bytes for each text.
constexpr size_t kActivityTextSize = 80;
void activitylists(std::string& irText, std::string& ramanText, int species);
void activitylists(char* irText, char* ramanText, int species);
