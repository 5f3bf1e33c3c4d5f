// Refusing a line of a text file for one of its fields, shared by the data-file reader and
// the force-field section reader: why the line in hand was refused, the scan that reads every
// number field whole, and the one message that names the file, the line, the field and the
// text found ("File read error: <file>, line N, field F (TAG): <reason>", then the line).
#pragma once

#include "base/textio.h"
#include "platform/linereader.h"

#include <string>
#include <utility>
#include <vector>

constexpr size_t kTagLabelChars = 8;   // characters of a line's first word naming a field
constexpr size_t kFieldTextChars = 40; // characters of a refused field shown in its message

// Why the line in hand was refused. An empty problem after a refusal means the refusing code
// has shown its own message already.
struct LineRefusal {
    std::string problem;      // the reason, for the message
    int problemField = 0;     // 1-based field of the line that was refused (tag: 1); 0 none
    std::string problemLabel; // what that field holds, when known

    // Refuses the line in hand with a reason; false, for the caller to return.
    bool refuse(const std::string& why)
    {
        problem = why;
        problemField = 0;
        problemLabel.clear();
        return false;
    }
    // Refuses the line in hand for one of its fields; false.
    bool refusefield(int field, const std::string& label, const std::string& why)
    {
        problem = why;
        problemField = field;
        problemLabel = label;
        return false;
    }
};

// The words of a line, split at blanks, commas and semicolons as the field scanner splits.
std::vector<std::string> linewords(const char* line);

// "\"<text>\" is not a whole number" (integer) or "... is not a number", the text shortened.
std::string notanumber(const std::string& text, bool integer);

// After a scan of line with format that stored `got` fields: refuses field got + 1 when the
// line holds it but the scan stopped there, as it is not a number of its conversion's kind.
// The label names the field (the line's first word, cut, when empty). False when refused.
bool wholefieldsread(LineRefusal& why, const char* line, const char* format, int got,
                     const std::string& label = std::string());

// Scans line with every number field whole. Fields the line does not hold keep their values;
// a field that is there but is not a number of its kind, or fewer than `minimum` fields,
// refuse the line (label as for wholefieldsread). Returns the count read, -1 when refused.
template <typename... A>
int scanwholeline(LineRefusal& why, const char* line, int minimum, const std::string& label,
                  const char* format, A&&... args)
{
    const int got = sscanwholefields(line, format, std::forward<A>(args)...);
    if (!wholefieldsread(why, line, format, got, label))
        return -1;
    if (got < minimum) {
        why.refuse("too few fields");
        return -1;
    }
    return got;
}

// Shows the refusal of the line in hand of `in` as an error: "File read error: ", the file,
// line and field, the reason, then the line itself. Nothing when why.problem is empty.
void reportrefusal(const LineReader& in, const LineRefusal& why);
