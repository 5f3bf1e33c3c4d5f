// The AM MINERAL reader: a scan for the column-header lines finds the data sets, the chosen
// one is read from its title line, and each atom line is cut into the columns that the
// names of its header line define (a value must end by the end of its header name).
#include "import/ammineral.h"

#include "base/strutil.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr int kAmMineral = 13;
constexpr int kLineChars = 79;
constexpr int kMaxDataSets = 100;
constexpr size_t kMaxColumns = 20;

const char* const kColumnNames[] = {"atom",   "x",      "y",      "z",      "occ",
                                    "Biso",   "Uiso",   "B(1,1)", "B(2,2)", "B(3,3)",
                                    "B(1,2)", "B(1,3)", "B(2,3)", "U(1,1)", "U(2,2)",
                                    "U(3,3)", "U(1,2)", "U(1,3)", "U(2,3)"};

struct Column {
    std::string name;
    size_t start;
};

// One line of at most kLineChars characters without its line end; false at end of file.
bool readline(std::string& line)
{
    char buffer[kLineChars + 2];
    if (importStream == nullptr || readtextline(buffer, importStream) == nullptr)
        return false;
    size_t n = 0;
    while (n < kLineChars && buffer[n] != '\0' && buffer[n] != '\n' && buffer[n] != '\r')
        ++n;
    line.assign(buffer, n);
    return true;
}

std::vector<std::string> blankwords(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The leading number of a word ("0.2503(4)" reads 0.2503); false when it has none.
bool leadingnumber(const std::string& word, double& value)
{
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// A cell line: its first six fields are numbers.
bool celllinevalues(const std::string& line, double cell[6])
{
    const std::vector<std::string> w = blankwords(line);
    if (w.size() < 6)
        return false;
    for (int i = 0; i < 6; ++i)
        if (!leadingnumber(w[static_cast<size_t>(i)], cell[i]))
            return false;
    return true;
}

// Data sets: the name and file position of each one's first line; false at no data set.
bool scandatasets(std::vector<long>& starts)
{
    struct Kept {
        std::string text;
        long position;
    };
    std::vector<Kept> last; // the last three lines, oldest first
    std::string line;
    for (;;) {
        const long position = std::ftell(importStream);
        if (!readline(line))
            break;
        if (nocasencmp(line.c_str(), "atom ", 5) != 0) {
            last.push_back({line, position});
            if (last.size() > 3)
                last.erase(last.begin());
            continue;
        }
        if (last.empty())
            continue; // nothing before the header: no title, no cell
        double cell[6];
        const size_t back = celllinevalues(last.back().text, cell) ? 2 : 3;
        const Kept& first = last[last.size() >= back ? last.size() - back : 0];
        const int n = static_cast<int>(starts.size()) + 1;
        if (n > kMaxDataSets) {
            adddatasetname(first.text.c_str(), n); // says the rest is ignored
            continue;
        }
        adddatasetname(first.text.c_str(), n);
        starts.push_back(first.position);
    }
    return !starts.empty();
}

// The symbol of a cell line's seventh field: "*" flags an origin offset, "_" goes.
std::string cellsymbol(const std::string& line, bool& offset)
{
    const std::vector<std::string> w = blankwords(line);
    std::string field = w.size() > 6 ? w[6] : std::string();
    offset = !field.empty() && field[0] == '*';
    if (offset)
        field.erase(0, 1);
    std::string symbol;
    for (char c : field)
        if (c != '_' && c != ' ')
            symbol += c;
    return symbol;
}

std::vector<Column> headercolumns(const std::string& header)
{
    std::vector<Column> columns;
    size_t end = 0; // just after the previous recognised name
    size_t i = 0;
    while (i < header.size() && columns.size() < kMaxColumns) {
        bool matched = false;
        for (const char* name : kColumnNames) {
            const size_t n = std::strlen(name);
            if (header.compare(i, n, name) == 0) {
                columns.push_back({name, columns.empty() ? 0 : end});
                i += n;
                end = i;
                matched = true;
                break;
            }
        }
        if (!matched)
            ++i;
    }
    return columns;
}

// The end of the atom list: an empty line or one blank up to its first "<".
bool endsatomlist(const std::string& line)
{
    const std::string before = line.substr(0, line.find('<'));
    return before.find_first_not_of(" \t") == std::string::npos;
}

class AmMineral
{
  public:
    bool Read();

  private:
    ImportHeader h_;
    double offset_[3] = {};
    bool hasOffset_ = false;
    int lineNumber_ = 0;
    bool Next(std::string& line)
    {
        const bool read = readline(line);
        lineNumber_ += read ? 1 : 0;
        return read;
    }
    void AtomLine(const std::string& line, const std::vector<Column>& columns);
};

bool AmMineral::Read()
{
    h_.acentric = 1;
    std::string line;
    if (!Next(line)) {
        errormessage("Error at data location");
        return false;
    }
    copyimporttext(h_.title, line.c_str());
    // Cell line, with the symbol and the origin-offset flag.
    while (Next(line)) {
        if (celllinevalues(line, h_.cell)) {
            h_.cellFound = 1;
            const std::string symbol = cellsymbol(line, hasOffset_);
            copyimporttext(h_.spaceGroupHM, symbol.c_str());
            break;
        }
    }
    if (hasOffset_) {
        if (!Next(line)) {
            errormessage("Error reading origin offset line");
            return false;
        }
        const std::vector<std::string> w = blankwords(line);
        for (size_t i = 0; i < 3; ++i)
            if (i >= w.size() || !leadingnumber(w[i], offset_[i]))
                break;
    }
    for (;;) {
        if (!Next(line)) {
            errormessage("Error reading atom format line");
            return false;
        }
        if (line.compare(0, 4, "atom") == 0)
            break;
    }
    const std::vector<Column> columns = headercolumns(line);
    while (Next(line) && !endsatomlist(line))
        AtomLine(line, columns);
    finishimport(false, h_);
    return true;
}

void AmMineral::AtomLine(const std::string& line, const std::vector<Column>& columns)
{
    ImportAtom atom{};
    atom.presentFlag = 1;
    atom.occupancy = 1.0;
    atom.displacementKind = -1;
    double* const coordinate[3] = {&atom.x, &atom.y, &atom.z};
    for (size_t k = 0; k < columns.size(); ++k) {
        const size_t start = columns[k].start;
        const size_t next = k + 1 < columns.size() ? columns[k + 1].start : line.size();
        const std::string text = start < line.size() ? line.substr(start, next - start) : "";
        const std::vector<std::string> words = blankwords(text);
        const std::string value = words.empty() ? std::string("0.0") : words[0];
        const std::string& name = columns[k].name;
        if (name == "atom") {
            copyimporttext(atom.label, value.c_str());
            continue;
        }
        double number = 0;
        if (!leadingnumber(value, number)) {
            skipimportatom("a column that does not read as a number", lineNumber_);
            return;
        }
        if (name.size() == 1)
            *coordinate[name[0] - 'x'] = number; // not kept: occupancy, displacements
    }
    if (hasOffset_) {
        atom.x += offset_[0];
        atom.y += offset_[1];
        atom.z += offset_[2];
    }
    copyimporttext(atom.labelCopy, atom.label);
    addimportatom(atom, atom.label, "");
}

} // namespace

bool readammineral(bool fileOpen)
{
    setimportformat(kAmMineral);
    if (!fileOpen) {
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    auto close = [] {
        if (importStream != nullptr)
            std::fclose(importStream);
        importStream = nullptr;
    };
    resetstructure(0);
    if (!growinputatoms(20)) {
        close();
        return false;
    }
    std::vector<long> starts;
    if (!scandatasets(starts)) {
        errormessage("Error at data location");
        close();
        return false;
    }
    size_t chosen = 0;
    if (starts.size() > 1) {
        const int n = choosedataset();
        if (n < 1 || n > static_cast<int>(starts.size())) {
            close();
            return false;
        }
        chosen = static_cast<size_t>(n - 1);
    }
    std::clearerr(importStream);
    std::fseek(importStream, starts[chosen], SEEK_SET);
    AmMineral reader;
    const bool read = reader.Read();
    close();
    return read;
}
