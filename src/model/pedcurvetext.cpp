// Reading and showing the PED curve lists. The item number in the messages counts the numbers
// taken before the faulty item, plus one: skipped zeros do not count.
#include "model/pedcurvetext.h"

#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool isseparator(char c)
{
    // Only blank, tab, CR and LF split items. Any other character, such as a comma or a vertical
    // tab, stays in the item and makes readitem fail.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The whole item as a signed 32-bit decimal integer: optional sign, then digits only.
bool readitem(const std::string& item, int32_t& value)
{
    // Callers pass only non-empty items, and a lone sign is rejected. The digit check runs before
    // strtoll, so only range can fail: "+7" gives 7, "-0" gives 0, and "3000000000" fails.
    size_t i = item[0] == '+' || item[0] == '-' ? 1 : 0;
    if (i == item.size())
        return false;
    for (size_t j = i; j < item.size(); ++j)
        if (item[j] < '0' || item[j] > '9')
            return false;
    errno = 0;
    const long long v = std::strtoll(item.c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

} // namespace

std::string pedcurvetext(int k)
{
    std::string text;
    if (k < 0 || k >= kPedCurves)
        return text;
    const int n = ModelData.pedCurveCount[k];
    // A count above kPedCurveFcons is shown only up to kPedCurveFcons; a count of 0 or below gives
    // "".
    for (int j = 0; j < n && j < kPedCurveFcons; ++j)
        text += std::to_string(ModelData.pedCurveFcons[k][j]) + " ";
    return text;
}

bool readpedcurvetext(int k, const std::string& text, bool checkBounds)
{
    if (k < 0 || k >= kPedCurves)
        return false;
    const int curve = k + 1;
    std::vector<int32_t> taken;
    size_t at = 0;
    while (at < text.size()) {
        if (isseparator(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !isseparator(text[end]))
            ++end;
        const std::string item = text.substr(at, end - at);
        at = end;
        // place counts the numbers already taken, so skipped zeros do not advance it: in "0 5 x"
        // the x is item 2.
        const int place = static_cast<int>(taken.size()) + 1;
        int32_t value = 0;
        if (!readitem(item, value) || value < 0) {
            errormessage("Error in item %d in curve %d", place, curve);
            return false;
        }
        if (value == 0)
            continue;
        // Runs before the limit check, so an extra item that is also out of range reports bounds.
        // With fconTotal 0, every nonzero item fails.
        if (checkBounds && value > ModelData.fconTotal) {
            errormessage("FCON %d in line %d out of bounds", place, curve);
            return false;
        }
        if (place > kPedCurveFcons) {
            errormessage("Curve %d holds more than %d FCONs", curve, kPedCurveFcons);
            return false;
        }
        taken.push_back(value);
    }

    ModelDataBlock& m = ModelData;
    const int n = static_cast<int>(taken.size());
    // Reached only when every item passed. The stale mark is set here but never cleared. An empty
    // text stores an empty list, and entries past n are zeroed.
    bool same = m.pedCurveCount[k] == n;
    for (int j = 0; same && j < n; ++j)
        same = m.pedCurveFcons[k][j] == taken[j];
    if (!same)
        m.pedCurvesStale = 1;
    m.pedCurveCount[k] = n;
    for (int j = 0; j < kPedCurveFcons; ++j)
        m.pedCurveFcons[k][j] = j < n ? taken[j] : 0;
    return true;
}
