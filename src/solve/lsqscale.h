// Least squares for one scale factor of a Cartesian force matrix read from a file: a ratio
// correction from the mean observed/calculated frequency ratio, then steps of one percent up
// and down while the average squared frequency deviation improves.
#pragma once

// The run of the calculation driver. True when the run and its listing are complete; false
// when cancelled, stopped (no matched frequency, a deviation that is not finite, the trial
// cap) or the scratch store, the force file or the first pass failed.
bool lsqscalefactor();
