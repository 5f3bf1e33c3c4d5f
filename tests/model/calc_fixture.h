// A small data set for the calculation tests: the data-set block, the record arrays, the
// program state and the message service kept around a test, with helpers that build atom
// types, input atoms, a cell and a symmetry.
#pragma once

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/teardown.h"
#include "cryst/sgsetup.h"
#include "cryst/symops.h"
#include "model/calcprogress.h"
#include "model/generate.h"
#include "model/species.h"
#include "support/dataset.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class CalcDataSetTest : public ::testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;
    TempDir dir;
    // The whole data set (blocks, NRVS parameters and orientations, record arrays) as it was,
    // put back when the test ends; taken before the constructor clears it.
    ScopedDataSet keptData;

    static constexpr double kPi = 3.1415926536;

    CalcDataSetTest()
    {
        freecalcarrays();
        freetestdataset();
        ModelData = ModelDataBlock{};
        ModelDataBlock& m = ModelData;
        m.degToRad = kPi / 180.0;
        AppState.halfPi = kPi / 2.0;
        m.symMatMax = kSymOpSlots;
        m.isoConfigCount = 1;
        m.symOption = 1;
        m.latticeIndex = 1;
        std::strcpy(m.centringLetter, "P");
        std::strcpy(m.title, "Test structure");
        cell(5, 6, 7, 90, 90, 90);
        AppState.versionTitle = "KELNARO V2.3 ";
        AppState.buildDate = "(08/29/11)";
        AppState.startDirectory = dir.path();
        AppState.dataFilePath = dir.file("test.knr");
        hexAxesInUse = 0;
        calcProgress = nullptr;
        nrvsParams.activeType = 0;
    }
    ~CalcDataSetTest() override
    {
        calcProgress = nullptr;
        hexAxesInUse = 0;
        freecalcarrays();
        freetestdataset();
    }

    static void cell(double a, double b, double c, double alpha, double beta, double gamma)
    {
        const double values[6] = {a, b, c, alpha * kPi / 180.0, beta * kPi / 180.0,
                                  gamma * kPi / 180.0};
        std::memcpy(ModelData.cell, values, sizeof values);
    }
    static void molecule()
    {
        for (int k = 0; k < 3; ++k)
            ModelData.useLattice[k] = 1;
        ModelData.isMolecule = 1;
        cell(1, 1, 1, 90, 90, 90);
    }
    static void addtype(int32_t type, double mass)
    {
        ModelDataBlock& m = ModelData;
        ASSERT_TRUE(growrecords(atomTypes, m.atomTypeCapacity, m.atomTypeCount + 1));
        AtomType& t = atomTypes[m.atomTypeCount++];
        t.type = type;
        t.mass = mass;
    }
    static void addatom(const char* label, int32_t type, double x, double y, double z)
    {
        ModelDataBlock& m = ModelData;
        ASSERT_TRUE(growrecords(inputAtoms, m.inputAtomCapacity, m.inputAtomCount + 1));
        InputAtom& a = inputAtoms[m.inputAtomCount++];
        std::snprintf(a.label, sizeof a.label, "%s", label);
        a.type = type;
        a.x = x;
        a.y = y;
        a.z = z;
    }
    // The program's own set-up of a space group from its Hermann-Mauguin symbol.
    void spacegroup(const char* symbol)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s", symbol);
        ASSERT_EQ(spacegroupfromsymbol(text, kSymbolHermannMauguin, 0), 0)
            << symbol << ": " << lastsgerror();
        ModelData.symOption = 1;
    }
    // A molecule with the point group of the space-group symbol's operations.
    void pointmolecule(const char* group = "P 1")
    {
        spacegroup(group);
        molecule();
        ModelData.symOption = 2;
        setpointgroupnames();
    }
    // Operator texts of the data set, as typed.
    static void operators(const std::vector<std::string>& texts, int acentric)
    {
        ModelData.symOpCount = static_cast<int32_t>(texts.size());
        for (size_t n = 0; n < texts.size(); ++n)
            std::snprintf(ModelData.symOpText[n], kSymOpTextSize, "%s", texts[n].c_str());
        ModelData.acentric = acentric;
    }
};
