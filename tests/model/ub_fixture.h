// Urey-Bradley centres for the set-up, conversion and energy tests: a regular tetrahedron or
// octahedron (centre type 14, ligands type 9) with located bonds and angles, one polyhedron
// and one ligand-ligand bond specification, the force-constant table and the packed matrix.
#pragma once

#include "coord_fixture.h"

#include "model/cartfmatrix.h"
#include "model/fcontable.h"

#include <cstdlib>
#include <vector>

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
    // An empty packed matrix for the located atoms.
    static void allocmatrix()
    {
        ModelDataBlock& m = ModelData;
        m.cartCoordCount = 3 * m.primaryAtomCount;
        const int32_t n = m.cartCoordCount;
        m.cartFMatrixSize = n * (n + 1) / 2 + 1;
        freerecords(m.cartFMatrix);
        m.cartFMatrix = static_cast<double*>(std::calloc(m.cartFMatrixSize, sizeof(double)));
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
