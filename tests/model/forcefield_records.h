// Test helpers: building force-field specification records in the global arrays, and a guard
// that starts a test with the force field, the tables and the calculation arrays empty.
#pragma once

#include "app/forcefield.h"
#include "base/modeldata.h"
#include "base/teardown.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

// Empties the data set's force field and calculation arrays for a test and puts the data set
// (through the program's snapshot) and the file version back after it.
class ForceFieldGuard {
public:
    ForceFieldGuard()
    {
        freefcons();
        freecalcarrays();
        beginforcesectionread();
    }
    ~ForceFieldGuard()
    {
        freefcons();
        freecalcarrays(); // the snapshot leaves a run's results where they are
        fileVersion = version_;
    }
    ForceFieldGuard(const ForceFieldGuard&) = delete;
    ForceFieldGuard& operator=(const ForceFieldGuard&) = delete;

private:
    ScopedDataSet keep_;
    double version_ = fileVersion;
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
