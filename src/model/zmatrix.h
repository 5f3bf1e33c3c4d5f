// The program-wide Z-matrix store that the molecule builder edits, its conversion into
// Cartesian atoms, the zmt file, the ZMAT.ATD listing and the hand-over of the converted atoms
// into the input atoms. Distances in Angstrom, angles in degrees, positions Cartesian; row and
// partner numbers are 1-based, store indices 0-based.
#pragma once

#include <cstdint>
#include <string>

constexpr int kZmatLabelSize = 8; // label bytes, terminator included
constexpr int kZmatLabelChars = 6; // characters a label keeps

// One row of the Z-matrix: one atom placed by its partners.
struct ZmatRow {
    char label[kZmatLabelSize]; // at most 6 characters
    int32_t type;               // atom-type number (type mod 100 is the element)
    int32_t anglePartner;       // 1-based row of the angle partner
    int32_t bondPartner;        // 1-based row of the bond partner
    int32_t dihedralPartner;    // 1-based row of the dihedral partner
    double distance;            // to the bond partner, Angstrom
    double angle;               // this atom - bond partner - angle partner, degrees
    double dihedral;            // dihedral partner - angle partner - bond partner - this atom,
                                // degrees, IUPAC sign
};

// One converted atom.
struct ZmatAtom {
    double position[3]; // Cartesian Angstrom
    int32_t type;
    char label[kZmatLabelSize];
};

// Slots of zmatOrientation.
constexpr int kZmatPosition = 0; // atom-1 position x, y, z
constexpr int kZmatVector = 3;   // atoms 1-2 vector x, y, z
constexpr int kZmatNormal = 6;   // atoms 1-2-3 plane normal x, y, z

// The store; it lives while the program runs and is not part of the data set. Both arrays
// always have the capacity zmatCapacity; records beyond zmatCount keep their contents.
extern ZmatRow* zmatRows;
extern ZmatAtom* zmatAtoms;  // the atoms of the last conversion, one per row
extern int32_t zmatCapacity; // records in each array
extern const int32_t zmatGrowStep; // 20: first capacity and growth step
extern int32_t zmatCount;    // rows in use
extern double zmatOrientation[9]; // position, vector, normal (slots above)
extern bool zmatFirstOpen;   // cleared by the builder's first opening
extern bool zmatWindowOpen;  // the ZMAT.ATD text window is open (the window keeps it)

// Grows both arrays by zmatGrowStep records (zero-filled). False, store unchanged, after
// "Increased allocation of memory for Z-matrix FAILED".
bool growzmatrix();
// Grows the store by whole steps until it holds rows + 1 records (0-based row rows); false
// after the growth message.
bool growzmatrixfor(int32_t row);

// Row operations on the store; a row at or beyond zmatCount is left alone (false).
bool insertzmatrow(int32_t row); // an "XX" row at row (0-based); grows the store when full
bool deletezmatrow(int32_t row); // rows behind it move up
bool swapzmatrows(int32_t row);  // rows row and row + 1
void clearzmatrix();             // zmatCount 0; the records stay

// The default orientation: atom 1 at the origin, vector (1, 0, 0), normal (0, 0, -1).
void defaultzmatorientation(double orientation[9]);
// Stores the builder's orientation fields: a zero vector becomes (1, 0, 0) and a zero normal
// (0, 0, -1), each after a warning; a normal not at right angles to the vector is replaced
// after the warning "Vector and plane not parallel - plane will be reset to default"; then
// vector and normal are scaled to unit length. True when the stored values differ from the
// typed ones in more than the scale (the fields should then be shown again).
bool storezmatorientation(const double edit[9]);

// The physical ranges of a row's values, which every row the store takes from a file or from
// the builder keeps: a distance from 0 to kZmatMaxDistance, a bond angle from 0 to 180 degrees,
// a dihedral from -360 to 360 degrees, partner numbers of 0 or more. In these ranges a row
// line of the zmt file ("%10.5f" for each value) stays well inside the line the reader takes.
constexpr double kZmatMaxDistance = 1000.0; // Angstrom; no molecule has a longer bond
constexpr double kZmatMaxAngle = 180.0;     // degrees
constexpr double kZmatMaxDihedral = 360.0;  // degrees, either sign
// "" when the row keeps the ranges, else what it breaks ("distance 1e+300 is outside 0 to 1000
// Angstrom"); a value that is not a number is "a value is not a number".
std::string zmatrowproblem(const ZmatRow& row);

// Converts rows 1..zmatCount into zmatAtoms under zmatOrientation. Checks first that every
// partner it uses names a distinct earlier row, that every value is a finite number and that
// no placement is degenerate; a refusal names the row in an error message and returns false
// with zmatAtoms unchanged. The view orientation of the atoms plot is not touched.
bool zmatrixtocart();

// The zmt file. Writing goes to a temporary file renamed over path; false after "File open
// failed", a write message, or a message naming a row outside the ranges (nothing written).
// Reading builds the new store aside and puts it in place only when the whole file was read;
// false, store unchanged, after a message naming file and line (a row outside the ranges and a
// line longer than the reader takes among them).
bool writezmatfile(const std::string& path);
bool readzmatfile(const std::string& path);
// The listing of the rows and the converted atoms (ZMAT.ATD); converts first. False after a
// message (the conversion's, or "Error opening ZMAT.ATD file").
bool writezmatlisting(const std::string& path);

// Makes the type of input atom i (0-based) one the element table knows: type 0 takes the
// element of the label; a type whose whole number, or whose element (type mod 100, not 0), is
// in the table stays; any other type becomes 1.
void checkinputatomtype(int i);
// The cell of a molecule: 1, 1, 1 Angstrom, right angles, Cartesian axes, no lattice
// translations, acentric. Symmetry is not touched.
void resetmoleculecell();
// Converts the store and puts the atoms behind the input atoms (replace false) or in place of
// them (true; the element table is reloaded first), then sets the molecule cell. False, input
// atoms and cell unchanged, when the conversion is refused or the array cannot grow.
bool zmatatomstoinput(bool replace);
