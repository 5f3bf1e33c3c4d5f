// The one entry point of a calculation: output files, input listing, atom generation, the
// type-number checks, coordinate location and the hand-over to a solution routine.
#pragma once

#include <string>

// Runs a calculation on the current data set. listingPath receives the path of the listing
// written (empty when none was opened). True when the run went through to its end; false when
// it stopped early (a refusal, a file that could not be opened or written, an atom-generation
// failure, an abort, or a failed location or solution), after the messages saying why.
// A halt by the user ends the listing with the line "*** Calculation halted by the user";
// AppState.resultsPresent is set only when the final pass was listed and nobody halted it.
bool runcalculation(std::string& listingPath);

// The frequency list of a solution pass (the solution steps' listfrequencies); a run whose
// final pass was listed counts as complete.
void listresults();

// True when the data set has input atoms; otherwise false after the message that says so.
bool haveinputatoms();
