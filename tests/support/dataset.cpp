// Releasing the data set a test built, and keeping the data set around a test.
#include "support/dataset.h"

#include "base/clearing.h"
#include "base/modeldata.h"

#include <gtest/gtest.h>

#include <cstdlib>

void freetestdataset()
{
    cleardataset();
    std::free(atomTypes);
    atomTypes = nullptr;
    ModelData.atomTypeCount = 0;
    ModelData.atomTypeCapacity = 0;
}

ScopedDataSet::ScopedDataSet()
{
    EXPECT_TRUE(kept_.Take()) << "no copy of the data set could be kept";
}
