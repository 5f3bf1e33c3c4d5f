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

// Specification records of a test force field, appended with the given items and constant
// (d0 1.5 for bonds); each returns its record for further settings.
inline AutoBondSpec& addautobond(int32_t t1, int32_t t2, double dMax, double k)
{
    ModelDataBlock& m = ModelData;
    AutoBondSpec& s = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
    setitems(s.pairs, s.count, s.capacity, {{t1, t2}});
    s.dMax = dMax, s.force = k, s.d0 = 1.5;
    return s;
}
inline AutoAngleSpec& addautoangle(int32_t centre, int32_t l1, int32_t l2, double dMax, double k)
{
    ModelDataBlock& m = ModelData;
    AutoAngleSpec& s = addrecord(autoAngles, m.autoAngleCount, m.autoAngleCapacity);
    setitems(s.triples, s.count, s.capacity, {{centre, l1, l2}});
    s.dMax1 = s.dMax2 = dMax, s.force = k;
    return s;
}
inline ManBondSpec& addmanbonds(std::initializer_list<std::initializer_list<int32_t>> pairs,
                                double k)
{
    ModelDataBlock& m = ModelData;
    ManBondSpec& s = addrecord(manBonds, m.manBondCount, m.manBondCapacity);
    setitems(s.pairs, s.count, s.capacity, pairs);
    s.force = k, s.d0 = 1.5;
    return s;
}
inline ManAngleSpec& addmanangles(std::initializer_list<std::initializer_list<int32_t>> triples,
                                  double k)
{
    ModelDataBlock& m = ModelData;
    ManAngleSpec& s = addrecord(manAngles, m.manAngleCount, m.manAngleCapacity);
    setitems(s.triples, s.count, s.capacity, triples);
    s.force = k;
    return s;
}
inline ManTauSpec& addmantaus(std::initializer_list<std::initializer_list<int32_t>> quads, double k)
{
    ModelDataBlock& m = ModelData;
    ManTauSpec& s = addrecord(manTaus, m.manTauCount, m.manTauCapacity);
    setitems(s.quads, s.count, s.capacity, quads);
    s.force = k;
    return s;
}
inline ManPsiSpec& addmanpsis(std::initializer_list<std::initializer_list<int32_t>> quads, double k)
{
    ModelDataBlock& m = ModelData;
    ManPsiSpec& s = addrecord(manPsis, m.manPsiCount, m.manPsiCapacity);
    setitems(s.quads, s.count, s.capacity, quads);
    s.force = k;
    return s;
}
// A manual interaction of one pair of located coordinates a and b.
inline ManInteractionSpec& addmaninteraction(int32_t a, int32_t b, double k)
{
    ModelDataBlock& m = ModelData;
    ManInteractionSpec& s =
        addrecord(manInteractions, m.manInteractionCount, m.manInteractionCapacity);
    s.pairs[0][0] = a;
    s.pairs[0][1] = b;
    s.count = 1;
    s.force = k;
    return s;
}
