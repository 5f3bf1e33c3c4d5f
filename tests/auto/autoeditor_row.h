// One automatic specification editor as the editor tests drive it: how it opens, its title and
// help page, where its count is kept and how a fresh specification looks.
#pragma once

#include "base/modeldata.h"
#include "mainwin/lifecycle.h"

#include <wx/gdicmn.h>

#include <cstdint>

struct AutoEditor {
    const char* name;
    DialogRunner run;
    const char* title;
    const char* help;
    int32_t* count;
    int firstItemField;    // the first field of a group item
    const char* noun;      // in the question of Delete
    const char* freshLine; // with nothing else in the data set
    const char* freshItem;
    const char* emptyTitle;
    wxSize picture{0, 0}; // 0 x 0: none
};
