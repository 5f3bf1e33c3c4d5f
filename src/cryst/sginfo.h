// The space-group engine: symmetry operations as integer Seitz matrices, their closure into a
// group, the Hall-symbol reader and writer, and the completion of a group description (SgInfo).
// Hall notation after International Tables for Crystallography Vol. B, sect. 1.4, Table A1.4.2.
//
// Conventions: fractional coordinates, column vectors, x' = R x + T / STBF. A rotation is nine
// integers row-major (R[3 r + c]: coefficient of input coordinate c in output coordinate r).
// Translations are integers in twelfths of a cell edge, normalised into 0..11 unless a field
// says otherwise. All arithmetic is exact integer arithmetic. Routines that can fail return -1
// (or 0 where said) and keep the first error of an operation in SgInfo.error.
#pragma once

#include <string>

// ---------------------------------------------------------------------------------------------
// CONSTANTS
// ---------------------------------------------------------------------------------------------
constexpr int STBF = 12;              // translation base: translations are twelfths of an edge
constexpr int SgListCapacity = 192;   // operations of the largest group (F m-3m: 48 x 4 centrings)
constexpr int MaxLenHallSymbol = 39;  // characters of a written Hall symbol
constexpr int SgMaxGenerators = 4;    // cubic: fourfold, twofold, threefold and an inversion

// ---------------------------------------------------------------------------------------------
// TYPES
// ---------------------------------------------------------------------------------------------

// One symmetry operation x' = R x + T / 12.
struct SeitzMx {
    int R[9]; // rotation, row-major
    int T[3]; // translation of output coordinate r, twelfths (0..11 once normalised)
};

// What kind of rotation a matrix is and where its axis points.
struct RotMxInfo {
    int eigenVector[3]; // axis (or mirror normal) direction; 0 0 0 for identity and inversion
    int order;          // 1, 2, 3, 4, 6 proper; -1, -2, -3, -4, -6 improper; 0 not crystallographic
    int inverse;        // 1: the proper part is the inverse of the table matrix (orders 3, 4, 6)
    int refAxis;        // 'z', 'x', 'y' for the three-axis kinds of the rotation table, else 'o'
    int dirCode;        // table code: '.', '=', '"', '\'', '|', '\\', '*'
};

// A lattice type: code letter and its centring translations (the first always 0 0 0).
struct LatticeType {
    char code;      // 'P', 'A', 'B', 'C', 'I', 'R', 'S', 'T', 'F'
    int nTrVector;  // number of centring translations, 1..4
    int trVector[4][3]; // twelfths
};

// A row of the settings table; declared with the table.
struct TabSgName;

// The first error of one engine operation; later reports are dropped so the cause survives.
struct SgError {
    std::string text; // empty: no error pending
    bool pending() const { return !text.empty(); }
    void clear() { text.clear(); }
};

struct SgInfo;
// Empty list, lattice P, no symbols, no error; the list capacity is kept.
void ResetSgInfo(SgInfo& sg);

// The description of one space group while it is built and once it is complete. A new record
// is reset and ready for ReadHallSymbol or Add2ListSeitzMx.
struct SgInfo {
    SgInfo() { ResetSgInfo(*this); }

    int centric = 0;            // 0 none met; 1 inversion at the origin listed; -1 (completed)
                                // centrosymmetric at the origin, only proper operations listed
    int inversionOffOrigin = 0; // 1: an inversion whose translation is no lattice vector listed
    const LatticeType* lattice = nullptr; // current lattice; P after ResetSgInfo
    int latticeTrStatus = 0;    // -1 widened, centrings not yet listed; 1 listed; 0 neither/removed
    int originShift[3] = {0, 0, 0}; // twelfths, -6..6: read from the Hall symbol or written to it
    int listCount = 0;          // entries in listSeitzMx / listRotMxInfo
    int listCapacity = SgListCapacity; // at most SgListCapacity
    SeitzMx listSeitzMx[SgListCapacity] = {};     // entry 0 is the identity once the list is not empty
    RotMxInfo listRotMxInfo[SgListCapacity] = {}; // description of each entry, same index
    int xtalSystem = 0;         // 1 triclinic .. 7 cubic (XS_ constants), 0 none
    int uniqueAxis = 0;         // 'x', 'y', 'z' or 'o' of the principal rotation; 0 none
    int generatorCount = 0;     // 0..SgMaxGenerators
    int generatorIndex[SgMaxGenerators] = {0, 0, 0, 0}; // list indices of the generators
    std::string hallSymbol;     // written by completion, at most MaxLenHallSymbol characters
    const TabSgName* tabSgName = nullptr; // table entry of this setting, or none

    // Data-set values the engine derives; the set-up entry points copy them into ModelData
    // only when the whole set-up succeeds.
    char centringLetter = 0;    // lattice letter read from a Hall symbol (upper case, even if
                                // illegal); 0 when none was read
    int latticeIndex = 0;       // 1 P, 2 A, 3 B, 4 C, 5 F, 6 I, 7 R, 8 S, 9 T; 0 not read
    int pointGroupNumber = 0;   // PointGroupNumberTable number written by BuildGeneratorList

    SgError error;              // first error of the current operation
};

// Crystal systems (SgInfo.xtalSystem).
enum {
    XS_Unknown = 0,
    XS_Triclinic = 1,
    XS_Monoclinic = 2,
    XS_Orthorhombic = 3,
    XS_Tetragonal = 4,
    XS_Trigonal = 5,
    XS_Hexagonal = 6,
    XS_Cubic = 7
};

// ---------------------------------------------------------------------------------------------
// ERRORS
// ---------------------------------------------------------------------------------------------

// Stores text as the pending error unless one is pending already; returns the pending text.
// A null err drops the report (used where a caller has nowhere to keep it).
const char* ReportSgError(SgError* err, const std::string& text);

// ---------------------------------------------------------------------------------------------
// MATRICES (sgmatrix.cpp)
// ---------------------------------------------------------------------------------------------

int PositiveModulo(int t, int m);                // t mod m in 0..m-1; t when m <= 0
void SeitzMxProduct(SeitzMx& out, const SeitzMx& a, const SeitzMx& b); // a after b, T mod 12
void RotMxProduct(int out[9], const int a[9], const int b[9]);         // out = a b
void ConjugateRotMx(int r[9], const int m[9], const int mInv[9]);      // r = m r mInv
void AdjointRotMx(const int r[9], int out[9]);   // adjugate (the inverse when det = 1)
int RotMxDeterminant(const int r[9]);
int RotMxTrace(const int r[9]);
void RotateVector(int out[3], const int r[9], const int v[3], int base); // R v, mod base if > 0
int RotationType(const int r[9]);                // 1..6 / -1..-6 from det and trace; 0 none
// Rotation type of r (0: no crystallographic rotation of the table) and, when info is given,
// its full description.
int GetRotMxInfo(const int r[9], RotMxInfo* info, SgError* err = nullptr);

// ---------------------------------------------------------------------------------------------
// LATTICES AND THE OPERATION LIST (sglist.cpp)
// ---------------------------------------------------------------------------------------------

// The lattice type of a code letter (P A B C F I R S T); nullptr for another letter.
const LatticeType* LatticeTypeByCode(char code);
int IsLatticeVector(const LatticeType& lattice, const int t[3]);  // 1 or 0
// 1 rotations differ; 0 equal up to a centring translation; -1 same rotation, other coset.
int SameSeitzMxModLattice(const LatticeType& lattice, const SeitzMx& a, const SeitzMx& b);

const RotMxInfo* RotMxInfoAt(SgInfo& sg, int i, RotMxInfo& buffer); // nullptr on error
int AppendSeitzMx(SgInfo& sg, const SeitzMx& s);     // 1 appended, 0 present, -1 error
int ClassifySpecialSeitzMx(SgInfo& sg, const SeitzMx& s, bool widen); // bits, see sglist.cpp
int Add2ListSeitzMx(SgInfo& sg, const SeitzMx& s);   // s and its closure; 0 or -1
int AddLatticeTranslations(SgInfo& sg, const LatticeType& lattice); // 0 or -1
int AddInversion(SgInfo& sg);                         // inversion at the origin; 0 or -1

// ---------------------------------------------------------------------------------------------
// HALL SYMBOLS (sghallread.cpp, sghallwrite.cpp)
// ---------------------------------------------------------------------------------------------

// Fills the list from a Hall symbol; success is an empty sg.error afterwards.
void ReadHallSymbol(const char* text, SgInfo& sg);
// Writes sg.hallSymbol from the generators, searching an origin shift unless keepShift.
int MakeHallSymbol(SgInfo& sg, bool keepShift);     // 0 or -1
int BuildHSym(SgInfo& sg);                          // 1 written, 0 not with this shift, -1 error

// ---------------------------------------------------------------------------------------------
// COMPLETION (sgcomplete.cpp, sgsort.cpp, sgsystem.cpp)
// ---------------------------------------------------------------------------------------------

int CompleteSgInfo(SgInfo& sg);                     // 0 or -1
int ShiftOrigin(SgInfo& sg);                        // 0 nothing to do, 1 shifted
int DropLatticeDuplicates(SgInfo& sg);              // 0 or -1
int ResolveInversion(SgInfo& sg);                   // 0 or -1
void ChooseTranslationRep(SgInfo& sg);
void SortSgInfoList(SgInfo& sg);                    // judged by sg.error
int CompareListEntries(SgInfo& sg, int a, int b);   // < 0: entry a sorts first
int FindXtalSystem(SgInfo& sg);                     // XS_ value, 0 on failure
// Index of the first non-inverse entry of that order (honourSign: sign too), axis and code
// (0 matches any); -1 when none.
int FindListEntry(SgInfo& sg, int order, bool honourSign, int refAxis, int dirCode);
int BuildGeneratorList(SgInfo& sg);                 // 0 or -1; sets sg.pointGroupNumber

// Point groups in the program's numbering (1 C1 .. 32 Oh).
struct PointGroupName {
    int number;
    const char* schoenflies; // "C2h"
    const char* hermannMauguin; // "2/m"
};
extern const PointGroupName PointGroupNumberTable[32];

// ---------------------------------------------------------------------------------------------
// SETTINGS TABLE SERVICES (defined with the table, sgtable*.cpp)
// ---------------------------------------------------------------------------------------------

// The Hall symbol of a table entry, with its leading blank or '-'.
const char* TabSgNameHall(const TabSgName& entry);
// The first table entry whose Hall symbol equals hall exactly; nullptr when none.
const TabSgName* FindTabSgNameByHall(const char* hall);

// ---------------------------------------------------------------------------------------------
// TEXTS (sgformat.cpp)
// ---------------------------------------------------------------------------------------------

constexpr int SgFractionBufferSize = 40; // room of a fraction text, terminator included
constexpr int SgXYZBufferSize = 80;      // room of an operator text, terminator included

int GreatestCommonDivisor(int a, int b);                     // >= 0; gcd(a, 0) = |a|
void ReduceFraction(int n, int d, int& nOut, int& dOut);     // lowest terms, d > 0
// n / d as "-2/3" (or ".5" when decimal) into buffer; nullptr when it does not fit.
const char* FormatFraction(int n, int d, bool decimal, char* buffer, int size,
                           SgError* err = nullptr);
// An operation as "-X,1/2+Y,1/2-Z"; rotation elements / rBase, translations / tBase.
// separator nullptr means ","; nullptr result when the text does not fit the buffer.
const char* RTMx2XYZ(const SeitzMx& m, int rBase, int tBase, bool decimal, bool trFirst,
                     bool lowerCase, const char* separator, char* buffer, int size,
                     SgError* err = nullptr);
