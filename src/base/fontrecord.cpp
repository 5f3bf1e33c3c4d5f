// Repair of font records and the mapping of classic Macintosh face names to installed faces.
#include "base/fontrecord.h"
#include "base/strutil.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Faces the program's files and defaults name, and the faces that stand in for them. The
// replacements come with the fonts-dejavu-core package (script/packages.txt), so every
// machine that runs the program has them.
struct FaceMapping {
    const char* classic;
    const char* installed;
    bool fixedPitch;
};

const FaceMapping kFaceMappings[] = {
    {"Monaco", "DejaVu Sans Mono", true},
    {"Courier", "DejaVu Sans Mono", true},
    {"Courier New", "DejaVu Sans Mono", true},
    {"Times", "DejaVu Serif", false},
    {"Times New Roman", "DejaVu Serif", false},
    {"Times-Roman", "DejaVu Serif", false},
};

const FaceMapping* findmapping(const std::string& face)
{
    for (const auto& m : kFaceMappings)
        if (strcasecmp(face.c_str(), m.classic) == 0)
            return &m;
    return nullptr;
}

} // namespace

void FixFontRecord(FontRecord& record, bool useMonaco)
{
    // A stored size of INT32_MIN has no positive counterpart; it ends up at the minimum.
    int64_t size = std::llabs(static_cast<int64_t>(record.size));
    if (size < kSmallestFontSize || size > INT32_MAX)
        size = kSmallestFontSize;
    record.size = static_cast<int32_t>(size);
    if (record.faceName[0] == '\0') {
        copyfield(record.faceName, useMonaco ? "Monaco" : "Times");
    }
}

std::string platformfacename(const std::string& face)
{
    const FaceMapping* m = findmapping(face);
    return m ? m->installed : face;
}

bool isfixedpitchface(const std::string& face)
{
    const FaceMapping* m = findmapping(face);
    return m && m->fixedPitch;
}
