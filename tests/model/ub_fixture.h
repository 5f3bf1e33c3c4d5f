// Urey-Bradley centres for the set-up, conversion and energy tests: a regular tetrahedron or
// octahedron (centre type 14, ligands type 9) with located bonds and angles, one polyhedron
// and one ligand-ligand bond specification, the force-constant table and the packed matrix.
#pragma once

#include "coord_fixture.h"

#include "model/cartfmatrix.h"
#include "model/fcontable.h"
#include "support/pytool.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Writes the located U-B centres, the listed frequencies, any extra lines and the packed matrix
// for tools/check_ubmatrix.py and runs it; its exit code (77: numpy missing).
inline int checkubmatrix(const std::string& path, const std::vector<double>& frequencies,
                         const std::string& extra = "")
{
    const ModelDataBlock& m = ModelData;
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr)
        return -1;
    std::fprintf(f, "atoms %d\n", m.primaryAtomCount);
    for (int32_t a = 0; a < m.primaryAtomCount; ++a)
        std::fprintf(f, "%.17g\n", atomTypes[genat[a].typeIndex - 1].mass);
    std::fprintf(f, "units %d\nmodel %d\n", m.angleForceUnits, m.ubFPrimeMode);
    const UbBondSpec& b = ubBonds[0];
    for (int32_t k = 0; k < m.ubAtomCount; ++k) {
        const UbCentre& u = ubAtoms[k];
        const double* c = genat[u.centralAtom - 1].pos;
        std::fprintf(f, "centre %d %.17g %d %.17g %.17g %.17g\n", u.ligandCount,
                     ubPolyhedra[u.polyhedron - 1].kappa, u.centralAtom - 1, c[0], c[1], c[2]);
        for (int32_t i = 0; i < u.ligandCount; ++i) {
            const InternalCoord& bond = totco[u.bondCoord[i] - 1];
            const int32_t reached = bond.atoms[0] == u.centralAtom ? bond.atoms[2] : bond.atoms[0];
            const int32_t primary = reached <= m.primaryAtomCount
                                        ? reached
                                        : m.iprim[reached - m.primaryAtomCount - 1];
            const double* p = genat[reached - 1].pos;
            std::fprintf(f, "ligand %d %.17g %.17g %.17g\n", primary - 1, p[0], p[1], p[2]);
        }
        // One U-B bond record serves every pair of these centres.
        for (int32_t i = 0; i < u.ligandCount; ++i)
            for (int32_t j = i + 1; j < u.ligandCount; ++j)
                std::fprintf(f, "pair %d %d %.17g %.17g %.17g %d\n", i, j, b.f, b.fPrime,
                             b.dFactorMode == 2 ? b.d0 : 0.0, b.exponent);
    }
    for (double x : frequencies)
        std::fprintf(f, "freq %.17g\n", x);
    std::fprintf(f, "%s", extra.c_str());
    std::fprintf(f, "packed");
    const int32_t n = m.cartCoordCount;
    for (int32_t e = 0; e < n * (n + 1) / 2; ++e)
        std::fprintf(f, " %.17g", m.cartFMatrix[e]);
    std::fprintf(f, "\n");
    std::fclose(f);
    return runtool("check_ubmatrix.py", {path});
}

// Base is CoordTest or a fixture derived from it.
template <class Base>
class UbCentreOn : public Base {
protected:
    using Base::autoangle;
    using Base::autobond;
    using Base::placeatoms;

    static constexpr int32_t kCentre = 14, kLigand = 9;

    // A centre at the origin with ligands at distance r along the given unit directions.
    static void centre(double r, const std::vector<std::array<double, 3>>& directions)
    {
        std::vector<PlacedAtom> atoms = {{kCentre, 0, 0, 0}};
        for (const auto& d : directions)
            atoms.push_back({kLigand, r * d[0], r * d[1], r * d[2]});
        placeatoms(atoms);
    }
    static void tetrahedron(double r = 1.55)
    {
        const double s = 1.0 / std::sqrt(3.0);
        centre(r, {{s, s, s}, {s, -s, -s}, {-s, s, -s}, {-s, -s, s}});
    }
    static void octahedron(double r = 1.5)
    {
        centre(r, {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}});
    }
    // Bonds and in-plane angles of the centre (zero force constants unless given).
    static void valencefield(double dMax = 1.6, double bondForce = 0.0, double angleForce = 0.0)
    {
        autobond({{kCentre, kLigand}}, dMax, 0, bondForce);
        autoangle({{kCentre, kLigand, kLigand}}, dMax, dMax, 0).force = angleForce;
    }
    static UbPolyhedronSpec& polyhedron(int32_t cn, double kappa, double dMax = 0.0)
    {
        ModelDataBlock& m = ModelData;
        UbPolyhedronSpec& p = addrecord(ubPolyhedra, m.ubPolyhedronCount, m.ubPolyhedronCapacity);
        p.centralType = kCentre;
        p.coordNumber = cn;
        p.ligandTypes[0] = kLigand;
        p.ligandCount = 1;
        p.kappa = kappa;
        p.dMax = dMax;
        return p;
    }
    static UbBondSpec& ubbond(double f, double fPrime, double dMin = 1.0, double dMax = 3.5)
    {
        ModelDataBlock& m = ModelData;
        UbBondSpec& b = addrecord(ubBonds, m.ubBondCount, m.ubBondCapacity);
        b.type1 = b.type2 = kLigand;
        b.dMin = dMin, b.dMax = dMax;
        b.f = f, b.fPrime = fPrime;
        b.exponent = 9;
        b.d0 = 1.5;
        return b;
    }
    // The field of the U-B tests: the model and angle units, a tetrahedron or octahedron with
    // its bonds and angles, kappa 0.12 and one ligand-ligand bond with f 0.31 and f' 0.045.
    static UbBondSpec& ubfield(bool octahedral, int32_t model, int32_t units,
                               double bondForce = 0.0, double angleForce = 0.0)
    {
        ModelData.ubFPrimeMode = model;
        ModelData.angleForceUnits = units;
        if (octahedral)
            octahedron();
        else
            tetrahedron();
        valencefield(1.6, bondForce, angleForce);
        polyhedron(octahedral ? 6 : 4, 0.12);
        return ubbond(0.31, 0.045);
    }
    static int32_t packedsize()
    {
        const int32_t n = ModelData.cartCoordCount;
        return n * (n + 1) / 2;
    }
    // The force-constant table, then the location (which runs the U-B set-up).
    bool tableandlocate()
    {
        if (!buildfcontable())
            return false;
        return locatecoords();
    }
};

using UbCentreTest = UbCentreOn<CoordTest>;
