// Hands a line of the line reader to the force-field section reader, in the line buffer that
// reader fills with the record's continuation lines.
#include "app/forcefile_read.h"

#include "app/forcefield.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The force-field section reader reads continuation lines of up to 255 characters into the
// buffer it is given.
constexpr size_t kForceLineSize = 256;

} // namespace

int readforcesectionline(LineReader& in, const char* line)
{
    const std::string& whole = in.line();
    const size_t offset = line >= whole.c_str() && line <= whole.c_str() + whole.size()
                              ? static_cast<size_t>(line - whole.c_str())
                              : 0;
    const size_t length = whole.size() - offset;
    std::vector<char> buffer(std::max(kForceLineSize, length + 2), '\0');
    std::memcpy(buffer.data(), whole.c_str() + offset, length);
    buffer[length] = '\n';
    int lineNumber = in.lineNumber();
    const int result = readforcesection(in.stream(), buffer.data(), &lineNumber);
    in.setLineNumber(lineNumber);
    if (std::ferror(in.stream()))
        return -1;
    return result;
}
