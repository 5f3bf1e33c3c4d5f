// Urey-Bradley set-up of a calculation: the polyhedra (UbCentre records in ubAtoms) around
// every primary atom of a central type, their ligand-ligand (U-B bond) coordinates appended
// to totco with their d-factors, the geometric factors of each ligand pair, the count checks
// against the coordination number and the "U-B X-X Bonds" listing.
#pragma once

// Builds ubAtoms and the U-B bond coordinates from the located bonds and angles. True when
// every centre found exactly as many T-X bonds as its coordination number (and no more than
// a centre record holds); false after the error lines and the message.
bool buildubbonds();
