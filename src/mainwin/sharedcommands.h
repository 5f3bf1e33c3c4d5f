// Commands the start-up window and the main window share: the Settings menu, Import with a
// format, the About box and page margins.
#pragma once

class wxWindow;

// The Settings menu of the start-up window, in order from its first item's id.
struct SettingsItem {
    const char* label;
    const char* dialogName; // for the message while the dialog is not available
};
extern const SettingsItem kStartupSettingsItems[];
extern const int kSettingsItemCount;

// The settings dialog n of the Settings menu (0 Basic Parameters, 1 Listing, 2 Atom Plot
// Parameters, 3 Spectra Parameters); any other n is reported as out of range.
void SettingsMenuCommand(int n);
// Imports a structure with an import code.
void ImportWithFormat(int importCode);
// The About box: version title and the maker's line, caption "About KELNARO".
void ShowAboutBox();
// True when the recent-file list has an entry (its submenu is disabled otherwise: GTK shows an
// empty submenu as a tall blank box).
bool hasrecentfiles();
// The "Print Page Margins" dialog over the window.
void RunPageMargins(wxWindow* parent);
