// Turning the calculated model by the pending view rotation: generated atoms, cell matrices,
// primitive-cell vectors and centre of mass, with the total turn kept in AppState.modelRotation.
#pragma once

// Turns the model by the pending rotation A = AppState.viewRotation (row vectors, see
// base/matrix.h): every generated atom's position (1..ModelData.totalAtomCount), each row of
// ModelData.cellMatrix and ModelData.centreOfMass become p A; ModelData.reciprocalMatrix and
// ModelData.latticeVectors (columns) become A^T M, so the reciprocal matrix stays the inverse
// of the cell matrix. AppState.modelRotation becomes modelRotation A. AppState.rotationAxis is
// the work vector and holds the last vector turned afterwards (the last atom's position, or the
// centre of mass without atoms). The pending rotation itself is left as it is: the caller
// resets it.
void applyrotation();
