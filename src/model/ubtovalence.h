// Conversion of a Urey-Bradley force field into valence terms of the Cartesian force matrix:
// per centre the bond (K), angle (H), bond-bond, bond-angle and angle-angle constants of the
// three U-B models, or in derivative mode their unit contributions to the f, f' and kappa
// columns; with "Print derived" the converted constants are listed in the final pass.
#pragma once

// Adds every centre's converted terms through addforceterm (run by buildcartfmatrix).
void ubtovalence();
