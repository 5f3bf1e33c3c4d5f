// The atoms plot of a triclinic structure (secondary atom, a hidden bond specification,
// vectors pointing towards and away from the viewer, a turned view, the cell) against an
// independent numpy projection: every circle and line, in drawing order, on the drawing port
// and in PostScript.
#include "model/plotmodel.h"
#include "plotdevices.h"
#include "support/pytool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

class PlotGeometry : public PlotModelTest {
protected:
    TempDir dir;

    void triclinic()
    {
        types({{200, 120, 0, 5}, {255, 0, 0, 3}, {0, 0, 255, 9}});
        atoms({{0.1, 0.0, 0.0, 1, "Fe1"},
               {-0.6, 1.4, 0.3, 2, "O1"},
               {0.8, -0.9, 1.1, 2, "O2"},
               {-0.2, 0.5, -1.3, 3, "N3"},
               {0.4, 3.1, 0.2, 1, "Fe1"}},
              4);
        bondspecs({0, 1}, {0});
        bond(1, 2, 1);
        bond(1, 3, 2); // hidden automatic specification
        bond(2, 4, 3);
        bond(1, 5, 1); // to the secondary atom
        bond(3, 4, 3);
        modevectors({{0.02, 0.01, -0.03},
                     {-0.015, 0.02, 0.01},
                     {0.0, -0.01, 0.02},
                     {-0.02, -0.02, 0.005},
                     {0.02, 0.01, -0.03}});
        ModelData.configModeCount[0] = 1;
        const double lattice[3][3] = {{0.3, -0.4, 2.5}, {3.1, 1.0, 0.6}, {0.2, 2.8, -0.7}};
        std::memcpy(ModelData.latticeVectors, lattice, sizeof lattice);
        const double centre[3] = {0.5, 1.2, 0.9};
        std::memcpy(ModelData.centreOfMass, centre, sizeof centre);
        ModelData.useLattice[0] = ModelData.useLattice[1] = ModelData.useLattice[2] = 0;
        ModelData.showUnitCell = 1;
        const double t = 30.0 * M_PI / 180.0;
        const double rot[3][3] = {{std::cos(t), -std::sin(t), 0},
                                  {std::sin(t), std::cos(t), 0},
                                  {0, 0, 1}};
        std::memcpy(AppState.modelRotation, rot, sizeof rot);
    }

    std::string writestructure()
    {
        std::ostringstream s;
        s.precision(17);
        s << "frame 400 300\npsframe 2400 1800\nradius " << ModelData.atomRadius << "\nplotscale "
          << ModelData.atomPlotScale << "\nfraction " << ModelData.atomPlotFraction
          << "\nlinevector " << ModelData.lineVector << "\n";
        for (int i = 0; i < ModelData.totalAtomCount; ++i)
            s << "atom " << genat[i].pos[0] << " " << genat[i].pos[1] << " " << genat[i].pos[2]
              << "\n";
        for (int k = 0; k < ModelData.bondCoordCount; ++k)
            s << "bond " << totco[k].atoms[0] << " " << totco[k].atoms[2] << " " << totco[k].fcon
              << " " << totco[k].value << "\n";
        s << "hidden";
        for (int f = 0; f < ModelData.autoBondCount; ++f)
            s << " " << autoBonds[f].hide;
        for (int f = 0; f < ModelData.manBondCount; ++f)
            s << " " << manBonds[f].hide;
        s << "\n";
        for (int i = 0; i < ModelData.totalAtomCount; ++i)
            s << "vector " << atomVectors[i].d[0] << " " << atomVectors[i].d[1] << " "
              << atomVectors[i].d[2] << "\n";
        s << "lattice";
        for (const auto& row : ModelData.latticeVectors)
            for (double v : row)
                s << " " << v;
        s << "\ncentre";
        for (double v : ModelData.centreOfMass)
            s << " " << v;
        s << "\nrotation";
        for (const auto& row : AppState.modelRotation)
            for (double v : row)
                s << " " << v;
        s << "\n";
        return dir.write("structure.txt", s.str());
    }
};

// Port operations as shapes: "oval T L B R" and "line X1 Y1 X2 Y2".
std::vector<std::string> portshapes(const std::vector<std::string>& ops)
{
    std::vector<std::string> out;
    std::string move;
    for (const std::string& op : ops) {
        if (op.rfind("paintoval ", 0) == 0)
            out.push_back("port oval " + op.substr(10));
        else if (op.rfind("move ", 0) == 0)
            move = op.substr(5);
        else if (op.rfind("line ", 0) == 0)
            out.push_back("port line " + move + " " + op.substr(5));
    }
    return out;
}

// PostScript lines as shapes: the arc lines, and "line X1 Y1 X2 Y2" for each m-l pair.
std::vector<std::string> psshapes(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    int x = 0, y = 0;
    for (const std::string& l : lines) {
        if (l.find(" a") == l.size() - 2 && l.find("360.0") != std::string::npos) {
            out.push_back("ps " + l);
        } else if (l.size() > 2 && l.compare(l.size() - 2, 2, " m") == 0) {
            std::sscanf(l.c_str(), "%d %d", &x, &y);
        } else if (l.size() > 2 && l.compare(l.size() - 2, 2, " l") == 0) {
            int x2 = 0, y2 = 0;
            std::sscanf(l.c_str(), "%d %d", &x2, &y2);
            out.push_back("ps line " + std::to_string(x) + " " + std::to_string(y) + " " +
                          std::to_string(x2) + " " + std::to_string(y2));
        }
    }
    return out;
}

// One atom or bond of the drawing order, in device units.
struct Probe {
    bool atom;
    int n, x1, y1, x2, y2, r; // atom: number, centre (x1, y1), radius; bond: its ends
};

double distancetosegment(double px, double py, const Probe& b)
{
    const double dx = b.x2 - b.x1, dy = b.y2 - b.y1, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - b.x1) * dx + (py - b.y1) * dy) / len2, 0.0, 1.0)
                              : 0;
    return std::hypot(px - (b.x1 + t * dx), py - (b.y1 + t * dy));
}

// Whether some pixel within 1 of (x, y) has the colour, each component within the tolerance
// (a thin slanted line is smoothed into greys).
bool near(const wxImage& image, int x, int y, int r, int g, int b, int tolerance = 0)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (std::abs(image.GetRed(x + dx, y + dy) - r) <= tolerance &&
                std::abs(image.GetGreen(x + dx, y + dy) - g) <= tolerance &&
                std::abs(image.GetBlue(x + dx, y + dy) - b) <= tolerance)
                return true;
    return false;
}

constexpr int kLineTolerance = 60; // a line's darkest pixel is far darker than the grey 180

// The same structure on a memory bitmap, without vectors and cell: each atom centre and bond
// middle that nothing drawn later covers shows its colour within a pixel.
void probedevicecontext(const std::vector<std::string>& lines)
{
    std::vector<Probe> order;
    for (const std::string& l : lines) {
        Probe p{};
        if (std::sscanf(l.c_str(), "dc atom %d %d %d %d", &p.n, &p.x1, &p.y1, &p.r) == 4) {
            p.atom = true;
            order.push_back(p);
        } else if (std::sscanf(l.c_str(), "dc bond %d %d %d %d", &p.x1, &p.y1, &p.x2, &p.y2) == 4) {
            order.push_back(p);
        }
    }
    ASSERT_EQ(order.size(), 9u);
    ModelData.symmetryOnly = 1;
    ModelData.showUnitCell = 0;
    const wxImage image = dcdrawing(400, 300, "atomsplot_triclinic");
    int probed = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const Probe& p = order[i];
        const double px = p.atom ? p.x1 : (p.x1 + p.x2) / 2.0;
        const double py = p.atom ? p.y1 : (p.y1 + p.y2) / 2.0;
        bool covered = false;
        for (size_t j = i + 1; j < order.size(); ++j) {
            const Probe& q = order[j];
            covered = covered || (q.atom ? std::hypot(px - q.x1, py - q.y1) < q.r + 2
                                         : distancetosegment(px, py, q) < 3);
        }
        if (covered)
            continue;
        ++probed;
        SCOPED_TRACE(testing::Message()
                     << (p.atom ? "atom " : "bond ") << p.n << " at " << px << ", " << py);
        if (p.atom) {
            const AtomType& t = atomTypes[genat[p.n - 1].typeIndex - 1];
            EXPECT_TRUE(near(image, p.x1, p.y1, t.red, t.green, t.blue));
        } else {
            EXPECT_TRUE(
                near(image, static_cast<int>(px), static_cast<int>(py), 0, 0, 0, kLineTolerance));
        }
    }
    EXPECT_GE(probed, 6);
}

TEST_F(PlotGeometry, TriclinicStructureMatchesAnIndependentProjection)
{
    triclinic();
    const std::string structure = writestructure(), expected = dir.file("expected.txt");
    const int code = runscript(sourcefile("tests/plots/plot_geometry.py"), {structure, expected});
    if (code == kToolSkipped)
        GTEST_SKIP() << "python3-numpy is not installed";
    ASSERT_EQ(code, 0) << "plot_geometry.py " << structure;
    std::vector<std::string> wantPort, wantPs, probes;
    std::ifstream in(expected);
    for (std::string line; std::getline(in, line);)
        (line.rfind("port ", 0) == 0 ? wantPort
         : line.rfind("ps ", 0) == 0 ? wantPs
                                     : probes)
            .push_back(line);
    ASSERT_EQ(wantPort.size(), 5u + 5u + 4u + 12u); // atoms, vectors, bonds shown, cell edges

    EXPECT_EQ(portshapes(portdrawing(400, 300)), wantPort);
    EXPECT_EQ(psshapes(psdrawing(2400, 1800)), wantPs);
    probedevicecontext(probes);
}

} // namespace
