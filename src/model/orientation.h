// Orientation arithmetic of the atoms plot: rotation about a view axis or a structure vector,
// face normals and vector directions in the view frame, the alignment of a face or vector with
// the line of sight, the default alignment triple and the read-out of the current orientation.
//
// View frame (Angstrom): x is the line of sight pointing at the viewer, y screen right, z screen
// up. The model lives in this frame: turning the view turns the model (applyrotation). Rows of
// ModelData.cellMatrix are a, b, c; columns of ModelData.reciprocalMatrix are a*, b*, c*
// (no 2 pi). Rotations compose in AppState.viewRotation, which is the identity between
// operations: every operation here starts from it and leaves it so.
#pragma once

#include <cstdint>
#include <string>

// Index triples kept for the program run (zero at start, never saved): the first triple of the
// Align dialog (a face or a vector, ModelData.alignOn) and its second (the alignment vector or
// face), and the structure vector of the last rotation about one.
extern int32_t alignIndices[2][3];
extern int32_t vectorIndices[3];
// The two unit vectors an alignment turns along with the model: first and second.
extern double alignVectors[2][3];

// The normal of face (hkl): h a* + k b* + l c*, from ModelData.reciprocalMatrix.
void facenormal(const int32_t hkl[3], double n[3]);
// The direction of vector [uvw]: u a + v b + w c, from the rows of cell (usually
// ModelData.cellMatrix).
void vectordirection(const int32_t uvw[3], const double cell[3][3], double t[3]);
void vectordirection(const int32_t uvw[3], double t[3]);
// hu + kv + lw in 64 bits: exact for any two triples of 32-bit integers.
int64_t indexsum(const int32_t first[3], const int32_t second[3]);
// True when all three indices are zero.
bool zerotriple(const int32_t t[3]);
// The default second triple of an alignment: (0, 0, p1) for (p1, 0, 0), else (0, -p3, p2).
// It is perpendicular to the first and never zero when the first is not.
void defaulttriple(const int32_t first[3], int32_t second[3]);

// Makes the pending rotation the identity.
void resetviewrotation();
// Adds a turn by angle degrees about the view axis (0 x, 1 y, 2 z) to the pending rotation;
// ModelData.rotateAngle takes the angle.
void rotateaboutaxis(int axis, double angle);
// Adds a turn by angle degrees about [uvw] of the given cell axes to the pending rotation;
// ModelData.rotateAngle takes the angle. A zero direction adds nothing.
void rotateaboutvector(const int32_t uvw[3], const double cell[3][3], double angle);
// Applies the pending rotation to the model and makes it the identity again.
void applyviewrotation();

// One turn of an alignment: about the view axis (1 x, 2 y, 3 z) by the angle whose cosine is
// given (clamped to -1..1), negative when the given component (1 x, 2 y, 3 z) of working vector
// (1 first, 2 second) is not negative; both working vectors turn with it.
void alignstep(int vector, int axis, int component, double cosine);
// Composes, from the identity, the turn that puts the first direction of alignIndices on +y
// and the second on +z; mode 0: first the face normal, second the vector; 1: first the vector,
// second the face normal. Not applied. When either direction has no length the pending
// rotation stays the identity.
void alignorient(int32_t mode);
// The whole alignment: alignorient, a quarter turn taking +y to +x, applied to the model; the
// pending rotation is the identity afterwards. The first direction ends along +x (towards the
// viewer), the second along +z (up).
void alignmodel(int32_t mode);

// The current orientation in structure axes, each triple scaled to unit length (a zero triple
// stays zero): 0 the view direction as a vector, 1 as a face, 2 the vertical as a vector, 3 as a
// face.
void currentorientation(double lines[4][3]);
// "%6.3f %6.3f %6.3f" of the triple; components that round to zero show as " 0.000".
std::string orientationline(const double v[3]);
