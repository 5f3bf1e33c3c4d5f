// The Hall-symbol reader: lattice letter, generators with their implied axes and direction
// codes, and the origin shift, after International Tables Vol. B, sect. A1.4.2 (S. R. Hall).
#include "cryst/sginfo.h"
#include "cryst/sgrotations.h"

#include <cctype>
#include <cstring>

namespace {

// Lattice letters of a Hall symbol and the lattice index the data set keeps for them.
struct LatticeLetter {
    char code;
    int latticeIndex;
};
// ReadHallSymbol rejects any letter outside these nine.
const LatticeLetter kLatticeLetters[] = {{'A', 2}, {'B', 3}, {'C', 4}, {'F', 5}, {'I', 6},
                                         {'P', 1}, {'R', 7}, {'S', 8}, {'T', 9}};

// Reader states; their order matters, a generator ends where the state steps back.
enum HallState {
    kBlank = 0,
    kMinus = 1,
    kDigit = 2,
    kOrder = 3,
    kAxis = 4,
    kDirCode = 5,
    // The only state that may repeat inside one generator, so several letters and a screw digit
    // can follow each other.
    kTranslation = 6,
    kOriginShift = 7
};

// One generator of a Hall symbol as it is read.
struct HallGenerator {
    bool improper;
    int order;    // rotation digit
    int refAxis;  // 0, 'x', 'y', 'z'
    int dirCode;  // 0, '"', '\'', '*' ('=' once completed)
    int screw;    // screw digit, 0 none
    int T[3];     // twelfths
    int R[9];
};

// NUL counts as a blank, so the end of the text closes an open generator.
bool IsHallBlank(char c) { return c == ' ' || c == '_' || c == '.' || c == '\t' || c == '\0'; }

const HallTranslation* FindHallTranslation(char c)
{
    // The first table entry with the letter wins.
    for (const HallTranslation& ht : HallTranslationTable)
        if (ht.letter == c)
            return &ht;
    return nullptr;
}

// The rotation matrix of one generator; false when no table row fits.
bool FindGeneratorRotMx(HallGenerator& g)
{
    // An order of 0 or below never has a matrix.
    if (g.order <= 0)
        return false;
    int dirCode = g.dirCode;
    int nPermutations = 0;
    // The identity takes code '.' and no permutation, and '*' is used unpermuted; otherwise a
    // missing code means '=' and the axis sets how often the z-based table matrix is conjugated by
    // the cyclic permutation: none for z, once for x, twice for y.
    if (g.order == 1) {
        dirCode = '.';
    } else if (dirCode != '*') {
        if (dirCode == 0)
            dirCode = '=';
        switch (g.refAxis) {
        case 'z': nPermutations = 0; break;
        case 'x': nPermutations = 1; break;
        case 'y': nPermutations = 2; break;
        default: return false;
        }
    }

    // Rows of one order run on from FirstRotationRow; the first with the wanted code is taken.
    int first = FirstRotationRow(g.order);
    if (first < 0)
        return false;
    for (int row = first; row < RotationTableSize && RotationTable[row].order == g.order; row++) {
        if (RotationTable[row].dirCode != dirCode)
            continue;
        for (int i = 0; i < 9; i++)
            g.R[i] = g.improper ? -RotationTable[row].matrix[i] : RotationTable[row].matrix[i];
        for (int k = 0; k < nPermutations; k++)
            ConjugateRotMx(g.R, AxisPermutationP3, AxisPermutationP3Inv);
        return true;
    }
    return false;
}

// The reading context of one Hall symbol after its lattice letter.
struct HallReader {
    SgInfo& sg;
    HallGenerator gen{};
    bool noGenerator = true; // no generator in progress
    int nGenerators = 0;     // generators completed
    int prevOrder = 0;       // order and axis of the previous generator
    int prevAxis = 0;

    explicit HallReader(SgInfo& s) : sg(s) {}

    // Always false, so callers can write return Fail(...).
    bool Fail(const char* text)
    {
        ReportSgError(&sg.error, text);
        return false;
    }

    void StartGenerator()
    {
        // A fresh generator is order 1 until a digit sets it.
        gen = HallGenerator{};
        gen.order = 1;
        noGenerator = false;
    }

    // Fills in the implied parts, builds the operation and closes the group over it.
    bool CompleteGenerator()
    {
        // Implied axes when none was written: the first generator lies along z; a 2-fold after a
        // 2- or 4-fold along x; a 2-fold after a 3- or 6-fold takes the previous axis with code
        // '\''; a 3-fold without code gets '*'. A 2-fold after a 1-fold keeps axis 0 and, without
        // a '*' code, is rejected below.
        if (gen.refAxis == 0) {
            if (nGenerators == 0) {
                gen.refAxis = 'z';
            } else if (gen.order == 2) {
                if (prevOrder == 2 || prevOrder == 4) {
                    gen.refAxis = 'x';
                } else if (prevOrder == 3 || prevOrder == 6) {
                    gen.refAxis = prevAxis;
                    if (gen.dirCode == 0)
                        gen.dirCode = '\'';
                }
            } else if (gen.order == 3 && gen.dirCode == 0) {
                gen.dirCode = '*';
            }
        }
        // Recorded with the completed axis, before the matrix look-up, so the next generator's
        // defaults see it.
        prevOrder = gen.order;
        prevAxis = gen.refAxis;

        if (!FindGeneratorRotMx(gen))
            return Fail("Error: Illegal generator or need explicit axis symbol");
        // Screw digit k of an n-fold adds k*STBF/n along its axis: "61" adds STBF/6 to the z
        // translation. Only plain x, y or z axes without a code take a screw.
        if (gen.screw) {
            int axis;
            switch (gen.refAxis) {
            case 'x': axis = 0; break;
            case 'y': axis = 1; break;
            case 'z': axis = 2; break;
            default: axis = -1; break;
            }
            if (gen.dirCode != 0 || axis < 0)
                return Fail("Error: Screw for non-principal direction");
            gen.T[axis] += gen.screw * STBF / gen.order;
        }

        SeitzMx s;
        std::memcpy(s.R, gen.R, sizeof s.R);
        for (int i = 0; i < 3; i++)
            s.T[i] = PositiveModulo(gen.T[i], STBF);
        if (Add2ListSeitzMx(sg, s) < 0)
            return false;
        // Outstanding centring translations are added once a generator is in the list.
        if (sg.latticeTrStatus == -1 && AddLatticeTranslations(sg, *sg.lattice) < 0)
            return false;
        nGenerators++;
        noGenerator = true;
        return true;
    }

    // Reads the generators from text up to and including its terminating NUL.
    bool ReadGenerators(const char* text)
    {
        // Each character selects a state, and the step from the previous state decides whether the
        // generator in progress ends. Example "61 2": '6' is an order; '1' is below 6 with no
        // screw or code yet, so it becomes a screw; the blank completes the generator and '2'
        // opens the next.
        int state = kBlank;
        const char* p = text;
        for (;; p++) {
            // Case does not matter; 'q' and '+' stand for the two direction-code quotes.
            int c = std::tolower(static_cast<unsigned char>(*p));
            if (c == 'q')
                c = '\'';
            else if (c == '+')
                c = '"';

            int prevState = state;
            int digit = 0;
            // Translation letters are checked before every other character class.
            const HallTranslation* letter = FindHallTranslation(static_cast<char>(c));
            if (letter)
                state = kTranslation;
            else if (IsHallBlank(static_cast<char>(c)))
                state = kBlank;
            else if (c == '"' || c == '\'' || c == '*')
                state = kDirCode;
            else if (c == '(')
                state = kOriginShift;
            else if (c == '-')
                state = kMinus;
            else if (c == 'x' || c == 'y' || c == 'z')
                state = kAxis;
            else if (c >= '1' && c <= '6') {
                digit = c - '0';
                state = kDigit;
            } else
                return Fail("Error: Illegal character in Hall symbol");

            if (state == kDigit) {
                // A digit below the current order is a screw only while no screw and no code has
                // been read; otherwise it is a new order, and 5 is rejected.
                if (!noGenerator && digit < gen.order && gen.screw == 0 && gen.dirCode == 0)
                    state = kTranslation;
                else if (digit == 5)
                    return Fail("Error: Illegal 5-fold rotation");
                else
                    state = kOrder;
            }

            if (!noGenerator) {
                // A blank, a bracket, a fall to an earlier state or a repeat of any state but
                // translation ends the generator: "2x" continues, "22" and "2 2" give two
                // generators.
                bool ends = state == kBlank || state == kOriginShift || state < prevState ||
                            (state == prevState && state != kTranslation);
                // A code may come before the axis without starting a new generator.
                if (state == kAxis && prevState == kDirCode && gen.refAxis == 0)
                    ends = false;
                if (ends && !CompleteGenerator())
                    return false;
            }

            // Blanks and the bracket carry no content; any other state opens a generator when none
            // is in progress.
            if (state != kBlank && state != kOriginShift) {
                if (noGenerator)
                    StartGenerator();
                switch (state) {
                case kMinus: gen.improper = true; break;
                case kOrder: gen.order = digit; break;
                case kAxis: gen.refAxis = c; break;
                case kDirCode: gen.dirCode = c; break;
                case kTranslation:
                    // Letters add their vectors, so several letters sum; a digit in this state is
                    // the screw.
                    if (letter)
                        for (int i = 0; i < 3; i++)
                            gen.T[i] += letter->t[i];
                    else
                        gen.screw = digit;
                    break;
                default: break;
                }
            }

            // The generator before the bracket was completed above; the rest of the text is the
            // origin shift.
            if (state == kOriginShift)
                return ReadOriginShift(p + 1);
            // The NUL was handled as a blank, so the last generator is already complete.
            if (*p == '\0')
                return true;
        }
    }

    // Reads "x y z)" after the bracket: three digits 0..6 in twelfths, each with an optional
    // minus; the terminating NUL closes an open bracket.
    bool ReadOriginShift(const char* p)
    {
        // Example: "0 0 -1)" sets originShift to (0, 0, -1); a doubled '-', a fourth value or a
        // non-blank after ')' is an error.
        int nValues = 0;
        bool closed = false;
        bool minus = false;
        for (;; p++) {
            char c = *p;
            // After ')' only blanks may follow.
            if (closed) {
                if (c == '\0')
                    return true;
                if (IsHallBlank(c))
                    continue;
                return Fail("Error: Too much origin shift values");
            }
            // Fewer than three values fails, whether ')' or the end closes the bracket.
            if (c == ')' || c == '\0') {
                if (nValues != 3)
                    return Fail("Error: Missing origin shift values");
                closed = true;
                if (c == '\0')
                    return true;
            } else if (IsHallBlank(c)) {
                continue;
            } else if (c == '-') {
                if (minus)
                    return Fail("Error: Illegal origin shift value");
                minus = true;
            } else if (c >= '0' && c <= '6') {
                if (nValues == 3)
                    return Fail("Error: Too much origin shift values");
                sg.originShift[nValues++] = minus ? -(c - '0') : c - '0';
                minus = false;
            } else {
                return Fail("Error: Illegal origin shift value");
            }
        }
    }
};

} // namespace

void ReadHallSymbol(const char* text, SgInfo& sg)
{
    // A null text reads as empty and reports a missing lattice type.
    const char* p = text ? text : "";
    bool minusSeen = false;
    for (;; p++) {
        char c = *p;
        if (c == '\0') {
            ReportSgError(&sg.error, "Error: Lattice type not specified");
            return;
        }
        // Only the first '-' before the letter adds the inversion; a second is taken as the
        // lattice letter and rejected.
        if (c == '-' && !minusSeen) {
            minusSeen = true;
            if (AddInversion(sg) < 0)
                return;
            continue;
        }
        if (IsHallBlank(c))
            continue;

        char code = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Set before the letter is checked, so it holds a rejected letter too.
        sg.centringLetter = code;
        const LatticeLetter* found = nullptr;
        for (const LatticeLetter& ll : kLatticeLetters)
            if (ll.code == code)
                found = &ll;
        if (!found) {
            ReportSgError(&sg.error, "Error: Illegal lattice code");
            return;
        }
        sg.latticeIndex = found->latticeIndex;
        // The centring translations are added at once, before any generator.
        sg.lattice = LatticeTypeByCode(code);
        if (AddLatticeTranslations(sg, *sg.lattice) < 0)
            return;
        break;
    }

    HallReader reader(sg);
    // Reading resumes just after the lattice letter; any failure is left in sg.error, nothing is
    // returned.
    reader.ReadGenerators(p + 1);
}
