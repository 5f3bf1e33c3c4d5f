// Test helpers: building force-field specification records in the global arrays, and a guard
// that leaves the force field, the tables and the calculation arrays empty around a test.
#pragma once

#include "app/forcefield.h"
#include "base/modeldata.h"
#include "base/teardown.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

// Empties the data set's force field and calculation arrays before and after a test and
// restores the force-field settings and the file version.
class ForceFieldGuard {
public:
    ForceFieldGuard()
        : fPrimeMode_(ModelData.ubFPrimeMode), printDerived_(ModelData.ubPrintDerived),
          flag3_(ModelData.forceFlag3), units_(ModelData.angleForceUnits), version_(fileVersion)
    {
        freefcons();
        freecalcarrays();
        beginforcesectionread();
    }
    ~ForceFieldGuard()
    {
        freefcons();
        freecalcarrays();
        ModelData.ubFPrimeMode = fPrimeMode_;
        ModelData.ubPrintDerived = printDerived_;
        ModelData.forceFlag3 = flag3_;
        ModelData.angleForceUnits = units_;
        fileVersion = version_;
    }
    ForceFieldGuard(const ForceFieldGuard&) = delete;
    ForceFieldGuard& operator=(const ForceFieldGuard&) = delete;

private:
    int32_t fPrimeMode_, printDerived_, flag3_, units_;
    double version_;
};

// Appends a zeroed record to a record array and returns it.
template <class T>
T& addrecord(T*& array, int32_t& count, int32_t& capacity)
{
    if (count >= capacity && !growrecords(array, capacity, 0))
        ADD_FAILURE() << "growth failed";
    return array[count++];
}

// Gives a record an item list holding the tuples (each of the tuple's width).
template <class Tuple>
void setitems(Tuple*& list, int32_t& count, int32_t& capacity,
              std::initializer_list<std::initializer_list<int32_t>> tuples)
{
    if (!growrecords(list, capacity, static_cast<int32_t>(tuples.size())))
        ADD_FAILURE() << "item growth failed";
    count = 0;
    for (const auto& t : tuples) {
        int32_t* v = tuplevalues(list[count++]);
        int i = 0;
        for (int32_t x : t)
            v[i++] = x;
    }
}

// The force-field section as text.
inline std::string writtensection()
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    writeforcesection(f);
    std::fclose(f);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}
