// The data set around a test: its release, and the whole data set kept while a test runs.
#pragma once

#include "base/snapshot.h"

// Releases the data set a test built, including the atom-type array that clearing keeps.
void freetestdataset();

// The whole data set (blocks, record arrays, file name) as it was when the test began, put
// back when the test ends by the program's own snapshot; what the test allocated is freed.
class ScopedDataSet {
public:
    ScopedDataSet();
    ScopedDataSet(const ScopedDataSet&) = delete;
    ScopedDataSet& operator=(const ScopedDataSet&) = delete;

private:
    DataSetSnapshot kept_; // restores itself when it goes
};
