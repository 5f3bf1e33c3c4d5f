// The ICSD database exports (import codes 6, 7, 8 and 19): the reader that finds which of the
// five text layouts a file holds and lists its data sets, the readers of the layouts, and the
// conventions they share (card-image lines, keyword tests, numbers with standard
// uncertainties, fractions, labels, titles, CELL values and symmetry lines).
#pragma once

#include "import/importrecords.h"

#include <string>
#include <vector>

// Reads an ICSD file of any layout. True when a layout reader completed the import.
bool readicsd(bool fileOpen, int code);

// The layout readers: importStream at the start of the file; select true reads only the data
// set whose collection code is wantedCode, up to the next marker of its kind. True after
// finishimport.
bool readicsdcol(bool fileOpen, bool select, int wantedCode);     // layout 1
bool readicsdcoll(bool fileOpen, bool select, int wantedCode);    // layout 2
bool readicsdid(bool fileOpen, bool select, int wantedCode);      // layout 3
bool readicsdcoldate(bool fileOpen, bool select, int wantedCode); // layout 4
bool readicsddatafor(bool fileOpen, bool select, int wantedCode); // layout 5

// One fractional-coordinate field, cut at its first "(": a listed fraction keeps its table
// value, any other fraction p/q with its sign is computed, else the whole field must be a
// number. False when it is none of these.
bool icsdfraction(const std::string& text, double& value);

// Splits a line into words at blanks, commas, semicolons and tabs; at most max words.
std::vector<std::string> icsdwords(const std::string& line, size_t max = 64);

// The state and line handling every layout reader starts from.
class IcsdLayout
{
  public:
    // card: the layout is made of card images whose first character is dropped.
    IcsdLayout(bool card, bool select, int wantedCode);
    virtual ~IcsdLayout() = default;
    // Reads the data set to its end and completes the import.
    bool Read();

  protected:
    std::string line_; // the current line, without its line end (and carriage column)
    int lineNumber_ = 0;
    bool select_;           // still looking for the wanted data set
    bool inChosen_ = false; // reading the wanted data set of a multi-set file
    int wanted_;
    ImportHeader h_;

    // Reads the next line into line_; false at the end of the file.
    bool Next();
    // The line begins with the text (case ignored).
    bool Begins(const char* text) const;
    bool BeginsExact(const char* text) const;
    bool Contains(const char* text) const { return line_.find(text) != std::string::npos; }
    // count characters from a column of the file line (1-based); "" past the end.
    std::string Columns(int column, int count) const;
    std::string From(int column) const { return Columns(column, 1 << 20); }
    bool BlankColumns(int first, int last) const;
    // The title from a column of the file line, 75 characters.
    void Title(int column);
    // A title line: the first mineral-name line gives the title, else the first name line;
    // later ones are passed over. The title stands from the column. False for any other line.
    bool TitleLine(const char* mineral, const char* name, int column);
    // Adds an atom; a coordinate that does not read says so and adds nothing.
    void AddAtom(const std::string& element, const std::string& number, const std::string& x,
                 const std::string& y, const std::string& z);
    // An atom line with too few words, counted for the summary.
    void SkipAtom(const char* why);
    // The symbol of an "SGR" line: 13 characters from column 7, cut at "(" when asked, without
    // trailing blanks; an upper-case R from its third character on marks rhombohedral axes.
    void SpaceGroup(bool cutAtParenthesis);
    // The six cell values of a "CELL" style line from its word first. A value that does not
    // read says so and leaves the cell not found.
    enum class Prefix { DropTwo, ToEquals, None };
    void Cell(const std::vector<std::string>& words, size_t first, Prefix prefix);
    // The operator from a column to the end of the line, blanks removed.
    void Symmetry(int column);
    // The keyword lines of the card layouts: "SGR" (the symbol, cut at "(" when asked),
    // "CELL" (seven words: "Error reading CELL line" otherwise) and "SYM"; others pass.
    void CardKeyword(bool cutAtParenthesis, Prefix cellPrefix);
    // Called for every line while the data set is being read; false ends it.
    virtual bool Line() = 0;
    // While selecting: whether the line names a data set, and its collection code.
    virtual bool Start(int& code) const = 0;
    // While reading a chosen data set: whether the line opens the next one.
    virtual bool End() const = 0;
    // Called at the end of the data set before finishimport.
    virtual void Complete() {}

  private:
    bool card_;
    int offset_; // index of column 1 of the file line in line_, negated
    bool haveMineral_ = false, haveName_ = false; // title lines met
};

// The layouts whose records open with a " COL" marker line (1 and 4): the collection code
// follows the word "Code".
class IcsdColRecords : public IcsdLayout
{
  public:
    using IcsdLayout::IcsdLayout;

  protected:
    bool Start(int& code) const override;
    bool End() const override { return Begins("COL"); }
};

// The value of a number with an optional standard uncertainty: "5.640(2)" reads 5.64. The
// "(" is looked for before the last `keep` characters only. False when it is no number.
bool icsdnumber(const std::string& word, double& value, size_t keep = 0);
// The collection code of a marker word; 0 when it does not read.
int icsdcode(const std::string& word);
// The collection code after the word "Code" of a " COL " marker line.
int icsdcolcode(const std::string& line);
