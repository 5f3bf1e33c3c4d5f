// The GAUSSIAN readers' shared start and end: the file through the line reader, failures with
// file and line, and the import of the molecule with its force and mode files. The side files
// are built in memory and saved through a temporary file only once the molecule has been
// read whole, so a failed import leaves existing files of those names as they were.
#include "import/gaussianshared.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "cryst/elements.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "model/mdsfile.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFirstAtoms = 20;
constexpr int kCartForcesWithoutBonds = 2; // ModelData.cartForceMode

// The header of every GAUSSIAN import: a molecule in P1 on Cartesian axes.
ImportHeader moleculeheader(const std::string& title)
{
    ImportHeader h{};
    copyimporttext(h.spaceGroupHM, "P1");
    copyimporttext(h.spaceGroupHall, "P 1");
    copyimporttext(h.spaceGroupNumberText, "1");
    copyimporttext(h.pointGroupSchoenflies, "i");
    copyimporttext(h.pointGroupHM, "1");
    copyimporttext(h.centringLetter, "P");
    h.spaceGroupNo = 1;
    h.acentric = 0;
    h.rhombohedralSetting = 0;
    h.latticeIndex = 1;
    h.uniqueAxis = 1;
    h.cryPointGroupIndex = 0;
    const double cell[6] = {1, 1, 1, 90, 90, 90};
    std::copy(cell, cell + 6, h.cell);
    h.cellFound = 1;
    copyimporttext(h.title, title.c_str());
    return h;
}

// The element table entry of an atomic number; -1 when the table has none.
int elemententry(int32_t z)
{
    for (int i = 0; i < elementCount; ++i)
        if (elementNumber[i] == z)
            return i;
    return -1;
}

// The element symbol of a table entry as a label: "O", "FE", "CL".
void elementlabel(int entry, char (&label)[7])
{
    int n = 0;
    for (char c : elementSymbol[entry])
        if (c != ' ' && c != '\0')
            label[n++] = c;
    label[n] = '\0';
}

// The path of a side file: the import file with the extension.
std::string sidefilepath(const char* extension)
{
    return setextension(AppState.importFilePath, extension);
}

// The .mds file of the log's modes; a failure is reported and the import goes on.
void savemodes(const GaussianMolecule& m)
{
    const std::string path = sidefilepath(".mds");
    const int32_t atoms = static_cast<int32_t>(m.atomicNumbers.size());
    const int64_t slots = 3 * static_cast<int64_t>(atoms);
    std::vector<int64_t> positions(static_cast<size_t>(m.modeCount));
    for (int32_t k = 0; k < m.modeCount; ++k)
        positions[k] = mdsheaderbytes(0, slots) + k * mdsrecordbytes(atoms);
    std::string bytes;
    appendmdsheader(bytes, path.c_str(), atoms, 0, m.modeCount, nullptr, positions.data(), slots);
    bytes += m.modeRecords;
    if (!savefile(path, bytes, ".mds file open failed", ".mds file write failed"))
        return;
    // The modes are on disk and nothing holds the file open: the next calculation opens its
    // own displacement file instead of writing over these modes.
    if (AppState.scratchFile != nullptr)
        std::fclose(AppState.scratchFile);
    AppState.scratchFile = nullptr;
    AppState.importScratchOpen = 0;
    AppState.importScratchPath = path;
}

} // namespace

bool opengaussianfile(int code, bool fileOpen, LineReader& in)
{
    setimportformat(code);
    if (!openimportlines(fileOpen, in))
        return false;
    resetstructure(code);
    if (!growinputatoms(kFirstAtoms))
        return false;
    AppState.importAsMolecule = 1;
    return true;
}

void gaussianerror(const LineReader& in, const std::string& text)
{
    errormessage("%s", in.error(text).c_str());
}

void gaussianerrorat(const LineReader& in, int line, const std::string& text)
{
    errormessage("%s", in.errorat(line, text).c_str());
}

std::string cartforcetext(const std::vector<double>& values, int perLine)
{
    std::string text;
    char number[32];
    for (size_t i = 0; i < values.size(); ++i) {
        std::snprintf(number, sizeof number, " %e", values[i]);
        text += number;
        if ((i + 1) % static_cast<size_t>(perLine) == 0)
            text += '\n';
    }
    text += '\n';
    return text;
}

bool importgaussianmolecule(const LineReader& in, const GaussianMolecule& m)
{
    const size_t atoms = m.atomicNumbers.size();
    for (size_t i = 0; i < atoms; ++i) {
        const int32_t z = m.atomicNumbers[i];
        const int entry = elemententry(z);
        if (entry < 0) {
            gaussianerrorat(in, m.numberLines[i],
                            "Atomic number " + std::to_string(z) + " of atom " +
                                std::to_string(i + 1) + " is not in the element table");
            return false;
        }
        ImportAtom a{};
        a.x = m.coordinates[3 * i];
        a.y = m.coordinates[3 * i + 1];
        a.z = m.coordinates[3 * i + 2];
        a.type = z;
        a.presentFlag = 1;
        a.displacementKind = -1;
        a.occupancy = 1.0;
        a.serial = z;
        elementlabel(entry, a.label);
        copyimporttext(a.labelCopy, a.label);
        if (!addimportatom(a, a.label, a.label))
            return false;
    }

    const std::string carPath = sidefilepath(".car");
    if (m.hasForces) {
        if (!savefile(carPath, cartforcetext(m.forces, m.forcesPerLine), "File open failed",
                      "File write failed"))
            return false;
    }
    if (m.modeCount > 0)
        savemodes(m);

    finishimport(true, moleculeheader(m.title));
    if (m.hasForces) {
        AppState.cartesianForceFile = carPath;
        ModelData.cartForceMode = kCartForcesWithoutBonds;
        ModelData.primaryAtomCount = static_cast<int32_t>(atoms);
        ModelData.cartCoordCount = static_cast<int32_t>(3 * atoms);
    }
    return true;
}
