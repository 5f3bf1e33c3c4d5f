// The records through which every structure reader hands over what it found (one atom at a
// time, then the file's header), and the services that take them into the data set: reset,
// atoms, symmetry operators, cell constraints, the SHELX keyword list and the completion.
#pragma once

#include <cstdint>
#include <string>

// One atom as a reader found it. Readers zero-fill it ({}), fill what their format gives and
// pass it by value; the completion keeps position, type and label.
struct ImportAtom {
    double x = 0, y = 0, z = 0;       // fractional, or Cartesian Angstrom without a cell
    double isoDisplacement = 0;       // isotropic displacement (temperature) factor
    double anisoDisplacement[6] = {}; // 11, 22, 33, 12, 13, 23
    double vector[4] = {};            // a vector attached to the atom
    double radius = 0;                // drawing radius
    int32_t type = 0;                 // atomic-number code; below 1: look the element up
    int32_t presentFlag = 0;          // every reader sets 1
    int32_t displacementKind = 0;     // -1 none, 6 B, 10 U isotropic, 0 and 8 anisotropic
    int32_t extraNumber = 0;          // an integer of the atom line (ICSD)
    int32_t rimColour[3] = {};
    int32_t fillColour[3] = {};
    int32_t rimPattern = 0;
    int32_t fillPattern = 0;
    int32_t pen = 0;
    int32_t hasVector = 0;
    char label[7] = {}; // at most 6 characters
    char wyckoff[9] = {};
    char labelCopy[8] = {};
    double occupancy = 0;      // readers' default 1.0
    double extraValue = 0;     // a second number of the atom line (ICSD)
    int32_t sequenceIndex = 0; // running index of the atom in the file
    int32_t serial = 0;        // atom number or atomic number as read
    char typeText[8] = {};     // element or type symbol as read
    uint8_t hasDisplacement = 0;
    // Which fields a free-form atom line gave: label, coordinates, type, radius, rim colour,
    // fill colour, rim pattern, fill pattern, pen.
    int32_t fieldGiven[9] = {};
};

// The file's header. Readers zero-fill it, set acentric to 1 and fill what they found.
struct ImportHeader {
    char spaceGroupHM[40] = {};
    char spaceGroupHall[40] = {};
    char spaceGroupNumberText[32] = {};
    char pointGroupSchoenflies[6] = {};
    char pointGroupHM[6] = {};
    char centringLetter[2] = {};
    char title[81] = {};
    int32_t spaceGroupNo = 0;        // 0 when none
    int32_t crystalSystem = 0;       // 0 derive from the cell; 1 triclinic .. 7 cubic, 8 Cartesian
    int32_t acentric = 0;            // 1: no centre of symmetry
    int32_t rhombohedralSetting = 0; // 0 not stated, 1 hexagonal axes, 2 rhombohedral axes
    int32_t latticeIndex = 0;        // 1 P .. 7 R; 0: from the symbol
    int32_t symbolKindRead = 0;      // not used
    int32_t inversionFlag = 0;
    int32_t uniqueAxis = 0; // set by constraincell
    int32_t cryPointGroupIndex = 0;
    double cell[6] = {}; // a, b, c Angstrom; alpha, beta, gamma degrees
    uint8_t cellFound = 0;
    uint8_t hasSymOps = 0;            // the reader stored symmetry operators
    uint8_t cartesianCoords = 0;      // CIF: Cartesian coordinates, fractMatrix filled
    int32_t drawKind = 0;             // MERIX structure kind; 6 = polymer or molecule
    int32_t cartPointSymmetry = 0;    // Cartesian point symmetry from cartSymFileName
    int32_t symOptionRead = 0;        // not used
    int32_t translationFlags[3] = {}; // per axis: 1 = no lattice translation (MERIX)
    int32_t cellLine = 0;             // file line of the cell (its last line); 0: not known
    char cartSymFileName[128] = {};
    // The fractionalisation matrix M column by column: M(i, j) (row i, column j, from 0) is
    // fractMatrix[3 * j + i]. Fractional = M Cartesian + fractVector.
    double fractMatrix[9] = {};
    double fractVector[3] = {};
};

// True while the element table loaded for the running import is usable.
extern bool elementTableLoaded;

// Clears the structure part of the data set for an import (cell 1, 1, 1, 90, 90, 90 degrees,
// no atoms, no operators, P) and loads the element table. mode 1 or more: custom
// operators; 2 or more: the identity operator stored first.
void resetstructure(int mode);

// Makes room for n input atoms. n comes from a file, so it sizes only a first allocation of
// at most kFirstAtomAllocation atoms; the array grows as atoms come. False after "New
// allocation for input atoms failed".
constexpr int kFirstAtomAllocation = 1000;
bool growinputatoms(int n);

// Appends one input atom: position, label and type. The label is stored as a data file
// keeps it: no blanks at either end; blanks, commas, semicolons and control characters
// within it become "_" (reported once, by reportlabelrepairs); an empty label is "_". A
// type below 1 is looked up in the element table: with the option "Type" (the default) from
// typeText, the file's element or type-symbol column, where that begins with an element
// symbol, else from lookupText (the label); with "Label" from lookupText. False (nothing
// appended) after "New allocation for input atoms failed". Every record taken goes to
// importServices.atomRead (importservices.h) as well.
bool addimportatom(const ImportAtom& atom, const char* lookupText, const char* typeText);

// An atom a reader passes over without a message of its own; reported once, with the count,
// by finishimport. why says why (a short text), line is the file line (0: unknown).
void skipimportatom(const char* why, int line);
// Atoms passed over since the last resetstructure.
int skippedimportatoms();
// Reports the atoms passed over once (how many, why, first line) and forgets them.
void reportskippedatoms();

// Reports once the labels whose characters a data file cannot keep (blanks, commas,
// semicolons, control characters), which addimportatom replaced by "_", and forgets them.
void reportlabelrepairs();

// Stores an imported text in the form a data file keeps it: control characters as blanks,
// no blanks at either end, cut to the field; oneWord drops every blank (texts the data file
// writes as one word).
void storeimportedtext(char* field, int fieldSize, const char* text, bool oneWord);
template <int N> void storeimportedtext(char (&field)[N], const char* text, bool oneWord = false)
{
    storeimportedtext(field, N, text, oneWord);
}

// Appends one operator text without its white space (as a data file keeps it). Refused with
// a message (nothing stored, false): a 193rd operator ("More than 192 symmetry lines") and a
// text over 31 characters.
bool addsymline(const char* text, int line = 0);
// The file line an operator was read from (0-based slot; 0: not known).
int symlineat(int slot);
// Appends an operator given as three rows (x, y and z coefficients, translation). Each
// translation is brought into [0, 1) and written as a fraction (1/2, 1/3, 2/3, 1/4, 3/4, 1/6,
// 5/6, within 0.01) or as a decimal; a coefficient not within 0.01 of -1, 0 or 1 refuses the
// operator with a message. False when nothing was stored.
bool addsymmatrix(const double rows[3][4]);

// Imposes the header's crystal system on its cell (angles compared with 90 exactly). A
// monoclinic cell sets the unique axis and keeps its angles where they are.
void constraincell(ImportHeader& header);

// Completes the import: atoms, title, symbols, cell, questions and symmetry. forceSymOps
// makes the stored operators the symmetry source whatever the options say. A structure that
// cannot be (below) is refused first, and nothing of the header is stored.
void finishimport(bool forceSymOps, ImportHeader header);

// A structure that cannot be: no atoms (refusenoatoms, below); a cell with an edge or angle of
// 0 or less, an angle of 180 degrees or more, no volume or a number that is not finite; an
// operator of the symmetry source that does not parse. The refusal names the file, the line
// where it is known and the values ("... - nothing was imported", caption "Error").
// importrefused says whether the
// running import was refused; the dispatcher clears it before a reader and turns a
// reader's success into failure after it.
bool importrefused();
void clearimportrefusal();
// Refuses the running import: "Cannot import <file name>: <what> - nothing was imported"
// (caption "Error").
void refuseimport(const std::string& what);
// The dispatcher's refusal of a structure without atoms: "No atoms found in import file"
// (caption "Error"). The completion itself goes on without atoms.
void refusenoatoms();
// The same check of the cell the data set holds now (angles in radians), for readers that
// set the cell themselves; false after the refusal.
bool modelcellpossible();
// The operator texts and space-group symbols of the data set in the form a data file keeps
// them: operators without blanks, symbols without blanks at their ends.
void keepfiletexts();

// The SHELX keywords that the SHELX reader passes over (a setting of the program).
bool isignoredcommand(const char* command);
void addignoredcommand(const char* command);

void setimportmolecule();
int importasmolecule();

// Sets AppState.scanValues to 0.
void clearscanvalues();

// Data the import reads but does not keep.
void addanisotropic(const void* record, int kind, int zero, int counter);
void addcrystalface(double h, double k, double l, double distance);
void addresidueinfo(const void* record);
void addextrarecord(int kind, const int32_t* words, int number);
void notephasekind();
void addconnection(int a, int b, int c);
bool reserveconnections(int n);

// A bounded copy of text into a fixed field, cut to the field and always terminated.
void copyimporttext(char* field, int fieldSize, const char* text);
template <int N> void copyimporttext(char (&field)[N], const char* text)
{
    copyimporttext(field, N, text);
}
