// The structure renderer: back-to-front drawing of atoms and bonds, then the unit cell and
// the two title lines, on the device context, the drawing port or PostScript.
#include "plots/atomsplot.h"

#include "base/appstate.h"
#include "base/colours.h"
#include "base/fontrecord.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "model/plotorder.h"
#include "output/psemit.h"
#include "plots/fillpatterns.h"
#include "plots/plotprimitives.h"
#include "plots/plottext.h"
#include "plots/spectraplot.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kPictureDevice = 5;         // AppState.outputDevice of a picture or EPS preview
constexpr double kTowardsViewer = -1e-5;  // r_x above it: the vector is drawn over the atom
constexpr double kShortestVector = 0.001; // Angstrom; shorter vectors are not drawn
constexpr double kMarkFraction = 0.8;     // half-width of the secondary-atom triangle / radius
constexpr int kInvalidTypeShade = 8; // an atom of no known type is drawn in middle grey
constexpr int kInvalidTypeGrey = 128;
constexpr int kTitleLeft = 20;     // device units from the left edge
constexpr int kTitleBottomGap = 6; // device units below the mode line
constexpr int kTitleLineGap = 2;
constexpr int kSpeciesChars = 4;
constexpr int kNrvsFactorsPerMode = 4;
constexpr int kTitleChars = 80;

int clampcomponent(int c)
{
    return std::clamp(c, 0, 255);
}

// Widths of the four line kinds in device units (devices 0, 1) or dots (device 2).
struct LineWidths {
    double rim, bond, vector, cell;
};

// What the whole drawing shares: the device and its tools.
struct Renderer {
    int device = kDeviceDc;
    wxDC* dc = nullptr;
    DrawPort* port = nullptr;
    bool patterns = false;
    bool vectors = false; // displacements exist and are shown
    LineWidths widths{};
    wxPen rimPen, bondPen, vectorPen, cellPen;
    std::vector<wxBrush> typeBrushes; // device 0 solid fills by atom type; last entry: no type
    double fontSize = 0;              // label size in device units (step "label font")

    void usepen(const wxPen& pen, double width, const int* rgb, bool colourInMono);
};

// Selects a line kind's tools: the pen on device 0, width and colour on devices 1 and 2.
// rgb null means black; colourInMono: the port takes the colour in black-and-white output.
void Renderer::usepen(const wxPen& pen, double width, const int* rgb, bool colourInMono)
{
    switch (device) {
    case kDeviceDc:
        dc->SetPen(pen);
        break;
    case kDevicePort: {
        const int w = std::max(1, static_cast<int>(width));
        port->SetPenSize(w, w);
        qdPenOffset = w / 2;
        if (rgb == nullptr)
            port->SetForeColour(portcolour(0, 0, 0));
        else if (colourInMono || AppState.outputMonochrome == 0)
            port->SetForeColour(portcolour(rgb[0], rgb[1], rgb[2]));
        break;
    }
    case kDevicePostScript:
        pssetlinewidth(&width);
        if (rgb == nullptr)
            pssetplotcolor(0, 0, 0);
        else
            pssetplotcolor(rgb[0], rgb[1], rgb[2]);
        break;
    default:
        break;
    }
}

// Widths: devices 0 and 1 in whole device units (device 1 at least 1), device 2 in dots.
LineWidths linewidths(int device)
{
    const ModelDataBlock& m = ModelData;
    if (device == kDevicePostScript)
        return {m.lineRim * AppState.psDpi, m.lineBond * AppState.psDpi,
                m.lineVector * AppState.psDpi, m.lineUnitCell * AppState.psDpi};
    auto dots = [](double inches) {
        return static_cast<double>(static_cast<int>(inches * AppState.outputDpi + 0.5));
    };
    return {dots(m.lineRim), dots(m.lineBond), dots(m.lineVector), dots(m.lineUnitCell)};
}

wxColour wxrgb(const int* rgb)
{
    return wxColour(static_cast<unsigned char>(clampcomponent(rgb[0])),
                    static_cast<unsigned char>(clampcomponent(rgb[1])),
                    static_cast<unsigned char>(clampcomponent(rgb[2])));
}

void drawbackground(const Renderer& r)
{
    const int w = static_cast<int>(2.0 * AppState.drawOriginX + 0.499);
    const int h = static_cast<int>(2.0 * AppState.drawOriginY + 0.499);
    const int* bg = ModelData.backgroundColour;
    if (r.device == kDeviceDc) {
        if (AppState.outputMonochrome == 0) {
            r.dc->SetBackground(wxBrush(wxrgb(bg), wxBRUSHSTYLE_SOLID));
            r.dc->Clear();
        } else {
            r.dc->SetPen(*wxWHITE_PEN);
            r.dc->SetBrush(*wxWHITE_BRUSH);
            r.dc->DrawRectangle(0, 0, w, h);
        }
    } else if (r.device == kDevicePort) {
        r.port->SetForeColour(portcolour(bg[0], bg[1], bg[2]));
        r.port->PaintRect({0, 0, h, w});
    }
}

// The atom type record of an atom, or null when its type index names none.
const AtomType* atomtypeof(int n)
{
    const int t = genat[n - 1].typeIndex;
    if (atomTypes == nullptr || t < 1 || t > ModelData.atomTypeCount)
        return nullptr;
    return &atomTypes[t - 1];
}

int shadeof(const AtomType* type)
{
    return type == nullptr ? kInvalidTypeShade : std::clamp(type->shade, 0, kShadeCount - 1);
}

// The fill colour of an atom, packed: its type colour, or the grey of its shade in
// black-and-white output.
int32_t fillcolour(const AtomType* type)
{
    if (AppState.outputMonochrome != 0)
        return ModelData.greyTable[shadeof(type)];
    if (type == nullptr)
        return packrgb(kInvalidTypeGrey, kInvalidTypeGrey, kInvalidTypeGrey);
    return packrgb(clampcomponent(type->red), clampcomponent(type->green),
                   clampcomponent(type->blue));
}

// The label font: selected on the device, its size in device units returned.
// The port's text size of the labels and titles, dots.
int portlabelsize()
{
    return std::abs(roundtoint(ModelData.atomFont.size * AppState.outputDpi / kPointsPerInch));
}

double selectlabelfont(const Renderer& r)
{
    double size = std::abs(ModelData.atomFont.size);
    if (ModelData.atomLabelMode == 0 && ModelData.atomPlotTitle == 0)
        return size;
    const std::string face(ModelData.atomFont.faceName,
                           strnlen(ModelData.atomFont.faceName,
                                   sizeof ModelData.atomFont.faceName));
    switch (r.device) {
    case kDeviceDc: {
        // Sized in dots like every other length of the plot, as the files' text is: a point
        // size would be scaled again by the screen's resolution.
        const int dots = static_cast<int>(AppState.outputDpi * size / kPointsPerInch);
        wxFont font(wxFontInfo(wxSize(0, std::max(1, dots))).FaceName(platformfacename(face)));
        if (!font.IsOk())
            font = *wxNORMAL_FONT;
        r.dc->SetFont(font);
        return dots;
    }
    case kDevicePort: {
        const int units = static_cast<int>(AppState.outputDpi * size / kPointsPerInch);
        r.port->SetTextFont(platformfacename(face));
        r.port->SetTextSize(portlabelsize());
        return units;
    }
    case kDevicePostScript: {
        const double f = AppState.psDpi * size / kPointsPerInch;
        std::snprintf(AppState.psLine, sizeof AppState.psLine, "/%s findfont %f scalefont setfont",
                      kPsTextFont, static_cast<double>(static_cast<float>(f)));
        psputline();
        return roundtoint(f);
    }
    default:
        return size;
    }
}

// The fill of an atom before its circle is drawn.
void selectfill(Renderer& r, int n, const AtomType* type)
{
    const int32_t c = fillcolour(type);
    switch (r.device) {
    case kDeviceDc:
        r.dc->SetPen(r.rimPen);
        if (r.patterns) {
            r.dc->SetBrush(*wxWHITE_BRUSH);
        } else if (AppState.outputMonochrome == 0) {
            const int t = type == nullptr ? static_cast<int>(r.typeBrushes.size()) - 1
                                          : genat[n - 1].typeIndex - 1;
            r.dc->SetBrush(r.typeBrushes[static_cast<size_t>(t)]);
        } else {
            r.dc->SetBrush(wxBrush(wxColour(static_cast<unsigned char>(rgbpart(c, 0)),
                                            static_cast<unsigned char>(rgbpart(c, 1)),
                                            static_cast<unsigned char>(rgbpart(c, 2)))));
        }
        break;
    case kDevicePort: {
        const int w = std::max(1, static_cast<int>(r.widths.rim));
        r.port->SetPenSize(w, w);
        qdPenOffset = w / 2;
        r.port->SetForeColour(portcolour(rgbpart(c, 0), rgbpart(c, 1), rgbpart(c, 2)));
        break;
    }
    case kDevicePostScript:
        pssetlinewidth(&r.widths.rim);
        if (AppState.psMonochrome != 0)
            pssetgray((kShadeCount - 1 - shadeof(type)) / static_cast<double>(kShadeCount - 1));
        else
            pssetplotcolor(rgbpart(c, 0), rgbpart(c, 1), rgbpart(c, 2));
        break;
    default:
        break;
    }
}

void drawatom(Renderer& r, int n)
{
    const AtomType* type = atomtypeof(n);
    const double radius = ModelData.atomRadius;
    const double y = genat[n - 1].pos[1], z = genat[n - 1].pos[2];
    selectfill(r, n, type);
    if (r.device == kDeviceDc && r.patterns) {
        // The white disc first, then ink through the pattern; the rim and label go over it.
        drawatomcircle(r.device, radius, y, z, n);
        int left = 0, top = 0, d = 0;
        atomcirclebox(radius, y, z, &left, &top, &d);
        paintpatterndisc(*r.dc, left, top, d,
                         fillpatternseries() + fillpatternindex(shadeof(type)));
        r.dc->SetBrush(*wxTRANSPARENT_BRUSH);
    }
    drawatomcircle(r.device, radius, y, z, n);
    if (ModelData.secondaryAtomMode == 1 && n > ModelData.primaryAtomCount) {
        const double h = kMarkFraction * radius;
        drawplotline(r.device, y, z + radius, y + h, z - h / 2);
        drawplotline(r.device, y + h, z - h / 2, y - h, z - h / 2);
        drawplotline(r.device, y - h, z - h / 2, y, z + radius);
    }
}

// The displacement of atom n in the view frame: d turned by the rotation made since the
// calculation.
void rotateddisplacement(const Renderer& r, int n, double out[3])
{
    out[0] = out[1] = out[2] = 0.0;
    if (!r.vectors)
        return;
    const double* d = atomVectors[n - 1].d;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            out[i] += d[k] * AppState.modelRotation[k][i];
}

// The displacement vector of atom n in the plane of the plot, Angstrom: from the atom's rim
// (y1, z1) to its tip (y2, z2); false when the vector is too short to be drawn.
struct VectorLine {
    double y1, z1, y2, z2;
};
bool vectorline(int n, const double rot[3], VectorLine* line)
{
    const double scale = ModelData.atomPlotScale;
    const double length = scale * atomVectors[n - 1].extra;
    if (!(std::fabs(length) > kShortestVector) || !std::isfinite(length))
        return false;
    const double a = ModelData.atomRadius / length;
    const double b = (ModelData.atomRadius + length) / length;
    const double y = genat[n - 1].pos[1], z = genat[n - 1].pos[2];
    *line = {y + scale * a * rot[1], z + scale * a * rot[2], y + scale * b * rot[1],
             z + scale * b * rot[2]};
    return true;
}

void drawvector(Renderer& r, int n, const double rot[3])
{
    VectorLine v{};
    if (!r.vectors || !vectorline(n, rot, &v))
        return;
    r.usepen(r.vectorPen, r.widths.vector, ModelData.vectorColour, false);
    drawplotline(r.device, v.y1, v.z1, v.y2, v.z2);
}

void drawatomitem(Renderer& r, int n)
{
    double rot[3];
    rotateddisplacement(r, n, rot);
    if (rot[0] > kTowardsViewer) {
        drawatom(r, n);
        drawvector(r, n, rot);
    } else {
        drawvector(r, n, rot);
        drawatom(r, n);
    }
}

// Whether the bond's specification hides it; a bond of no known specification is drawn.
bool bondhidden(const InternalCoord& c)
{
    const int f = c.fcon - 1;
    if (f >= 0 && f < ModelData.autoBondCount && autoBonds != nullptr)
        return autoBonds[f].hide != 0;
    const int g = f - ModelData.autoBondCount;
    if (g >= 0 && g < ModelData.manBondCount && manBonds != nullptr)
        return manBonds[g].hide != 0;
    return false;
}

void drawbonditem(Renderer& r, int k)
{
    const InternalCoord& c = totco[k - 1];
    if (bondhidden(c))
        return;
    const int a = c.atoms[0], b = c.atoms[2];
    if (ModelData.secondaryAtomMode == 2 &&
        (a > ModelData.primaryAtomCount || b > ModelData.primaryAtomCount))
        return;
    const double d = c.value;
    if (!(d > 0.0) || !std::isfinite(d))
        return;
    const double t = ModelData.atomRadius / d;
    const double y1 = genat[a - 1].pos[1], z1 = genat[a - 1].pos[2];
    const double y2 = genat[b - 1].pos[1], z2 = genat[b - 1].pos[2];
    r.usepen(r.bondPen, r.widths.bond, nullptr, false);
    drawplotline(r.device, y1 + t * (y2 - y1), z1 + t * (z2 - z1), y2 + t * (y1 - y2),
                 z2 + t * (z1 - z2));
}

void drawunitcell(Renderer& r)
{
    const ModelDataBlock& m = ModelData;
    if (m.showUnitCell == 0 ||
        (m.useLattice[0] != 0 && m.useLattice[1] != 0 && m.useLattice[2] != 0))
        return;
    r.usepen(r.cellPen, r.widths.cell, m.unitCellColour, true);
    struct P {
        double u, v;
    };
    const P o = {-m.centreOfMass[1], -m.centreOfMass[2]};
    P e[3];
    for (int j = 0; j < 3; ++j)
        e[j] = {m.latticeVectors[1][j], m.latticeVectors[2][j]};
    auto add = [](P p, P q) { return P{p.u + q.u, p.v + q.v}; };
    // Per axis, the four edges along it start at the corners spanned by the other two.
    for (int axis = 0; axis < 3; ++axis) {
        const P s = e[axis];
        const P p = e[axis == 0 ? 1 : 0], q = e[axis == 2 ? 1 : 2];
        const P starts[4] = {o, add(o, p), add(o, q), add(add(o, p), q)};
        for (const P& from : starts) {
            const P to = add(from, s);
            drawplotline(r.device, from.u, from.v, to.u, to.v);
        }
    }
}

// The two title lines at the bottom left: the data-set title above the line of the mode.
void drawtitles(Renderer& r)
{
    const ModelDataBlock& m = ModelData;
    const int mode = m.selectedMode;
    if (m.atomPlotTitle == 0 || m.plotTitleEnabled == 0 || m.modesAvailable == 0 || mode < 1 ||
        mode > m.configModeCount[0])
        return;
    auto value = [mode](const double* array) { return array ? array[mode - 1] : 0.0; };
    char species[kSpeciesChars + 1] = {};
    if (m.modeSpeciesLabel != nullptr)
        std::memcpy(species, m.modeSpeciesLabel[mode - 1],
                    strnlen(m.modeSpeciesLabel[mode - 1], kSpeciesChars));
    char line[256];
    if (m.nrvsActiveAtomCount > 0 && m.nrvsEnabled != 0) {
        const double nrvs = m.modeNrvsFactor[0]
                                ? m.modeNrvsFactor[0][kNrvsFactorsPerMode * (mode - 1)]
                                : 0.0;
        std::snprintf(line, sizeof line,
                      "Mode No. %d, Species %4s, Freq: %6.1f, IR: %7.1E, Raman: %1.1E, NRVS: %7.4f",
                      mode, species, value(m.modeFreq[0]), value(m.modeIrIntensity[0]),
                      value(m.modeRamanIntensity[0]), nrvs);
    } else {
        std::snprintf(
            line, sizeof line,
            "Mode No. %d, Species %4s, Freq: %6.1f, IR: %7.1E, Raman: %1.1E, Depol: %4.2f", mode,
            species, value(m.modeFreq[0]), value(m.modeIrIntensity[0]),
            value(m.modeRamanIntensity[0]), value(m.modeDepolRatio[0]));
    }
    switch (r.device) {
    case kDeviceDc:
        r.dc->SetBackgroundMode(m.labelBackground != 0 ? wxBRUSHSTYLE_SOLID
                                                       : wxBRUSHSTYLE_TRANSPARENT);
        break;
    case kDevicePort:
        r.port->SetForeColour(portcolour(0, 0, 0));
        break;
    default:
        pssetplotcolor(0, 0, 0);
        break;
    }
    const int fs = static_cast<int>(r.fontSize);
    // The frame is twice the horizontal origin wide (PostScript keeps that origin in y); a
    // line keeps the left margin from its right edge too.
    const double across = r.device == kDevicePostScript ? AppState.drawOriginY
                                                        : AppState.drawOriginX;
    const int room = static_cast<int>(2.0 * across) - 2 * kTitleLeft;
    char title[kTitleChars + 1] = {};
    std::memcpy(title, m.title, strnlen(m.title, kTitleChars));
    // From the bottom up: the mode line, then the title above it; a line too long for the
    // frame at a legible size goes on over more lines, all of them at that size.
    std::vector<std::string> lines = wrapplottext(r.device, title, std::max(1, room), fs);
    for (const std::string& part : wrapplottext(r.device, line, std::max(1, room), fs))
        lines.push_back(part);
    const bool wrapped = lines.size() > 2;
    const int size = wrapped ? legibletextsize(fs) : fs;
    const wxFont keptFont = r.device == kDeviceDc ? r.dc->GetFont() : wxNullFont;
    if (wrapped)
        setplottextsize(r.device, size);
    int y = m.plotHeight - size - kTitleBottomGap;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        drawplottextfit(r.device, it->c_str(), kTitleLeft, y, std::max(1, room), size);
        y -= size + kTitleLineGap;
    }
    if (!wrapped)
        return;
    if (r.device == kDeviceDc)
        r.dc->SetFont(keptFont);
    else
        setplottextsize(r.device, portlabelsize());
}

void maketools(Renderer& r)
{
    r.widths = linewidths(r.device);
    if (r.device != kDeviceDc)
        return;
    auto pen = [](const wxColour& c, double w) {
        return wxPen(c, static_cast<int>(w), wxPENSTYLE_SOLID);
    };
    r.rimPen = pen(*wxBLACK, r.widths.rim);
    r.bondPen = pen(*wxBLACK, r.widths.bond);
    r.vectorPen = pen(wxrgb(ModelData.vectorColour), r.widths.vector);
    r.cellPen = pen(wxrgb(ModelData.unitCellColour), r.widths.cell);
    const int types = atomTypes != nullptr ? std::max(0, ModelData.atomTypeCount) : 0;
    r.typeBrushes.reserve(static_cast<size_t>(types) + 1);
    for (int t = 0; t <= types; ++t) {
        const int32_t c = fillcolour(t < types ? &atomTypes[t] : nullptr);
        r.typeBrushes.emplace_back(wxColour(static_cast<unsigned char>(rgbpart(c, 0)),
                                            static_cast<unsigned char>(rgbpart(c, 1)),
                                            static_cast<unsigned char>(rgbpart(c, 2))),
                                   wxBRUSHSTYLE_SOLID);
    }
    r.dc->SetPen(r.rimPen);
    r.dc->SetBrush(*wxWHITE_BRUSH);
}

// Whether the plot shows displacement vectors.
bool showsvectors()
{
    const ModelDataBlock& m = ModelData;
    return m.configModeCount[0] > 0 && m.symmetryOnly == 0 && atomVectors != nullptr;
}

} // namespace

double fitatomsview(double halfAcross, double halfUp)
{
    double scale = 0.0;
    fitplotscale(halfAcross, halfUp, &scale);
    if (!showsvectors())
        return scale;
    Renderer r;
    r.vectors = true;
    const double f = ModelData.atomPlotFraction;
    const int32_t n = plotatomcount();
    for (int32_t k = 1; k <= n; ++k) {
        double rot[3];
        rotateddisplacement(r, k, rot);
        VectorLine v{};
        if (!vectorline(k, rot, &v))
            continue;
        // The tip, and the start for a vector that points back across its atom.
        for (const double y : {v.y1, v.y2})
            if (std::fabs(y) > 0.0 && std::isfinite(y))
                scale = std::fmin(scale, f * halfAcross / std::fabs(y));
        for (const double z : {v.z1, v.z2})
            if (std::fabs(z) > 0.0 && std::isfinite(z))
                scale = std::fmin(scale, f * halfUp / std::fabs(z));
    }
    return scale;
}

void drawatomsplot(int drawBackground, int device)
{
    ModelDataBlock& m = ModelData;
    m.modesAvailable = m.configModeCount[0] > 0 ? 1 : 0;

    Renderer r;
    r.device = device;
    if (device == kDeviceDc) {
        r.dc = static_cast<wxDC*>(AppState.drawPort);
        if (r.dc == nullptr)
            return;
    } else if (device == kDevicePort) {
        r.port = CurrentDrawPort();
        if (r.port == nullptr)
            return;
    } else if (device != kDevicePostScript) {
        return;
    }
    r.vectors = m.modesAvailable != 0 && m.symmetryOnly == 0 && atomVectors != nullptr;
    r.patterns = device == kDeviceDc && AppState.outputMonochrome != 0 &&
                 AppState.outputDevice != kPictureDevice;
    if (r.patterns)
        buildfillpatterns();

    if (drawBackground != 0)
        drawbackground(r);
    maketools(r);
    r.fontSize = selectlabelfont(r);
    m.atomFont.labelHalfHeight = static_cast<int32_t>(r.fontSize / 2);

    // Upright PostScript keeps the frame's half width in drawOriginY (its origins are
    // exchanged); every other device in drawOriginX.
    const bool exchanged = device == kDevicePostScript && AppState.outputPortrait != 0;
    AppState.outputScale = exchanged ? fitatomsview(AppState.drawOriginY, AppState.drawOriginX)
                                     : fitatomsview(AppState.drawOriginX, AppState.drawOriginY);
    AppState.psScale = AppState.outputScale;
    AppState.psFactor = 1.0;
    AppState.savedOriginX = AppState.drawOriginY;
    AppState.savedOriginY = AppState.drawOriginX;

    if (plotatomcount() == 0)
        return;
    std::vector<int32_t> order;
    if (!sortplotitems(order))
        return;
    for (const int32_t item : order) {
        if (item > m.bondItemBase)
            drawbonditem(r, item - m.bondItemBase);
        else
            drawatomitem(r, item);
    }
    drawunitcell(r);
    drawtitles(r);
}

void drawqdplot(int which, PortRect /*first*/, PortRect second, int drawBackground)
{
    if (which == 0) {
        AppState.outputScale = fitatomsview(AppState.drawOriginX, AppState.drawOriginY);
        ModelData.plotHeight = roundtoint(2.0 * AppState.drawOriginY);
        drawatomsplot(drawBackground, kDevicePort);
    } else if (which == 1) {
        if (DrawPort* port = CurrentDrawPort()) {
            port->SetBackColour(portcolour(255, 255, 255));
            port->EraseRect(second);
        }
        drawspectraplot(kDevicePort, roundtoint(2.0 * AppState.drawOriginX),
                        roundtoint(2.0 * AppState.drawOriginY), 1, AppState.outputDpi, 0);
    }
}
