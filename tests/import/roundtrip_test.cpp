// An import written to a data file and read back: the same atoms to six decimals,
// the same cell and the same operators.
#include "import/roundtrip.h"
#include "import/importservices.h"

#include "app/startupdefaults.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class ImportRoundTrip : public ImportTest {};

} // namespace

TEST_F(ImportRoundTrip, ImportSavedAndReadBackIsTheSame)
{
    // Structures in the second monoclinic setting are offered the turn that brings the unique
    // axis to z; declined, the structure stays as read. mmCIF and PDB files are asked whether
    // to go back to the crystal.
    const struct {
        const char* file; // under the fixture folder
        bool monoclinicB;
        int code = 0;
        int dataSet = 0; // answered by the data-set chooser
        bool toCrystal = false;
    } cases[] = {{"freeform/keywords.inp", true},
                 {"freeform/hall.inp", true},
                 {"freeform/fields_default_tfu.inp", false},
                 {"shelx/p21c.ins", true, 2},
                 {"gsas/two_phases.exp", true, 12, 2},
                 {"fullprof/two_phases.pcr", true, 14, 2},
                 {"cif/quartz.cif", false, 3},
                 {"cif/syntax.cif", true, 3},
                 {"cif/mmcif_mono.cif", true, 3, 0, true},
                 {"pdb/elements.pdb", false, 15},
                 {"pdb/scale_mono.pdb", true, 15, 0, true},
                 {"holm/pmmm.inp", false, 20},
                 {"wien2k/cu_f.struct", false, 21},
                 {"iza/abw.iza", false, 22}};
    static int dataSet = 0;
    ModelData.shelxKeywordCount = kStartShelxKeywordCount;
    for (int i = 0; i < kStartShelxKeywordCount; ++i)
        copyimporttext(ModelData.shelxKeywords[i], kStartShelxKeywords[i]);
    importServices.chooseDataSet = [] { return dataSet; };
    for (const auto& c : cases) {
        dataSet = c.dataSet;
        const char* file = c.file;
        SCOPED_TRACE(file);
        freetestdataset();
        rec.log.clear();
        if (c.monoclinicB)
            rec.AnswerTo("Monoclinic crystals in the second setting", MsgAnswer::Cancel);
        if (c.toCrystal)
            rec.AnswerTo("Convert back to crystal", MsgAnswer::Yes);
        rec.answers.assign(4, MsgAnswer::No); // any other question of the completion
        ASSERT_TRUE(importpath(c.code, fixture(file))) << rec.Texts();
        rec.answers.clear();
        StructureImage imported;
        expectsamereadback(dir.file("roundtrip.knr"), rec, imported);
        rec.CheckAllAnswersTaken();
    }
}

TEST_F(ImportRoundTrip, FixedColumnImportsSavedAndReadBackAreTheSame)
{
    const char* const kKeep = "Change symmetry operators as just noted?";
    const char* const kTurn = "Monoclinic crystals in the second setting";
    const struct {
        int code;
        const char* file;
        std::vector<const char*> questions; // answered Cancel
    } cases[] = {
        {1, "fdat/single.fdt", {kTurn}},
        {4, "dbws/quartz.dbw", {"rotated 30 degrees on z"}},
        {5, "lhpm/rutile.lhp", {}},
        // The operators list the centre of symmetry of an acentric header; kept as read.
        {9, "ortep/p21c.ort", {kKeep, kTurn}},
        {11, "rietan/p21c.xyz", {kKeep, kTurn}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        freetestdataset();
        rec.log.clear();
        for (const char* q : c.questions)
            rec.AnswerTo(q, MsgAnswer::Cancel);
        ASSERT_TRUE(importpath(c.code, fixture(c.file))) << rec.Texts();
        StructureImage imported;
        expectsamereadback(dir.file("roundtrip.knr"), rec, imported);
        rec.CheckAllAnswersTaken();
    }
}

TEST_F(ImportRoundTrip, DatabaseImportsSavedAndReadBackAreTheSame)
{
    const struct {
        int code;
        const char* file;
    } cases[] = {{6, "icsd/nacl_col.ret"},       {7, "icsd/nacl_coll.ret"},
                 {8, "icsd/nacl_id.cry"},        {19, "icsd/nacl_coldate.ret"},
                 {6, "icsd/nacl_datafor.fnd"},   {13, "ammineral/nacl.amc"},
                 {13, "ammineral/offset.amc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        freetestdataset();
        rec.log.clear();
        // The monoclinic structure is offered the turn on import and on reading back.
        rec.keyed.clear();
        rec.AnswerTo("Monoclinic crystals in the second setting", MsgAnswer::Cancel);
        rec.AnswerTo("Monoclinic crystals in the second setting", MsgAnswer::Cancel);
        ASSERT_TRUE(importpath(c.code, fixture(c.file))) << rec.Texts();
        StructureImage imported;
        expectsamereadback(dir.file("roundtrip.knr"), rec, imported);
    }
    rec.keyed.clear();
}

// The rhombohedral-axes and centric flags that opening a data file derives again (from the
// cell and from the point group) are those the import left: a WIEN2K list that holds the
// inversion but whose group has no symbols, and CIF symbols whose axes remark contradicts
// the cell, saved and opened again, keep both. The axes flag follows the cell, worked out by
// hand: hexagonal or cubic axes 0, equal edges and equal angles other than 90 degrees 1.
TEST_F(ImportRoundTrip, AxesAndCentricFlagsOpenAsSaved)
{
    const std::string atoms = "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                              "_atom_site_fract_z\nNa1 0 0 0\nCl1 0.5 0.5 0.5\n";
    const struct {
        const char* name;
        int code;
        std::string path;
        int rhombohedralAxes;
    } cases[] = {
        {"WIEN2K list with the inversion", 21,
         std::string(KELNARO_TEST_DATA_DIR) + "/realfiles/wien2k/si111.struct", 0},
        {"remark of rhombohedral axes, hexagonal cell", 3,
         dir.write("rh.cif", "data_r\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 12\n"
                             "_cell_angle_gamma 120\n"
                             "_symmetry_space_group_name_H-M 'R -3 m {rhombohedral axes}'\n" +
                                 atoms),
         0},
        {"remark of hexagonal axes, rhombohedral cell", 3,
         dir.write("hx.cif", "data_h\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
                             "_cell_angle_alpha 70\n_cell_angle_beta 70\n_cell_angle_gamma 70\n"
                             "_symmetry_space_group_name_H-M 'R -3 m {hexagonal axes}'\n" +
                                 atoms),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freetestdataset();
        rec.log.clear();
        rec.keyed.clear();
        // Opening offers the turns of the group and of rhombohedral axes; declined.
        rec.AnswerTo("should be rotated", MsgAnswer::Cancel);
        rec.AnswerTo("must be rotated", MsgAnswer::Cancel);
        ASSERT_TRUE(importpath(c.code, c.path)) << rec.Texts();
        const int rhombohedral = ModelData.rhombohedralAxes, acentric = ModelData.acentric;
        const int inversion = ModelData.inversionFlag;
        EXPECT_EQ(rhombohedral, c.rhombohedralAxes) << rec.Texts();
        const std::string path = dir.file("flags.knr");
        ASSERT_EQ(writedatafile(path.c_str()), 1) << rec.Texts();
        freetestdataset();
        ASSERT_EQ(readdatafile(path.c_str()), 1) << rec.Texts();
        EXPECT_EQ(ModelData.rhombohedralAxes, rhombohedral) << rec.Texts();
        EXPECT_EQ(ModelData.acentric, acentric) << rec.Texts();
        EXPECT_EQ(ModelData.inversionFlag, inversion);
    }
    rec.keyed.clear();
}
