// The displacement file's records as bytes: header and mode records in native byte order.
#include "model/mdsfile.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Builds and reads the displacement file's byte layout. appendvalue copies each number's bytes as
// they lie in memory. appendmdsheader and appendmdsmode extend a string the caller holds, with
// sizes that match mdsheaderbytes and mdsrecordbytes. readmodevectors finds a mode's record
// through ModelData.modePositions in the open scratch file and fills atomVectors, and
// loadmodevectors adds a reset and a message when that fails.
template <typename T>
void appendvalue(std::string& out, T value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

} // namespace

int64_t mdsheaderbytes(int32_t secondary, int64_t slots)
{
    // Example: 2 secondary atoms and 10 slots give 80 + 12 + 8 + 80 = 180 bytes.
    return kMdsTitleBytes + kMdsCountsBytes + 4 * static_cast<int64_t>(secondary) + 8 * slots;
}

int64_t mdsrecordbytes(int32_t atoms)
{
    // Example: 5 atoms give 48 + 5 × 32 = 208 bytes.
    return static_cast<int64_t>(sizeof(MdsModeHead)) +
           kMdsAtomEntryBytes * static_cast<int64_t>(atoms);
}

void appendmdsheader(std::string& out, const char* title, int32_t primary, int32_t secondary,
                     int32_t modes, const int32_t* iprim, const int64_t* positions, int64_t slots)
{
    // The buffer is zero-filled and takes at most 79 characters, so the last byte stays NUL even
    // for a long title.
    char text[kMdsTitleBytes] = {};
    if (title != nullptr)
        std::strncpy(text, title, kMdsTitleBytes - 1);
    out.append(text, sizeof text);
    appendvalue(out, primary);
    appendvalue(out, secondary);
    appendvalue(out, modes);
    for (int32_t i = 0; i < secondary; ++i)
        appendvalue(out, iprim[i]);
    // Slots at or past modes are written as zero, so positions needs only modes entries.
    for (int64_t j = 0; j < slots; ++j)
        appendvalue(out, j < modes ? positions[j] : int64_t{0});
}

void appendmdsmode(std::string& out, const MdsModeHead& head, const double* vectors, int32_t atoms)
{
    // The record is formed in place: one growth of the text, then 32 bytes an atom.
    const size_t start = out.size();
    // A negative atom count writes the head alone.
    out.resize(start + static_cast<size_t>(mdsrecordbytes(atoms > 0 ? atoms : 0)));
    char* p = &out[start];
    std::memcpy(p, &head, sizeof head);
    p += sizeof head;
    const bool still = head.frequency <= kMdsStillFrequency;
    for (int32_t i = 0; i < atoms; ++i, p += kMdsAtomEntryBytes) {
        double entry[4] = {};
        if (!still) {
            const double* d = vectors + 3 * static_cast<int64_t>(i);
            entry[0] = d[0];
            entry[1] = d[1];
            entry[2] = d[2];
            // The fourth value is the Euclidean length of the atom's displacement.
            entry[3] = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        }
        std::memcpy(p, entry, sizeof entry);
    }
}

bool readmodevectors(int32_t mode)
{
    const ModelDataBlock& m = ModelData;
    FILE* f = AppState.scratchFile;
    const int32_t primary = m.primaryAtomCount;
    if (f == nullptr || m.modePositions == nullptr || atomVectors == nullptr || primary < 0 ||
        mode < 1 || mode > m.configModeCount[0])
        return false;
    const int64_t position = m.modePositions[mode - 1];
    const int64_t bytes = mdsrecordbytes(primary);
    if (position < 0 || fseeko(f, 0, SEEK_END) != 0)
        return false;
    const int64_t size = ftello(f);
    // The whole record must lie inside the file: position + bytes may not exceed size.
    if (size < 0 || position > size - bytes || fseeko(f, position, SEEK_SET) != 0)
        return false;
    std::vector<unsigned char> record(static_cast<size_t>(bytes));
    if (std::fread(record.data(), 1, record.size(), f) != record.size())
        return false;
    // Every secondary atom's primary number is checked before atomVectors is written, so a failure
    // here leaves it unchanged.
    for (int32_t j = 0; j < m.secondaryAtomCount; ++j)
        if (m.iprim == nullptr || m.iprim[j] < 1 || m.iprim[j] > primary)
            return false;
    // The record's head is skipped; only the atom entries are used.
    const unsigned char* atom = record.data() + sizeof(MdsModeHead);
    for (int32_t a = 0; a < primary; ++a, atom += kMdsAtomEntryBytes) {
        double v[4];
        std::memcpy(v, atom, sizeof v);
        std::memcpy(atomVectors[a].d, v, sizeof atomVectors[a].d);
        atomVectors[a].extra = v[3];
    }
    // atomVectors must hold primary + secondary entries; each secondary atom takes a copy of its
    // primary atom's vector.
    for (int32_t j = 0; j < m.secondaryAtomCount; ++j)
        atomVectors[primary + j] = atomVectors[m.iprim[j] - 1];
    return true;
}

void loadmodevectors(int32_t mode)
{
    if (readmodevectors(mode))
        return;
    const int32_t atoms = ModelData.primaryAtomCount + ModelData.secondaryAtomCount;
    // Zeroing covers both the primary and the secondary atoms.
    if (atomVectors != nullptr)
        for (int32_t a = 0; a < atoms; ++a)
            atomVectors[a] = AtomVector{};
    showmessage("Mode selection failed", kCaptionError);
}
