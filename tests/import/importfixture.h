// The fixture of the import tests: the data-set blocks kept around each test, the start-up
// constants, the shipped element table, hooks that answer the options dialog and the file
// chooser, and fixture files under tests/data/import.
#pragma once

#include "app/startupdefaults.h"
#include "base/appstate.h"
#include "import/importservices.h"
#include "platform/platformservices.h"
#include "base/modeldata.h"
#include "import/fortformat.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/filechooserhook.h"
#include "support/dataset.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Radians per degree with the data set's value of pi, as the readers convert cell angles.
constexpr double kDeg = 3.1415926536 / 180.0;

// What the fake file chooser was asked and answers.
struct FakeChooser {
    static std::string path; // "" answers Cancel
    static std::string title, extension, kind;
    static int calls;
    static bool Choose(ChooseMode, const char* t, const char* e, const char* k, std::string& out)
    {
        ++calls;
        title = t;
        extension = e;
        kind = k;
        if (path.empty())
            return false;
        out = path;
        return true;
    }
};

// The SHELX commands a new installation passes over, as the data set's list.
inline void startshelxkeywords()
{
    ModelData.shelxKeywordCount = kStartShelxKeywordCount;
    for (int i = 0; i < kStartShelxKeywordCount; ++i)
        copyimporttext(ModelData.shelxKeywords[i], kStartShelxKeywords[i]);
}

// An input atom as a test expects it: label, atom type, coordinates.
struct ExpectedAtom {
    const char* label;
    int type;
    double x, y, z;
};

// The input atoms, in order, against the expected ones (coordinates to 1e-12).
inline void expectinputatoms(const std::vector<ExpectedAtom>& atoms)
{
    ASSERT_EQ(ModelData.inputAtomCount, static_cast<int>(atoms.size()));
    for (size_t i = 0; i < atoms.size(); ++i) {
        const ExpectedAtom& a = atoms[i];
        SCOPED_TRACE(a.label);
        EXPECT_STREQ(inputAtoms[i].label, a.label);
        EXPECT_EQ(inputAtoms[i].type, a.type);
        EXPECT_NEAR(inputAtoms[i].x, a.x, 1e-12);
        EXPECT_NEAR(inputAtoms[i].y, a.y, 1e-12);
        EXPECT_NEAR(inputAtoms[i].z, a.z, 1e-12);
    }
}

class ImportTest : public ::testing::Test
{
  protected:
    ScopedDataSet savedData_; // the data set as it was, back when the test ends
    FileChooserHook savedChooser_ = nullptr;
    ImportServices keptImport_;
    ScopedAppState savedApp_;
    ScopedRecorder rec;
    TempDir dir;
    static bool optionsAnswer;

    void SetUp() override
    {
        freetestdataset();
        appdefaults();
        ModelData.degToRad = 3.1415926536 / 180.0;
        AppState.degToRad = ModelData.degToRad;
        AppState.epsilon = 2e-7;
        ModelData.symMatMax = kSymOpSlots;
        AppState.startDirectory = KELNARO_DATA_DIR;
        optionsAnswer = true;
        keptImport_ = importServices;
        importServices.askOptions = [] { return optionsAnswer; };
        savedChooser_ = platformServices.chooseFile;
        platformServices.chooseFile = FakeChooser::Choose;
        importServices.chooseDataSet = nullptr;
        FakeChooser::path.clear();
        FakeChooser::calls = 0;
    }
    void TearDown() override
    {
        if (importStream != nullptr)
            std::fclose(importStream);
        importStream = nullptr;
        clearimportrefusal(); // a refused import leaves its flag until the next import
        importServices = keptImport_;
        platformServices.chooseFile = savedChooser_;
    }

    static std::string fixture(const std::string& name)
    {
        return std::string(KELNARO_TEST_DATA_DIR) + "/import/" + name;
    }
    // Imports a file through the dispatcher, the options answered OK.
    bool importpath(int code, const std::string& path)
    {
        FakeChooser::path = path;
        return importfile(code);
    }
    bool importtext(int code, const std::string& text, const std::string& name = "in.inp")
    {
        return importpath(code, dir.write(name, text));
    }
};
