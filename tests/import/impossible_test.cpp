// Structures that cannot be: a cell without volume, an edge or angle of 0, an operator that
// does not parse. Whatever the format, the import is refused with one message that names
// the file, the line where the reader knows it and the values.
#include "import/importfixture.h"
#include "import/importservices.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace {

class ImpossibleStructure : public ImportTest {};

// A file of a format (its import code) that the import refuses with this message.
struct RefusedFile {
    const char* name;
    int code;
    const char* file;
    std::string text;
    const char* message;
};

const char* const kCifAtoms = "loop_\n_atom_site_label\n_atom_site_fract_x\n"
                              "_atom_site_fract_y\n_atom_site_fract_z\nNa1 0 0 0\n";

} // namespace

TEST_F(ImpossibleStructure, IsRefusedWithTheFileLineAndValues)
{
    const RefusedFile cases[] = {
        {"CIF angles of a flat cell", 3, "flat.cif",
         std::string("data_f\n_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\n"
                     "_cell_angle_alpha 120\n_cell_angle_beta 120\n_cell_angle_gamma 120\n") +
             kCifAtoms,
         "Cannot import flat.cif: the cell in line 7 (a 4, b 4, c 4, alpha 120, beta 120, "
         "gamma 120) has no volume - nothing was imported"},
        {"CIF operator that does not parse", 3, "op.cif",
         std::string("data_o\n_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\nloop_\n"
                     "_symmetry_equiv_pos_as_xyz\n'x, y, z'\n'-x, , z'\n") +
             kCifAtoms,
         "Cannot import op.cif: the symmetry operator \"-x,,z\" in line 8 is not an operator - "
         "nothing was imported"},
        {"SHELX angle of 0", 2, "zero.ins",
         "TITL z\nCELL 0.71 5 5 5 0 90 90\nLATT 1\nSFAC C\nC1 1 0.1 0.2 0.3\nEND\n",
         "Cannot import zero.ins: the cell in line 2 (a 5, b 5, c 5, alpha 0, beta 90, gamma "
         "90) has an angle outside 0 to 180 degrees - nothing was imported"},
        {"SHELX operator that does not parse", 2, "symm.ins",
         "TITL s\nCELL 0.71 5 5 5 90 90 90\nLATT -1\nSYMM X, Y\nSFAC C\nC1 1 0.1 0.2 0.3\nEND\n",
         "Cannot import symm.ins: the symmetry operator \"X,Y\" in line 4 is not an operator - "
         "nothing was imported"},
        {"GSAS edge of 0", 12, "zero.exp",
         "CRS1    PNAM  z\nCRS1  ABC      5.0 0.0 7.0\nCRS1  ANGLES   90 90 90\n"
         "CRS1  SG SYM  P 1\nCRS1  AT  1A  C  0.1 0.2 0.3 1.0 C1\n",
         "Cannot import zero.exp: the cell in line 3 (a 5, b 0, c 7, alpha 90, beta 90, gamma "
         "90) has an edge of length 0 or less - nothing was imported"},
        {"free-form cell without a line", 0, "neg.inp", "CELL 5 5 -5 90 90 90\nNA1 0 0 0\n",
         "Cannot import neg.inp: the cell (a 5, b 5, c -5, alpha 90, beta 90, gamma 90) has an "
         "edge of length 0 or less - nothing was imported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freetestdataset();
        rec.log.clear();
        EXPECT_FALSE(importtext(c.code, c.text, c.file));
        EXPECT_TRUE(rec.Saw(c.message)) << rec.Texts();
        EXPECT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_TRUE(importrefused());
        EXPECT_EQ(importStream, nullptr);
    }
    // The next import starts without the refusal.
    freetestdataset();
    rec.log.clear();
    EXPECT_TRUE(importtext(3,
                           std::string("data_g\n_cell_length_a 4\n_cell_length_b 4\n"
                                       "_cell_length_c 4\n") +
                               kCifAtoms,
                           "good.cif"))
        << rec.Texts();
    EXPECT_FALSE(importrefused());
}

// The symbol chosen as the symmetry source, the operators are not used and not judged.
TEST_F(ImpossibleStructure, OperatorsNotUsedAreNotJudged)
{
    importServices.askOptions = [] {
        AppState.importSymmetrySource = 1;
        return true;
    };
    const std::string text = std::string("data_o\n_cell_length_a 4\n_cell_length_b 4\n"
                                         "_cell_length_c 4\n_symmetry_space_group_name_H-M "
                                         "'P 1'\nloop_\n_symmetry_equiv_pos_as_xyz\n'x, y, z'\n"
                                         "'-x, , z'\n") +
                             kCifAtoms;
    EXPECT_TRUE(importtext(3, text, "op.cif")) << rec.Texts();
    EXPECT_FALSE(rec.Saw("Cannot import")) << rec.Texts();
    EXPECT_EQ(ModelData.spaceGroupNo, 1);
}

// A pure translation that is no lattice's centring (nor, with the translations listed before
// it, part of one lattice's centring) makes a list that is no space group: the import is
// refused at once, naming the operator and its line, instead of closing the translations
// under addition (1,727 of them for steps of 1/12) and importing anyway.
TEST_F(ImpossibleStructure, TranslationOfNoLatticeIsRefusedAtOnce)
{
    const RefusedFile cases[] = {
        {"CIF steps of 1/12", 3, "twelfth.cif",
         std::string("data_t\n_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\nloop_\n"
                     "_symmetry_equiv_pos_as_xyz\nx+1/12,y,z\nx,y+1/12,z\nx,y,z+1/12\n") +
             kCifAtoms,
         "Cannot import twelfth.cif: the symmetry operator \"x+1/12,y,z\" in line 7 is a "
         "translation by (1/12, 0, 0), which is no lattice's centring - nothing was imported"},
        {"SHELX steps of 1/12", 2, "twelfth.ins",
         "TITL t\nCELL 0.71 4 4 4 90 90 90\nLATT -1\nSYMM x+1/12,y,z\nSYMM x,y+1/12,z\n"
         "SYMM x,y,z+1/12\nSFAC NA\nNA1 1 0 0 0 11 0.05\nEND\n",
         "Cannot import twelfth.ins: the symmetry operator \"x+1/12,y,z\" in line 4 is a "
         "translation by (1/12, 0, 0), which is no lattice's centring - nothing was imported"},
        {"CIF half an edge", 3, "half.cif",
         std::string("data_h\n_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\nloop_\n"
                     "_symmetry_equiv_pos_as_xyz\nx,y,z\n-x,-y,-z\nx+1/2,y,z\n") +
             kCifAtoms,
         "Cannot import half.cif: the symmetry operator \"x+1/2,y,z\" in line 9 is a "
         "translation by (1/2, 0, 0), which is no lattice's centring - nothing was imported"},
        {"WIEN2K half of c in an F cell", 21, "half.struct",
         "Cu\nF   LATTICE,NONEQUIV.ATOMS:  1 225_Fm-3m\nMODE OF CALC=RELA unit=bohr\n"
         "  7.670000  7.670000  7.670000 90.000000 90.000000 90.000000\n"
         "ATOM  -1: X=0.00000000 Y=0.00000000 Z=0.00000000\n"
         "          MULT= 1          ISPLIT= 2\n"
         "Cu1        NPT=  781  R0=0.00010000 RMT=    2.2300       29.00000\n"
         "LOCAL ROT MATRIX:    1.0000000 0.0000000 0.0000000\n"
         "                     0.0000000 1.0000000 0.0000000\n"
         "                     0.0000000 0.0000000 1.0000000\n"
         "   2      NUMBER OF SYMMETRY OPERATIONS\n"
         " 1 0 0 0.00000000\n 0 1 0 0.00000000\n 0 0 1 0.00000000\n       1\n"
         " 1 0 0 0.00000000\n 0 1 0 0.00000000\n 0 0 1 0.50000000\n       2\n",
         "Cannot import half.struct: the symmetry operator \"+x,+y,1/2+z\" in line 16 is a "
         "translation by (0, 0, 1/2), which is no lattice's centring - nothing was imported"},
        {"CIF centrings of C and I together", 3, "ci.cif",
         std::string("data_c\n_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\nloop_\n"
                     "_symmetry_equiv_pos_as_xyz\nx,y,z\nx+1/2,y+1/2,z\nx+1/2,y+1/2,z+1/2\n") +
             kCifAtoms,
         "Cannot import ci.cif: the symmetry operator \"x+1/2,y+1/2,z+1/2\" in line 9 is a "
         "translation by (1/2, 1/2, 1/2); with those before it, no lattice's centring - nothing "
         "was imported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freetestdataset();
        rec.log.clear();
        const std::string path = dir.write(c.file, c.text);
        // The best of three, so that a busy machine does not fail the test; the closure of
        // all sums took 0.9 s.
        double seconds = 1e9;
        for (int run = 0; run < 3 && seconds >= 0.1; ++run) {
            rec.log.clear();
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(importpath(c.code, path));
            seconds = std::min(
                seconds,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        EXPECT_LT(seconds, 0.1);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, c.message);
        EXPECT_LT(rec.log[0].text.size(), 200u);
        EXPECT_TRUE(importrefused());
    }
}
