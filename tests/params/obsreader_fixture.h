// A scripted observed-spectrum reader for the dialog tests: it records each call with the
// settings the reader would see and stores three points under the name "scripted.dos" into
// the component the call addresses; the fixture installs it and restores the slot after.
#pragma once

#include "base/modeldata.h"
#include "base/services.h"
#include "dialogs/windowservices.h"
#include "params/creadobs.h"

#include <gtest/gtest.h>

#include <vector>

struct ReaderCall {
    int kind, mode;
    int32_t config;      // ModelData.currentIsoConfig during the call
    int32_t orientation; // nrvsParams.readOrientation
    int32_t column, units;
};

inline std::vector<ReaderCall>& readercalls()
{
    static std::vector<ReaderCall> calls;
    return calls;
}

inline void scriptedreader(int kind, int mode)
{
    ModelDataBlock& m = ModelData;
    const int c = m.currentIsoConfig;
    const int j = mode == 1 ? nrvsParams.readOrientation : 0;
    readercalls().push_back({kind, mode, c, nrvsParams.readOrientation, m.obsColumn, m.obsUnits});
    const bool withX = m.obsSpecXCount[c][kind] == 0;
    ASSERT_EQ(allocobsspectrum(c, kind, j, 3, withX ? 1 : 0), 1);
    const double x[3] = {0.0, 10.0, 20.0}, y[3] = {1.0, 2.0, 3.0};
    for (int i = 0; i < 3; ++i) {
        if (withX)
            m.obsSpecX[c][kind][i] = x[i];
        m.obsSpecY[c][kind][j][i] = y[i];
    }
    if (withX)
        m.obsSpecXCount[c][kind] = 3;
    m.obsSpecYCount[c][kind][j] = 3;
    m.obsSpecSource[c][kind][j] = "scripted.dos";
}

// Installs the scripted reader for one test.
class ScopedScriptedReader {
public:
    ScopedScriptedReader()
    {
        readercalls().clear();
        windowServices.readObserved = scriptedreader;
    }
    ~ScopedScriptedReader() { windowServices.readObserved = saved_; }
    ScopedScriptedReader(const ScopedScriptedReader&) = delete;
    ScopedScriptedReader& operator=(const ScopedScriptedReader&) = delete;

private:
    ObservedSpectrumReader saved_ = windowServices.readObserved;
};

// Gives component j of configuration c and kind k n points (the abscissa too when it has
// none), named source.
inline void givespectrum(int c, int k, int j, int32_t n, const char* source)
{
    ModelDataBlock& m = ModelData;
    const bool withX = m.obsSpecXCount[c][k] == 0;
    ASSERT_EQ(allocobsspectrum(c, k, j, n, withX ? 1 : 0), 1);
    if (withX)
        m.obsSpecXCount[c][k] = n;
    m.obsSpecYCount[c][k][j] = n;
    m.obsSpecSource[c][k][j] = source;
}
