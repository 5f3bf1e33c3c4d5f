// Refusing a line of a text file for one of its fields: the word split, the whole-field
// check after a scan and the message.
#include "app/linerefusal.h"

#include "platform/msgservice.h"

#include <cstring>

namespace {

constexpr size_t kFailedTextChars = 100; // characters of the failed line in its message

} // namespace

std::vector<std::string> linewords(const char* line)
{
    std::vector<std::string> words;
    const char* const separators = " \t\v\f\r\n,;";
    for (const char* p = line; *p != '\0';) {
        p += std::strspn(p, separators);
        const size_t length = std::strcspn(p, separators);
        if (length > 0)
            words.emplace_back(p, length);
        p += length;
    }
    return words;
}

std::string notanumber(const std::string& text, bool integer)
{
    return "\"" + shownline(text, kFieldTextChars) + "\" is not " +
           (integer ? "a whole number" : "a number");
}

bool wholefieldsread(LineRefusal& why, const char* line, const char* format, int got,
                     const std::string& label)
{
    const char kind = conversionletter(format, got);
    if (kind == 0 || kind == 's' || kind == 'c')
        return true; // every conversion was read, or the scan stopped at a missing word
    const std::vector<std::string> words = linewords(line);
    if (got < 0 || static_cast<size_t>(got) >= words.size())
        return true; // the line ends before the field: it keeps its value
    return why.refusefield(got + 1, label.empty() ? words[0].substr(0, kTagLabelChars) : label,
                           notanumber(words[got], std::strchr("diuxXo", kind) != nullptr));
}

void reportrefusal(const LineReader& in, const LineRefusal& why)
{
    if (why.problem.empty())
        return;
    const std::string where = why.problemField > 0
                                  ? in.fieldError(why.problemField, why.problemLabel, why.problem)
                                  : in.error(why.problem);
    errormessage("File read error: %s\n%s", where.c_str(),
                 shownline(in.line(), kFailedTextChars).c_str());
}
