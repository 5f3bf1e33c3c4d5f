// The Window menu that the main window and the text windows share.
#pragma once

class wxMenu;

// Command ids of the Window menu items; the main window handles them.
constexpr int kWindowControlId = 18895;      // "&Control Window..."
constexpr int kWindowOutputId = 18890;       // "&Output Window..."
constexpr int kWindowAtomsPlotId = 18893;    // "&Atoms Plot Window..."
constexpr int kWindowSpectrumPlotId = 18891; // "&Spectrum Plot Window..."
constexpr int kWindowBondsId = 18892;        // "&Bonds & Angles Window..."
constexpr int kWindowInteractionsId = 18894; // "&Interactions Window..."
constexpr int kWindowFirstId = 18890;        // the ids above lie in this range
constexpr int kWindowLastId = 18895;

// Appends the six window items, in menu order, with empty help strings.
void BuildWindowMenu(wxMenu* menu);
