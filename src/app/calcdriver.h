// The one entry point of a calculation: output files, input listing, atom generation, the
// type-number checks, coordinate location and the hand-over to a solution routine.
#pragma once

#include <string>

// Runs a calculation on the current data set. True when the run went through to its end; false
// when it stopped early (a refusal, a file that could not be opened or written, an
// atom-generation failure, an abort, or a failed location or solution), after the messages
// saying why. Only a run that went through replaces the displacement, spectrum and modes files
// of the last one; any other leaves them as they were. The listing, the run's report, replaces
// the last one whenever it was opened; a halted run's ends with the line "*** Calculation
// halted by the user". listingPath receives the path of the listing written, empty when none
// was. AppState.resultsPresent is set only when the final pass was listed and nobody halted it.
bool runcalculation(std::string& listingPath);

// The frequency list of a solution pass (the solution steps' listfrequencies); a run whose
// final pass was listed counts as complete.
void listresults();

// True when the data set has input atoms; otherwise false after the message that says so.
bool haveinputatoms();
