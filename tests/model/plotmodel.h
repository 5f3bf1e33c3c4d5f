// A hand-made structure for the atoms plot tests: generated atoms in the view frame, their
// atom types, located bonds, bond specifications and mode vectors laid out as a calculation
// leaves them, with the plot settings at their start-up values.
#pragma once

#include "base/appstate.h"
#include "base/modeldata.h"
#include "plotsettings.h"
#include "support/dataset.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

struct PlotAtom {
    double x, y, z;    // view frame, Angstrom (x towards the viewer)
    int32_t typeIndex; // 1-based into atomTypes
    const char* label;
};

struct PlotType {
    int red, green, blue, shade;
};

class PlotModelTest : public testing::Test {
protected:
    ScopedDataSet kept;
    ScopedAppState keptState;

    PlotModelTest()
    {
        ModelDataBlock& m = ModelData;
        plotsettings();
        freerecords(genat);
        freerecords(totco);
        freerecords(atomVectors);
        freerecords(autoBonds);
        freerecords(manBonds);
        m.genatCapacity = m.totcoCapacity = m.totcoCount = 0;
        m.autoBondCapacity = m.manBondCapacity = 0;
    }

    void types(const std::vector<PlotType>& list)
    {
        freerecords(atomTypes);
        ModelData.atomTypeCapacity = 0;
        ASSERT_TRUE(
            growrecords(atomTypes, ModelData.atomTypeCapacity, static_cast<int32_t>(list.size())));
        for (size_t i = 0; i < list.size(); ++i) {
            AtomType& t = atomTypes[i];
            t.red = list[i].red;
            t.green = list[i].green;
            t.blue = list[i].blue;
            t.shade = list[i].shade;
            t.type = static_cast<int32_t>(i + 1);
        }
        ModelData.atomTypeCount = static_cast<int32_t>(list.size());
    }

    // The atoms, the first `primary` of them primary (all when negative).
    void atoms(const std::vector<PlotAtom>& list, int primary = -1)
    {
        const int32_t n = static_cast<int32_t>(list.size());
        ModelData.genatCapacity = 0;
        ASSERT_TRUE(growrecords(genat, ModelData.genatCapacity, n));
        for (int32_t i = 0; i < n; ++i) {
            GeneratedAtom& a = genat[i];
            a.pos[0] = list[i].x;
            a.pos[1] = list[i].y;
            a.pos[2] = list[i].z;
            a.typeIndex = list[i].typeIndex;
            std::strncpy(a.label, list[i].label, sizeof a.label - 1);
        }
        ModelData.totalAtomCount = n;
        ModelData.primaryAtomCount = primary < 0 ? n : primary;
        ModelData.secondaryAtomCount = n - ModelData.primaryAtomCount;
    }

    // A located bond from atom a to the image b, length from the positions unless given.
    void bond(int a, int b, int fcon = 1, double length = -1.0)
    {
        const int32_t k = ModelData.totcoCount;
        ASSERT_TRUE(growrecords(totco, ModelData.totcoCapacity, k + 1));
        InternalCoord& c = totco[k];
        c.atoms[0] = a;
        c.atoms[2] = b;
        c.fcon = fcon;
        if (length < 0.0 && a >= 1 && b >= 1 && a <= ModelData.totalAtomCount &&
            b <= ModelData.totalAtomCount) {
            double s = 0.0;
            for (int i = 0; i < 3; ++i)
                s += std::pow(genat[a - 1].pos[i] - genat[b - 1].pos[i], 2);
            length = std::sqrt(s);
        }
        c.value = length;
        ModelData.totcoCount = k + 1;
        ModelData.bondCoordCount = k + 1;
    }

    // Bond specifications: `autoHidden` automatic ones, then `manHidden` manual ones (their
    // hide flags).
    void bondspecs(const std::vector<int>& autoHidden, const std::vector<int>& manHidden)
    {
        ASSERT_TRUE(growrecords(autoBonds, ModelData.autoBondCapacity,
                                static_cast<int32_t>(autoHidden.size()) + 1));
        ASSERT_TRUE(growrecords(manBonds, ModelData.manBondCapacity,
                                static_cast<int32_t>(manHidden.size()) + 1));
        for (size_t i = 0; i < autoHidden.size(); ++i)
            autoBonds[i].hide = autoHidden[i];
        for (size_t i = 0; i < manHidden.size(); ++i)
            manBonds[i].hide = manHidden[i];
        ModelData.autoBondCount = static_cast<int32_t>(autoHidden.size());
        ModelData.manBondCount = static_cast<int32_t>(manHidden.size());
    }

    // The displacements of one calculated mode (one per atom), with its length beside each,
    // and the mode results of configuration 1.
    void modevectors(const std::vector<std::array<double, 3>>& d)
    {
        freerecords(atomVectors);
        atomVectors = static_cast<AtomVector*>(std::calloc(d.size() + 1, sizeof(AtomVector)));
        ASSERT_NE(atomVectors, nullptr);
        for (size_t i = 0; i < d.size(); ++i) {
            std::memcpy(atomVectors[i].d, d[i].data(), sizeof atomVectors[i].d);
            atomVectors[i].extra = std::sqrt(d[i][0] * d[i][0] + d[i][1] * d[i][1] +
                                             d[i][2] * d[i][2]);
        }
        ModelData.configModeCount[0] = 1;
        ModelData.selectedMode = 1;
    }
};
