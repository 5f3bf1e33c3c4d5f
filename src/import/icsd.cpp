// The ICSD reader: one scan finds the layout of the file from its marker lines and lists its
// data sets with their collection codes and names, the user picks one, and the file goes to
// the reader of its layout. Also the line handling and field readings the layouts share.
#include "import/icsd.h"

#include "base/services.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "platform/msgservice.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{

constexpr int kCardColumns = 79;  // card image columns kept after the carriage column
constexpr int kTitleChars = 75;
constexpr int kSymbolChars = 13;  // SGR symbol columns
constexpr int kMaxDataSets = 100; // collection codes kept by the scan
constexpr int kNameLookAhead = 6; // name lines looked at after a layout 1, 2 or 4 marker
// Lines looked at for a name after a layout 5 ("*data for") marker; BlockNames stops earlier at a
// "Chem Name" line.
constexpr int kBlockLookAhead = 30;

// The numeric values index the reader table in readicsd, so their order must match that table,
// with kNone at slot 0.
enum Layout { kNone = 0, kCol = 1, kColl = 2, kId = 3, kColDate = 4, kDataFor = 5 };

// Reads one line of at most kImportLineSize characters without its line end.
bool readline(std::string& line)
{
    ImportLine buffer;
    if (importStream == nullptr || readtextline(buffer, importStream) == nullptr)
        return false;
    // Stops at the first NUL, line feed or carriage return, and never past kImportLineSize, so a
    // CRLF line end is dropped along with anything after an inner CR.
    size_t n = 0;
    while (n < kImportLineSize && buffer[n] != '\0' && buffer[n] != '\n' && buffer[n] != '\r')
        ++n;
    line.assign(buffer, n);
    return true;
}

bool begins(const std::string& line, const char* text)
{
    // Only the first strlen(text) characters are compared, with case ignored, so any line that
    // merely starts with the text matches.
    return nocasencmp(line.c_str(), text, static_cast<int>(std::strlen(text))) == 0;
}

// The text of a column range (1-based) of a line; "" past its end.
std::string columns(const std::string& line, size_t column, size_t count)
{
    // The subtraction is unsigned: a column of 0 wraps to a huge index and gives "".
    return column - 1 < line.size() ? line.substr(column - 1, count) : std::string();
}

std::string withoutblanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

std::string trimright(std::string text)
{
    // On an all-blank text find_last_not_of gives npos, npos + 1 wraps to 0, and the whole text is
    // erased.
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

// Which marker a line is (before any character is dropped).
Layout markerof(const std::string& line)
{
    // This test must come before the kCol test below, because a layout 4 marker also starts with
    // the kCol prefix and would otherwise be taken for layout 1.
    if (begins(line, " COL  ICSD Collection Code") && line.find("DATE=") != std::string::npos)
        return kColDate;
    if (begins(line, " COL  Collection Cod") || begins(line, " COL  ICSD Collection Code"))
        return kCol;
    if (begins(line, "ID:"))
        return kId;
    // Unlike the other markers, "*** COLL" may stand anywhere in the line.
    if (line.find("*** COLL") != std::string::npos)
        return kColl;
    if (begins(line, "*data for"))
        return kDataFor;
    return kNone;
}

// Each layout keeps its code in a different word; a missing word reads as "" and gives code 0. For
// layout 5 the first character of the fourth word is dropped, so a word "#1234" gives 1234.
int markercode(Layout layout, const std::string& line)
{
    const std::vector<std::string> words = icsdwords(line);
    auto word = [&](size_t i) { return i < words.size() ? words[i] : std::string(); };
    switch (layout) {
    case kCol:
    case kColDate:
        return icsdcolcode(line);
    case kColl:
        return icsdcode(word(4));
    case kId:
        return icsdcode(word(1));
    case kDataFor:
        return icsdcode(word(3).empty() ? std::string() : word(3).substr(1));
    default:
        return 0;
    }
}

// The scan of a whole file: layout, data-set count, codes and names.
class IcsdScan
{
  public:
    // The layout of the last marker met; a conflict is reported by Note but does not stop the
    // scan.
    Layout layout = kNone;
    int count = 0;
    // Only the first kMaxDataSets codes are kept, while count goes on, so a later data set is
    // listed but readicsd rejects choosing it.
    std::vector<int> codes;

    // Reads from the current stream position to the end of the file. Lines taken by a name
    // look-ahead are never tested as markers, so a marker inside that window is not counted.
    void Run()
    {
        std::string line;
        while (readline(line)) {
            const Layout found = markerof(line);
            if (found == kNone)
                continue;
            Note(found);
            ++count;
            const int code = markercode(found, line);
            if (codes.size() < kMaxDataSets)
                codes.push_back(code);
            // Reset for each marker so that Register can tell whether the look-ahead found a name.
            named_ = false;
            bool more = true;
            if (found == kId)
                more = IdName(code);
            else if (found == kDataFor)
                more = BlockNames(code);
            else
                more = CardNames(code);
            // A data set whose look-ahead gave no name is listed under its code.
            if (!named_)
                Register(code, "");
            // A look-ahead that hit the end of the file ends the scan; the data set is already
            // counted and registered.
            if (!more)
                return;
        }
    }

  private:
    bool named_ = false;

    void Note(Layout found)
    {
        // Only the message is given; the newer layout replaces the older one.
        if (layout != kNone && layout != found)
            errormessage("Conflicting file types");
        layout = found;
    }
    void Register(int code, const std::string& name)
    {
        // snprintf cuts a longer text to 63 characters. The name goes in under count, which is
        // already incremented, so the first data set is 1.
        char text[64];
        const std::string cut = trimright(name);
        if (cut.empty())
            std::snprintf(text, sizeof text, "%d", code);
        else
            std::snprintf(text, sizeof text, "%d %s", code, cut.c_str());
        adddatasetname(text, count);
        named_ = true;
    }
    // Name lines of layouts 1, 2 and 4; false at the end of the file.
    bool CardNames(int code)
    {
        std::string line;
        for (int i = 0; i < kNameLookAhead; ++i) {
            if (!readline(line))
                return false;
            // The keyword is tested without the carriage column, but the name is cut from the raw
            // line, so column 7 here is column 6 of the card.
            const std::string card = line.empty() ? line : line.substr(1);
            if (begins(card, "NAME")) {
                Register(code, columns(line, 7, 24));
            } else if (begins(card, "MINR")) {
                // A MINR line ends the look-ahead; if a NAME line came first, both are registered
                // under the same count.
                Register(code, columns(line, 7, 24));
                break;
            }
        }
        return true;
    }
    bool IdName(int code)
    {
        std::string first, second;
        if (!readline(first) || !readline(second))
            return false;
        // A "TV:" second line is passed over, and the line after it takes its place.
        if (begins(second, "TV:") && !readline(second))
            return false;
        // The name comes from the "MN:" line when there is one, else from the first line after the
        // marker, columns 5 to 26.
        Register(code, columns(begins(second, "MN:") ? second : first, 5, 22));
        return true;
    }
    bool BlockNames(int code)
    {
        std::string line;
        for (int i = 0; i < kBlockLookAhead; ++i) {
            if (!readline(line))
                return false;
            if (begins(line, "Min Name")) {
                Register(code, columns(line, 13, 24));
            } else if (begins(line, "Chem Name")) {
                Register(code, columns(line, 13, 24));
                break;
            }
        }
        return true;
    }
};

struct FractionEntry {
    const char* text;
    double value;
};
// Listed fractions take these fixed values, looked up before any division, so "1/3" gives
// 0.333333333333 rather than 1.0 / 3.
const FractionEntry kFractions[] = {
    {"1/2", 0.5},   {"1/3", 0.333333333333}, {"2/3", 0.666666666667}, {"1/4", 0.25},
    {"3/4", 0.75},  {"1/8", 0.125},          {"3/8", 0.375},          {"5/8", 0.625},
    {"7/8", 0.875}, {"1/6", 0.166666666667}, {"5/6", 0.833333333333},
};

bool alldigits(const std::string& text)
{
    // The nine-character limit also rejects signs and points, so "1.5/2" does not read as a
    // fraction.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

std::vector<std::string> icsdwords(const std::string& line, size_t max)
{
    std::vector<std::string> words;
    size_t i = 0;
    auto separator = [](char c) { return c == ' ' || c == ',' || c == ';' || c == '\t'; };
    // Runs of separators count as one, so "a,,b" gives two words; text after the max-th word is
    // ignored.
    while (i < line.size() && words.size() < max) {
        while (i < line.size() && separator(line[i]))
            ++i;
        if (i >= line.size())
            break;
        const size_t start = i;
        while (i < line.size() && !separator(line[i]))
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool icsdnumber(const std::string& word, double& value, size_t keep)
{
    std::string text = word;
    const size_t paren = text.find('(');
    // Example with keep 2: "5.640(2)" has "(" at 5, and 5 + 2 < 8, so it is cut to "5.640"; "12(3"
    // has "(" at 2, and 4 < 4 fails, so the whole word goes to wholenumber.
    if (paren != std::string::npos && paren + keep < text.size())
        text.erase(paren);
    return wholenumber(text, value);
}

bool icsdfraction(const std::string& field, double& value)
{
    // With no "(" the find gives npos and the whole field is kept.
    std::string text = field.substr(0, field.find('('));
    for (const FractionEntry& f : kFractions)
        if (text == f.text) {
            value = f.value;
            return true;
        }
    const size_t slash = text.find('/');
    if (slash == std::string::npos)
        return wholenumber(text, value);
    // Example: "-1/2" is not in the table, so start is 1, p "1" and q "2", which gives -0.5. "1/0"
    // fails on the zero denominator, and "1/2/3" fails because q "2/3" is not all digits.
    const bool negative = !text.empty() && text[0] == '-';
    const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::string p = text.substr(start, slash - start), q = text.substr(slash + 1);
    if (!alldigits(p) || !alldigits(q))
        return false;
    const double denominator = std::strtod(q.c_str(), nullptr);
    if (denominator == 0.0)
        return false;
    value = std::strtod(p.c_str(), nullptr) / denominator;
    if (negative)
        value = -value;
    return true;
}

int icsdcode(const std::string& word)
{
    int32_t code = 0;
    // A code that does not read and a code of 0 both give 0.
    return wholenumber(word, code) ? code : 0;
}

int icsdcolcode(const std::string& line)
{
    const std::vector<std::string> words = icsdwords(line);
    // The first word equal to "Code", with case ignored, that has a word after it gives the code;
    // a line with neither gives 0.
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (nocasecmp(words[i].c_str(), "Code") == 0)
            return icsdcode(words[i + 1]);
    return 0;
}

IcsdLayout::IcsdLayout(bool card, bool select, int wantedCode)
    : select_(select), wanted_(wantedCode), card_(card), offset_(card ? 2 : 1)
{
    h_.acentric = 1;
}

bool IcsdLayout::Next()
{
    std::string raw;
    if (!readline(raw))
        return false;
    ++lineNumber_;
    if (card_) {
        // The carriage column is dropped and at most kCardColumns characters after it are kept.
        line_ = raw.empty() ? raw : raw.substr(1, kCardColumns);
    } else {
        line_ = raw;
    }
    return true;
}

bool IcsdLayout::Begins(const char* text) const
{
    return begins(line_, text);
}

bool IcsdLayout::BeginsExact(const char* text) const
{
    return line_.compare(0, std::strlen(text), text) == 0;
}

std::string IcsdLayout::Columns(int column, int count) const
{
    // Example on a card line: column 1 gives index -1, so the count shrinks by one and reading
    // starts at index 0; column 7 gives index 5.
    long index = static_cast<long>(column) - offset_;
    long n = count;
    if (index < 0) {
        n += index;
        index = 0;
    }
    if (n <= 0 || static_cast<size_t>(index) >= line_.size())
        return std::string();
    return line_.substr(static_cast<size_t>(index), static_cast<size_t>(n));
}

bool IcsdLayout::BlankColumns(int first, int last) const
{
    // A range past the end of the line reads as "", which counts as blank.
    for (char c : Columns(first, last - first + 1))
        if (c != ' ')
            return false;
    return true;
}

void IcsdLayout::Title(int column)
{
    copyimporttext(h_.title, trimright(Columns(column, kTitleChars)).c_str());
}

bool IcsdLayout::TitleLine(const char* mineral, const char* name, int column)
{
    // A mineral line sets the title even after a name line has set it, so the first mineral line
    // wins whichever comes first.
    if (Begins(mineral)) {
        if (!haveMineral_)
            Title(column);
        haveMineral_ = true;
        return true;
    }
    if (Begins(name)) {
        if (!haveMineral_ && !haveName_)
            Title(column);
        haveName_ = true;
        return true;
    }
    return false;
}

void IcsdLayout::AddAtom(const std::string& element, const std::string& number,
                         const std::string& x, const std::string& y, const std::string& z)
{
    ImportAtom atom{};
    // The atom is added only when all three coordinates read; each fails as icsdfraction does.
    if (!icsdfraction(x, atom.x) || !icsdfraction(y, atom.y) || !icsdfraction(z, atom.z)) {
        errormessage("Error reading fractional coordinate line");
        return;
    }
    // Blanks inside the element or number are removed, so "Fe" with " 1" gives the label "Fe1".
    copyimporttext(atom.label, withoutblanks(element + number).c_str());
    copyimporttext(atom.typeText, withoutblanks(element).c_str());
    copyimporttext(atom.labelCopy, atom.label);
    atom.displacementKind = -1;
    atom.presentFlag = 1;
    atom.occupancy = 1.0;
    addimportatom(atom, atom.label, atom.typeText);
}

void IcsdLayout::SkipAtom(const char* why)
{
    skipimportatom(why, lineNumber_);
}

void IcsdLayout::SpaceGroup(bool cutAtParenthesis)
{
    std::string symbol = Columns(7, kSymbolChars);
    if (cutAtParenthesis)
        symbol = symbol.substr(0, symbol.find('('));
    // The blank before "(" is no part of the symbol (a saved data file would lose it).
    copyimporttext(h_.spaceGroupHM, trimright(symbol).c_str());
    // The test runs on the cut text before trimming, is case-sensitive, and skips the first two
    // characters.
    if (symbol.find('R', 2) != std::string::npos)
        h_.rhombohedralSetting = 2;
}

void IcsdLayout::Cell(const std::vector<std::string>& words, size_t first, Prefix prefix)
{
    // Values go to a local array and reach h_ only after all six read, so a failure leaves the
    // header cell as it was.
    double cell[6];
    for (int i = 0; i < 6; ++i) {
        // The caller must supply at least first + 6 words; CardKeyword gives exactly seven,
        // starting at 1.
        const std::string& word = words[first + i];
        std::string text = word;
        size_t keep = 0;
        if (prefix == Prefix::DropTwo) {
            text = word.size() > 2 ? word.substr(2) : std::string();
        } else {
            // "=" and "(" count only before the last two characters.
            keep = 2;
            if (prefix == Prefix::ToEquals) {
                const size_t equals = word.find('=');
                // Example with ToEquals: "a=5.64(2)" has "=" at 1, and 3 < 9, so "5.64(2)" is read
                // with keep 2 and cut at "(" to 5.64.
                if (equals != std::string::npos && equals + 2 < word.size())
                    text = word.substr(equals + 1);
            }
        }
        if (!icsdnumber(text, cell[i], keep)) {
            errormessage("Error reading cell parameter");
            return;
        }
    }
    std::copy(cell, cell + 6, h_.cell);
    h_.cellFound = 1;
}

void IcsdLayout::Symmetry(int column)
{
    const std::string op = withoutblanks(From(column));
    // hasSymOps is set only when addsymline accepts the operator.
    if (!op.empty() && addsymline(op.c_str()))
        h_.hasSymOps = 1;
}

void IcsdLayout::CardKeyword(bool cutAtParenthesis, Prefix cellPrefix)
{
    if (Begins("SGR")) {
        SpaceGroup(cutAtParenthesis);
    } else if (Begins("CELL")) {
        const std::vector<std::string> words = icsdwords(line_);
        if (words.size() != 7)
            errormessage("Error reading CELL line");
        else
            Cell(words, 1, cellPrefix);
    } else if (Begins("SYM")) {
        Symmetry(7);
    }
}

bool IcsdColRecords::Start(int& code) const
{
    if (!Begins("COL"))
        return false;
    code = icsdcolcode(line_);
    return true;
}

bool IcsdLayout::Read()
{
    while (Next()) {
        if (select_) {
            int code = 0;
            // In selection mode every line up to and including the wanted marker is skipped, so
            // the marker itself never reaches Line.
            if (Start(code) && code == wanted_) {
                select_ = false;
                inChosen_ = true;
            }
            continue;
        }
        // End is asked only in a chosen data set; a single-set file reads until Line returns false
        // or the file ends. If the wanted code never appears, the loop runs to the end of the file
        // and the import is still completed.
        if (inChosen_ && End())
            break;
        if (!Line())
            break;
    }
    Complete();
    finishimport(false, h_);
    return true;
}

bool readicsd(bool fileOpen, int code)
{
    setimportformat(code);
    if (!fileOpen) {
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    resetstructure(0);
    beginbusy();
    auto close = [] {
        if (importStream != nullptr)
            std::fclose(importStream);
        importStream = nullptr;
        endbusy();
    };
    if (!growinputatoms(20)) {
        close();
        return false;
    }
    // The scan and the chosen layout reader both start from this position.
    const long start = std::ftell(importStream);
    IcsdScan scan;
    scan.Run();
    if (scan.layout == kNone) {
        errormessage("ICSD file type not identified");
        close();
        return false;
    }
    bool select = false;
    int wanted = 0;
    // choosedataset answers with a 1-based index into the listed data sets.
    if (scan.count > 1) {
        const int chosen = choosedataset();
        if (chosen < 1 || chosen > static_cast<int>(scan.codes.size())) {
            close();
            return false;
        }
        select = true;
        wanted = scan.codes[static_cast<size_t>(chosen - 1)];
    }
    // The scan left the stream at end of file, so the flags are cleared before seeking back.
    std::clearerr(importStream);
    std::fseek(importStream, start, SEEK_SET);
    // Indexed by the Layout value; the null kNone slot is never reached, because kNone returns
    // earlier.
    bool (*const readers[])(bool, bool, int) = {nullptr, readicsdcol, readicsdcoll,
                                                readicsdid, readicsdcoldate, readicsddatafor};
    const bool read = readers[scan.layout](fileOpen, select, wanted);
    close();
    return read;
}
