// Infrared and Raman activity of the species of the data set's point group: the selection
// rules of the 32 crystallographic point groups, or the tables of a Cartesian symmetry file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One activity entry: the species (from 1, in the group's species order) and the component
// code (infrared 1 x, 2 y, 3 z; Raman 1 xx, 2 yy, 3 zz, 4 xy, 5 xz, 6 yz, 7 xx+yy, 8 xx-yy,
// 9 xx+yy+zz, 10 2zz-xx-yy).
struct Activity {
    int32_t species;
    int32_t component;
};

// Component names by code: entry code - 1.
extern const char* const irComponentNames[3];
extern const char* const ramanComponentNames[10];

// The three infrared and six Raman entries of crystallographic point group 1..32; null for any
// other number.
const Activity* irSpeciesTable(int group);
const Activity* ramanSpeciesTable(int group);

// The entries of the data set's group: its row above, or the tables of a Cartesian symmetry
// file (ModelData.symOption 3). False, entries zero, for a group without entries.
bool activityentries(Activity ir[3], Activity raman[6]);

// The infrared and Raman components ("x, y"; "xx+yy, zz") of species (from 1) in the point
// group of the data set. The buffer form needs kActivityTextSize bytes for each text.
constexpr size_t kActivityTextSize = 80;
void activitylists(std::string& irText, std::string& ramanText, int species);
void activitylists(char* irText, char* ramanText, int species);
