// A small structure for the coordinate-location tests: primary generated atoms at Cartesian
// positions, their atom types, the lattice, the specification records, and the listing
// written to a temporary file that the test reads back.
#pragma once

#include "calc_fixture.h"
#include "forcefield_records.h"
#include "model/coordlocate.h"
#include "model/coordsearch.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// One primary atom as placeatoms takes it: the type is looked up among the atom type records (and
// added with mass 12 if absent) and x, y, z are Cartesian positions.
struct PlacedAtom {
    int32_t type;
    double x, y, z;
};

// Each test starts from a 10 A cubic lattice, a default bond limit of 1.6, and a fresh listing
// file; the destructor closes the listing before freeing the fcons.
class CoordTest : public CalcDataSetTest {
protected:
    // Lives in the fixture's test directory, so each test reads back only what its own run wrote.
    std::string listingPath = dir.file("listing.knd");

    CoordTest()
    {
        ModelDataBlock& m = ModelData;
        // A bond or angle spec whose distance limit is 0 takes this value;
        // DistanceLimitsAndDefaults and AngleKindsAndWindow check that 1.6 is written back.
        m.defaultMaxBondLength = 1.6;
        // Tests that repeat the structure along an axis clear that axis's flag and shorten its
        // vector, as BondsToTheNextCellAreFoundOnceWithSecondaryAtoms does for a.
        for (int k = 0; k < 3; ++k)
            m.useLattice[k] = 1;
        for (int i = 0; i < 3; ++i)
            m.latticeVectors[i][i] = 10.0;
        AppState.epsilon = 1e-6;
        // Mode "w" truncates, so the listing holds only this test's output; if the open fails the
        // pointer stays null, and closelisting accepts that.
        m.listingFile = std::fopen(listingPath.c_str(), "w");
    }
    ~CoordTest() override
    {
        closelisting();
        freefcons();
    }
    void closelisting()
    {
        // Nulling the pointer afterwards lets listing() and the destructor both call this without
        // closing the file twice.
        if (ModelData.listingFile != nullptr)
            std::fclose(ModelData.listingFile);
        ModelData.listingFile = nullptr;
    }
    // The listing so far (closes it).
    std::string listing()
    {
        // Closing flushes the buffered listing so the read below sees all of it; after this,
        // nothing further is written to the listing.
        closelisting();
        std::string text;
        // If the file cannot be opened the text stays empty, so the callers' find checks fail
        // instead of crashing.
        if (FILE* f = std::fopen(listingPath.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }
    // Primary atoms; one atom type record per distinct type, mass 12 unless given.
    static void placeatoms(const std::vector<PlacedAtom>& atoms)
    {
        ModelDataBlock& m = ModelData;
        // A failing ASSERT here returns only from placeatoms; the calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(growrecords(genat, m.genatCapacity, static_cast<int32_t>(atoms.size())));
        m.primaryAtomCount = static_cast<int32_t>(atoms.size());
        m.nzxyz = 3 * m.primaryAtomCount + 3;
        for (size_t n = 0; n < atoms.size(); ++n) {
            GeneratedAtom& g = genat[n];
            // Clears whatever an earlier placement left in the slot, since several tests free the
            // arrays and place atoms again.
            g = GeneratedAtom{};
            g.type = atoms[n].type;
            g.pos[0] = atoms[n].x, g.pos[1] = atoms[n].y, g.pos[2] = atoms[n].z;
            int32_t ti = 0;
            // Type indices are 1-based, and 0 means no record yet; because a record is only added
            // when none matches, each type has at most one.
            for (int32_t t = 0; t < m.atomTypeCount; ++t)
                if (atomTypes[t].type == g.type)
                    ti = t + 1;
            if (ti == 0) {
                // Tests that need another mass change atomTypes[...].mass after placing, as
                // EmptyDataSetListsHeadingsAndCentresTheAtoms does with 16 for oxygen.
                addtype(g.type, 12.0);
                ti = m.atomTypeCount;
            }
            g.typeIndex = ti;
            g.inputAtom = static_cast<int32_t>(n) + 1;
            // (the fixtures hold far fewer than a million atoms)
            std::snprintf(g.label, sizeof g.label, "A%d", static_cast<int>((n + 1) % 1000000));
        }
    }
    // Fcon numbers in the table's order of kinds, as the force-constant table sets them.
    static void numberfcons()
    {
        ModelDataBlock& m = ModelData;
        // One running counter over all kinds in a fixed order. For example, one auto bond, one
        // manual bond, one auto angle, one auto tau and one auto psi get fcons 1 to 5, which
        // SpecificationsThatFindNothingGetOneWarningEach relies on.
        int32_t f = 0;
        for (int32_t i = 0; i < m.autoBondCount; ++i)
            autoBonds[i].fcon = ++f;
        for (int32_t i = 0; i < m.manBondCount; ++i)
            manBonds[i].fcon = ++f;
        for (int32_t i = 0; i < m.autoAngleCount; ++i)
            autoAngles[i].fcon = ++f;
        for (int32_t i = 0; i < m.manAngleCount; ++i)
            manAngles[i].fcon = ++f;
        for (int32_t i = 0; i < m.autoTauCount; ++i)
            autoTaus[i].fcon = ++f;
        for (int32_t i = 0; i < m.manTauCount; ++i)
            manTaus[i].fcon = ++f;
        for (int32_t i = 0; i < m.autoPsiCount; ++i)
            autoPsis[i].fcon = ++f;
        for (int32_t i = 0; i < m.manPsiCount; ++i)
            manPsis[i].fcon = ++f;
        // Every count equals the number of specification records, so each spec has exactly one
        // fcon.
        m.fconCount = m.fconTotal = m.valenceFconCount = f;
    }
    static AutoBondSpec& autobond(std::initializer_list<std::initializer_list<int32_t>> pairs,
                                  double dMax, double dMin = 0, double force = 5.0)
    {
        ModelDataBlock& m = ModelData;
        AutoBondSpec& s = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
        setitems(s.pairs, s.count, s.capacity, pairs);
        // d0 starts at 1.5; BadgerRuleNeverStoresANonNumber expects a spec that finds nothing, or
        // has force 0, to keep exactly this value.
        s.dMax = dMax, s.dMin = dMin, s.force = force, s.d0 = 1.5;
        return s;
    }
    static ManBondSpec& manbond(std::initializer_list<std::initializer_list<int32_t>> pairs,
                                double force = 5.0)
    {
        ModelDataBlock& m = ModelData;
        ManBondSpec& s = addrecord(manBonds, m.manBondCount, m.manBondCapacity);
        setitems(s.pairs, s.count, s.capacity, pairs);
        s.force = force, s.d0 = 1.5;
        return s;
    }
    static AutoAngleSpec& autoangle(std::initializer_list<std::initializer_list<int32_t>> triples,
                                    double dMax1, double dMax2, int kind = 0)
    {
        ModelDataBlock& m = ModelData;
        AutoAngleSpec& s = addrecord(autoAngles, m.autoAngleCount, m.autoAngleCapacity);
        setitems(s.triples, s.count, s.capacity, triples);
        // Kind 1 makes an out-of-plane bend, and kind 2 makes two records (the bend in the plane,
        // then the one out of it), as anglekind in coord_export.h reads them.
        s.dMax1 = dMax1, s.dMax2 = dMax2, s.kind = kind;
        return s;
    }
    static ManAngleSpec& manangle(std::initializer_list<std::initializer_list<int32_t>> triples,
                                  int kind = 0)
    {
        ModelDataBlock& m = ModelData;
        ManAngleSpec& s = addrecord(manAngles, m.manAngleCount, m.manAngleCapacity);
        setitems(s.triples, s.count, s.capacity, triples);
        s.kind = kind;
        return s;
    }
    static AutoTauSpec& autotau(std::initializer_list<std::initializer_list<int32_t>> quads,
                                double dMax)
    {
        ModelDataBlock& m = ModelData;
        AutoTauSpec& s = addrecord(autoTaus, m.autoTauCount, m.autoTauCapacity);
        setitems(s.quads, s.count, s.capacity, quads);
        // One limit serves all three legs of the chain; the tau window (tauMin, tauMax) is left
        // for the tests to set.
        s.dMax12 = s.dMax23 = s.dMax34 = dMax;
        return s;
    }
    static ManTauSpec& mantau(std::initializer_list<std::initializer_list<int32_t>> quads)
    {
        ModelDataBlock& m = ModelData;
        ManTauSpec& s = addrecord(manTaus, m.manTauCount, m.manTauCapacity);
        setitems(s.quads, s.count, s.capacity, quads);
        return s;
    }
    static AutoPsiSpec& autopsi(std::initializer_list<std::initializer_list<int32_t>> quads,
                                double dMax)
    {
        ModelDataBlock& m = ModelData;
        AutoPsiSpec& s = addrecord(autoPsis, m.autoPsiCount, m.autoPsiCapacity);
        setitems(s.quads, s.count, s.capacity, quads);
        s.dMax12 = s.dMax23 = s.dMax34 = dMax;
        return s;
    }
    static ManPsiSpec& manpsi(std::initializer_list<std::initializer_list<int32_t>> quads)
    {
        ModelDataBlock& m = ModelData;
        ManPsiSpec& s = addrecord(manPsis, m.manPsiCount, m.manPsiCapacity);
        setitems(s.quads, s.count, s.capacity, quads);
        return s;
    }
    // Numbers the fcons, then locates; the positions before centring are kept.
    bool locate()
    {
        // The helpers above leave every fcon unset, so numbering must come before locatecoords or
        // the coordinates and listing messages would carry no fcon.
        numberfcons();
        return locatecoords();
    }
    // k is 1-based, like the coordinate numbers in the listing.
    static const InternalCoord& coord(int32_t k) { return totco[k - 1]; }
    // An empty packed Cartesian force matrix for the located atoms.
    static void alloccartmatrix()
    {
        ModelDataBlock& m = ModelData;
        m.cartCoordCount = 3 * m.primaryAtomCount;
        const int32_t n = m.cartCoordCount;
        // Packed triangle plus one slot; for example, 3 atoms give n = 9 and 45 + 1 = 46 doubles,
        // zeroed by calloc after any earlier matrix is freed.
        m.cartFMatrixSize = n * (n + 1) / 2 + 1;
        freerecords(m.cartFMatrix);
        m.cartFMatrix = static_cast<double*>(std::calloc(m.cartFMatrixSize, sizeof(double)));
    }
};

// Expects an s-vector slot to equal (x, y, z) within tol.
inline void expectvec(const double v[3], std::array<double, 3> want, double tol = 1e-6)
{
    // Each component is checked on its own, and the message names the one that is off.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(v[i], want[i], tol) << "component " << i;
}
