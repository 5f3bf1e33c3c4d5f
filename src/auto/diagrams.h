// The small pictures of the coordinate editors: the psi and tau atom numbering and the
// kinds of interaction between two coordinates.
#pragma once

#include <wx/bitmap.h>

constexpr int kPsiDiagram = 0;         // 52 x 47
constexpr int kTauDiagram = 1;         // 65 x 45
constexpr int kInteractionDiagram = 2; // 447 x 164

// A new bitmap of the picture, black lines on white; a null bitmap for any other number.
wxBitmap MakeDiagramBitmap(int picture);
