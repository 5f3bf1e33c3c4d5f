// The printed atoms page of the print tests: a bent triatomic in light atom colours with
// labels, bonds, mode vectors and both title lines, so that every black mark shows on paper;
// the page routine's drawing of it on a memory bitmap as the reference; and the comparison of
// a printed page's ink with that reference.
#pragma once

#include "model/plotmodel.h"
#include "support/ui/printexpect.h"

#include <vector>

class AtomsPageTest : public PlotModelTest {
protected:
    AtomsPageTest();
    ~AtomsPageTest() override;

private:
    std::vector<double> freq_, ir_, raman_, depol_;
};

// The atoms page drawn by the page routine into a W x H frame at dpi on a white memory
// bitmap, through the drawing port of the bitmap outputs; as grey levels.
GreyImage atomspagereference(int width, int height, double dpi);

// How well a printed page carries the reference's ink: the reference is placed at the offset
// within `slack` pixels of (x, y) on the page where most of its dark pixels find a dark page
// pixel within one pixel; then the shares of the reference's dark pixels found on the page
// and of the page's dark pixels inside the placed frame found in the reference.
struct InkMatch {
    int x = 0, y = 0;          // where the reference's corner lies on the page
    int referenceInk = 0;      // dark pixels of the reference
    double referenceFound = 0; // share of them dark on the page
    double pageFound = 0;      // share of the page's dark pixels in the frame dark in it
};
InkMatch matchink(const GreyImage& page, const GreyImage& reference, int x, int y, int slack);
