// A whole calculation of a bent triatomic in C2v through the calculation driver: the per-mode
// blocks of the listing with energy fractions adding up to 1, the ranked table and the species
// summaries, the displacement file read back by an outside struct reader (tools/read_mds.py),
// the first mode in atomVectors, and the modes-file lines.
#include "app/calcdriver.h"

#include "model/calc_fixture.h"
#include "model/forcefield_records.h"
#include "model/species.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Output of a command and its exit status.
std::string commandoutput(const std::string& command, int& status)
{
    std::string text;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        status = -1;
        return text;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        text.append(buf, n);
    const int raw = pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return text;
}

// The values after a group-row label of a listing block, continuation lines included.
std::vector<double> rowvalues(const std::string& block, const std::string& label)
{
    std::vector<double> v;
    const size_t at = block.find(label);
    if (at == std::string::npos)
        return v;
    size_t end = at + label.size();
    for (;;) {
        const size_t nl = block.find('\n', end);
        std::istringstream in(block.substr(end, nl - end));
        double x;
        while (in >> x)
            v.push_back(x);
        if (nl == std::string::npos || block.compare(nl + 1, 14, std::string(14, ' ')) != 0)
            break;
        end = nl + 15;
    }
    return v;
}

class TriatomicRun : public CalcDataSetTest {
protected:
    ForceFieldGuard forces;
    std::string listingPath;

    TriatomicRun()
    {
        ModelDataBlock& m = ModelData;
        m.sqrt3 = 1.7320508075688772;
        spacegroup("P m m 2");
        molecule();
        m.symOption = 2;
        setpointgroupnames();
        addtype(8, 15.995);
        addtype(1, 1.008);
        atomTypes[0].charge = -0.66, atomTypes[0].useCharge = 1;
        m.sharedCharge = 0.33;
        addatom("O", 8, 0, 0, 0);
        addatom("H", 1, 0, 0.757, 0.586);
        AutoBondSpec& b = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
        setitems(b.pairs, b.count, b.capacity, {{8, 1}});
        b.dMax = 1.1, b.force = 7.7, b.polar = 1.2, b.d0 = 1.5;
        AutoAngleSpec& a = addrecord(autoAngles, m.autoAngleCount, m.autoAngleCapacity);
        setitems(a.triples, a.count, a.capacity, {{8, 1, 1}});
        a.dMax1 = a.dMax2 = 1.1, a.force = 0.7;
        m.dispScale = 1.0;
        m.energyNormalization = 1;
        m.motionFileOn = 1;
    }
    std::string run()
    {
        EXPECT_TRUE(runcalculation(listingPath)) << messages.Texts();
        return readfile(listingPath);
    }
};

TEST_F(TriatomicRun, ListingDisplacementFileAndModesFile)
{
    const std::string text = run();
    const ModelDataBlock& m = ModelData;
    ASSERT_EQ(m.configModeCount[0], 3) << text; // the vibrations: no translations or rotations
    const int32_t modes = m.configModeCount[0];

    // One block per mode; the vibrations' energy fractions add up to 1.
    int blocks = 0, vibrations = 0;
    for (size_t at = text.find("\n#### "); at != std::string::npos;
         at = text.find("\n#### ", at + 1)) {
        ++blocks;
        const size_t next = text.find("\n#### ", at + 1);
        const std::string block = text.substr(at, next == std::string::npos ? std::string::npos
                                                                            : next - at);
        const std::vector<double> bonds = rowvalues(block, " Bnd En/Gp:   ");
        const std::vector<double> angles = rowvalues(block, " Ang En/Gp:   ");
        ASSERT_EQ(bonds.size(), 1u) << block;
        ASSERT_EQ(angles.size(), 1u) << block;
        const double sum = bonds[0] + angles[0];
        if (sum != 0.0) {
            ++vibrations;
            EXPECT_NEAR(sum, 1.0, 2e-4) << block;
        }
        EXPECT_NE(block.find(" Individual Bonds: \n    "), std::string::npos) << block;
        EXPECT_NE(block.find(" Atomic Displacements: \n    "), std::string::npos) << block;
    }
    EXPECT_EQ(blocks, modes);
    EXPECT_EQ(vibrations, 3);
    EXPECT_NE(text.find(
                  "\n Average Energy Contributions for Species from Each Force Constant\n    "),
              std::string::npos);
    EXPECT_NE(text.find(" Ranked contribution of force constants to modes (up to 12 modes)\n"),
              std::string::npos);
    EXPECT_NE(text.find(" Bonds\n  1  7.700 / "), std::string::npos) << text;
    EXPECT_NE(text.find(" Angles \n  2  0.700 / "), std::string::npos) << text;

    // The displacement file through an outside reader.
    int status = 0;
    const std::string dump = commandoutput("/usr/bin/python3 " + std::string(KELNARO_SOURCE_DIR) +
                                               "/tools/read_mds.py '" + dir.file("test.mds") + "'",
                                           status);
    ASSERT_EQ(status, 0) << dump;
    std::istringstream in(dump);
    std::string word;
    int primary = 0, secondary = -1, count = 0;
    in >> word >> primary >> secondary >> count;
    EXPECT_EQ(primary, 3);
    EXPECT_EQ(secondary, 0);
    EXPECT_EQ(count, modes);
    std::string line;
    std::getline(in, line);
    std::getline(in, line); // iprim
    int records = 0, stillRecords = 0;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string tag;
        w >> tag;
        if (tag == "record") {
            int k;
            long long pos;
            std::string label;
            double f, ir, raman, depol;
            w >> k >> pos >> label >> f >> ir >> raman >> depol;
            ++records;
            std::string want(m.modeSpeciesLabel[k - 1], 3);
            for (char& ch : want)
                ch = ch == ' ' ? '.' : ch == '\0' ? '_' : ch;
            EXPECT_EQ(label, want + ".") << line; // acentric: the parity is a blank
            EXPECT_DOUBLE_EQ(f, m.modeFreq[0][k - 1]);
            EXPECT_DOUBLE_EQ(ir, m.modeIrIntensity[0][k - 1]);
            EXPECT_DOUBLE_EQ(raman, m.modeRamanIntensity[0][k - 1]);
            if (f <= 0.1)
                ++stillRecords;
        } else if (tag == "atom") {
            int k, a;
            double d[4];
            w >> k >> a >> d[0] >> d[1] >> d[2] >> d[3];
            if (k == 1) {
                for (int i = 0; i < 3; ++i)
                    EXPECT_DOUBLE_EQ(atomVectors[a - 1].d[i], d[i]) << "atom " << a;
                EXPECT_DOUBLE_EQ(atomVectors[a - 1].extra, d[3]);
            }
        }
    }
    EXPECT_EQ(records, modes);
    EXPECT_EQ(stillRecords, modes - 3);

    // The modes file: a head line per mode, then one line per atom of four values.
    const std::string mot = readfile(dir.file("test.mot"));
    char head[128];
    std::snprintf(head, sizeof head, "\n%4d%-4.4s%4d%13.5E%13.5E%13.5E%13.5E\n", 1,
                  m.modeSpeciesLabel[0], m.modeSpecies[0], m.modeFreq[0][0],
                  m.modeIrIntensity[0][0], m.modeRamanIntensity[0][0], m.modeDepolRatio[0][0]);
    const size_t at = mot.find(head);
    ASSERT_NE(at, std::string::npos) << mot;
    std::istringstream atoms(mot.substr(at + std::strlen(head)));
    for (int a = 0; a < 3; ++a) {
        double v[4];
        ASSERT_TRUE(std::getline(atoms, line));
        std::istringstream w(line);
        ASSERT_TRUE(w >> v[0] >> v[1] >> v[2] >> v[3]) << line;
        const double* d = atomVectors[a].d;
        // A molecule's cell is the unit cube: the cell-axis components are the Cartesian ones.
        EXPECT_NEAR(v[3], std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1e-4 * (1 + v[3]));
    }
}

} // namespace

namespace {

TEST_F(TriatomicRun, HeavierTerminalAtomsMatchTheirMainModes)
{
    ModelDataBlock& m = ModelData;
    m.motionFileOn = 0;
    m.isoConfigCount = 2;
    m.isoConfigDefined = 1;
    m.isoCalc[0] = 1;
    m.isoPairCount[0] = 1;
    m.isoAtomType[0][0] = 1;
    m.isoMass[0][0] = 2.014;
    const std::string text = run();
    ASSERT_EQ(m.configModeCount[0], 3);
    ASSERT_EQ(m.configModeCount[1], 3);
    // Each substituted mode keeps its species and lies below its main mode by less than the
    // factor sqrt(2) of a pure hydrogen motion.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const int32_t ref = m.matchedRefMode[k];
        ASSERT_GE(ref, 0);
        ASSERT_LT(ref, 3);
        EXPECT_EQ(ref, k) << "modes of both configurations come in the same order";
        const double ratio = m.modeFreq[0][ref] / m.modeFreq[1][k];
        EXPECT_GT(ratio, 1.2);
        EXPECT_LT(ratio, 1.4143);
    }
    EXPECT_NE(text.find("List of Frequencies for Isotope Configuration 2"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Isotope Configuration 2: substitute weight    2.01 for atom type 1"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Main   dIsoC    dIsoO"), std::string::npos);
    // Only the main configuration writes per-mode blocks.
    int blocks = 0;
    for (size_t at = text.find("\n#### "); at != std::string::npos;
         at = text.find("\n#### ", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 3);
}

} // namespace

namespace {

// A P1 crystal whose bonds reach lattice images: a motion the bonds do not resist is still and
// has a record of zeros, and the images copy their primary atoms' vectors when the first mode
// is read back.
class CrystalRun : public CalcDataSetTest {
protected:
    ForceFieldGuard forces;
    std::string listingPath;

    CrystalRun()
    {
        ModelDataBlock& m = ModelData;
        spacegroup("P 1");
        cell(3.1, 3.3, 3.6, 90, 90, 90);
        addtype(14, 28.086);
        addtype(8, 15.995);
        addatom("Si", 14, 0.0, 0.0, 0.0);
        addatom("O", 8, 0.5, 0.1, 0.05);
        AutoBondSpec& b = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
        setitems(b.pairs, b.count, b.capacity, {{14, 8}});
        b.dMax = 1.9, b.force = 4.8, b.d0 = 1.5;
        AutoBondSpec& c = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
        setitems(c.pairs, c.count, c.capacity, {{14, 14}, {8, 8}});
        c.dMax = 3.7, c.force = 0.8, c.d0 = 1.5;
        m.dispScale = 1.0;
        m.energyNormalization = 1;
        m.motionFileOn = 1;
    }
};

TEST_F(CrystalRun, StillTranslationsAndImagesThatFollowTheirPrimaryAtoms)
{
    ASSERT_TRUE(runcalculation(listingPath)) << messages.Texts();
    const ModelDataBlock& m = ModelData;
    ASSERT_GT(m.secondaryAtomCount, 0);
    int status = 0;
    const std::string dump = commandoutput("/usr/bin/python3 " + std::string(KELNARO_SOURCE_DIR) +
                                               "/tools/read_mds.py '" + dir.file("test.mds") + "'",
                                           status);
    ASSERT_EQ(status, 0) << dump;
    std::istringstream in(dump);
    std::string word;
    int primary = 0, secondary = 0, count = 0;
    in >> word >> primary >> secondary >> count;
    EXPECT_EQ(primary, 2);
    EXPECT_EQ(secondary, m.secondaryAtomCount);
    EXPECT_EQ(count, m.configModeCount[0]);
    in >> word;
    for (int j = 0; j < secondary; ++j) {
        int p = 0;
        in >> p;
        EXPECT_EQ(p, m.iprim[j]);
    }
    int still = 0;
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("record", 0) == 0) {
            std::istringstream w(line);
            std::string tag, label;
            int k;
            long long pos;
            double f;
            w >> tag >> k >> pos >> label >> f;
            still += f <= 0.1 ? 1 : 0;
        }
    // The species leave the translations out; the bonds alone leave one motion without force,
    // which is still and has a record of zeros (the reader checks the zeros).
    EXPECT_EQ(still, 1) << dump;
    for (int j = 0; j < m.secondaryAtomCount; ++j) {
        const AtomVector& v = atomVectors[m.primaryAtomCount + j];
        const AtomVector& p = atomVectors[m.iprim[j] - 1];
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(v.d[i], p.d[i]);
        EXPECT_EQ(v.extra, p.extra);
    }
}

} // namespace
