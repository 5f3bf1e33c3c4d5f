// Test helpers of the data-file, force-file and crystal-setting tests: a guard that keeps the
// data set and the program state as they were around one test, and the damage tool that
// replaces each number field of a file in turn by a non-number.
#pragma once

#include "support/dataset.h"
#include "base/appstate.h"
#include "app/forcefield.h"
#include "base/modeldata.h"
#include "support/recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Keeps the whole data set (through the program's snapshot), the program state and the
// version of the last file read, and puts them back at the end of the test.
class ScopedDataSetBlocks {
public:
    ScopedDataSetBlocks() = default;
    ~ScopedDataSetBlocks() { fileVersion = version_; }
    ScopedDataSetBlocks(const ScopedDataSetBlocks&) = delete;
    ScopedDataSetBlocks& operator=(const ScopedDataSetBlocks&) = delete;

private:
    ScopedAppState app_;
    ScopedDataSet data_;
    double version_ = fileVersion;
};

#include "base/clearing.h"
#include "app/datafile.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>


// A data-file test: the blocks kept, an empty data set with the start-up constants before
// the test, every record array freed after it.
class DataFileTest : public ::testing::Test {
protected:
    ScopedDataSetBlocks blocks;
    ScopedRecorder rec;
    TempDir dir;

    void SetUp() override
    {
        freedataset();
        appdefaults();
        ModelData.degToRad = 3.1415926536 / 180.0;
        ModelData.cmPerEv = 8064.544;
        ModelData.symMatMax = kSymOpSlots;
        ModelData.symOption = 0;
        ModelData.pointGroupNumber = 1; // the New values
        ModelData.latticeIndex = 1;
    }
    void TearDown() override { freedataset(); }

    static void freedataset() { freetestdataset(); }
    static std::string fixturepath(const std::string& name)
    {
        return std::string(KELNARO_TEST_DATA_DIR) + "/app/" + name;
    }
    // Writes the data set and returns the file's text ("" when the write failed).
    std::string written(const std::string& name = "written.knr")
    {
        const std::string path = dir.file(name);
        if (writedatafile(path.c_str()) != 1)
            return std::string();
        return readfile(path);
    }
    // Reads a data file given as text.
    int readtext(const std::string& text, const std::string& name = "input.knr")
    {
        return readdatafile(dir.write(name, text).c_str());
    }
};

// Where each blank-separated field of a line begins and ends.
inline std::vector<std::pair<size_t, size_t>> fieldspans(const std::string& line)
{
    std::vector<std::pair<size_t, size_t>> fields;
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t begin = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > begin)
            fields.push_back({begin, i});
    }
    return fields;
}

// The kinds of force-field line, as the readers name their fields: the record lines by their
// tag, the lines after a record by the tag and "item" (or "pair" for INTM).
inline const std::vector<std::string>& forcelinekinds()
{
    static const std::vector<std::string> kinds = {
        "FFLG",      "BOND",      "BBDG",      "BNDM",      "BBGM",      "ANGL",      "ANGM",
        "TAUC",      "TAUM",      "PSIC",      "PSIM",      "UBTY",      "UBBO",      "UBDG",
        "INTC",      "INTM",      "BOND item", "BNDM item", "ANGL item", "ANGM item", "TAUC item",
        "TAUM item", "PSIC item", "PSIM item", "INTC item", "INTM pair"};
    return kinds;
}

// One number field of a good file replaced by a non-number.
struct FieldDamage {
    std::string text; // the damaged file
    int line;         // 1-based line of the damaged field
    int field;        // 1-based field on that line (the tag, where there is one, is field 1)
    std::string kind; // the kind of the line (a tag or a force-field kind)
    std::string bad;  // the text put in place of the number
};

// Every number field of the lines whose kind is listed, each in turn replaced by one of a few
// non-numbers, in a file whose fields are separated by blanks. A line that starts with a blank
// after a force-field record line is of that record's "item" (or "pair") kind, any other line
// goes by its first four characters. Text fields are left alone, as is the label of an ATOM
// line (the words between its number and its last four fields).
inline std::vector<FieldDamage> numberfielddamages(const std::string& good,
                                                   const std::vector<std::string>& kinds,
                                                   std::vector<std::string>& kindsSeen)
{
    const char* const nonNumbers[] = {"x.570796", "zz", "-0.0625zz", "1O", "0x"};
    const std::vector<std::string>& force = forcelinekinds();
    std::vector<FieldDamage> damages;
    std::string record; // the force-field record the lines continue; empty outside one
    size_t from = 0;
    for (int number = 1; from < good.size(); ++number) {
        const size_t end = std::min(good.find('\n', from), good.size());
        const std::string line = good.substr(from, end - from);
        const bool continued = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        std::string kind = line.substr(0, std::min<size_t>(4, line.size()));
        if (!continued)
            record = std::find(force.begin(), force.end(), kind) != force.end() ? kind : "";
        else if (!record.empty())
            kind = record + (record == "INTM" ? " pair" : " item");
        else
            kind = line.substr(std::min(line.find_first_not_of(" \t"), line.size()), 4);
        const bool tagged = !continued || record.empty();
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
            if (std::find(kindsSeen.begin(), kindsSeen.end(), kind) == kindsSeen.end())
                kindsSeen.push_back(kind);
            const std::vector<std::pair<size_t, size_t>> fields = fieldspans(line);
            for (size_t f = tagged ? 1 : 0; f < fields.size(); ++f) {
                if (kind == "ATOM" && f >= 2 && f + 4 < fields.size())
                    continue;
                const std::string text = line.substr(fields[f].first,
                                                     fields[f].second - fields[f].first);
                char* stop = nullptr;
                std::strtod(text.c_str(), &stop);
                if (stop == text.c_str() || *stop != '\0')
                    continue; // a text field
                const char* bad = nonNumbers[damages.size() % std::size(nonNumbers)];
                std::string damaged = line;
                damaged.replace(fields[f].first, fields[f].second - fields[f].first, bad);
                std::string whole = good;
                whole.replace(from, end - from, damaged);
                damages.push_back({whole, number, static_cast<int>(f + 1), kind, bad});
            }
        }
        from = end + 1;
    }
    return damages;
}

// The least-squares flag of the first line of a data file's text that starts with tag, read
// as the force-field lines lay it out ("BOND N count lsq ...", "ANGL N count lsq ..."); -1
// when there is no such line.
inline int32_t fileflag(const std::string& file, const std::string& tag)
{
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, tag.size() + 1, tag + " ") == 0) {
            int n = 0, count = 0, lsq = -1;
            std::sscanf(line.c_str() + tag.size(), "%d %d %d", &n, &count, &lsq);
            return lsq;
        }
    return -1;
}
