// The program-wide strings and tables fixed at start-up, before the saved settings.
#pragma once

// Program strings, cursors, raster limits, window defaults, rotations, panel colour, the
// import-format list; then the start-up defaults and the saved settings.
void InitProgramDefaults();

// The import-format list of the start-up window and the import chooser: label of each
// position and the import code it stands for.
struct ImportChoiceRow {
    const char* label;
    int code;
};
extern const ImportChoiceRow kImportChoiceList[];
