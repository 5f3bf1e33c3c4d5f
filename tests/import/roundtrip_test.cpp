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
