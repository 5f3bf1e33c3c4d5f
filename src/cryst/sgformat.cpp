// Text forms of fractions and symmetry operations ("1/2+X,-Y,1/2+Z"), as the operator lists of
// a data set store them.
#include "cryst/sginfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Copies text into buffer when it leaves the buffer's last character free; else reports.
const char* Deliver(const std::string& text, char* buffer, int size, SgError* err,
                    const char* overflowText)
{
    // The text needs two characters to spare: with size 8 at most 6 characters are accepted.
    if (!buffer || size <= 0 || static_cast<int>(text.size()) >= size - 1) {
        ReportSgError(err, overflowText);
        return nullptr;
    }
    // The terminating NUL is copied too.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

std::string FractionText(int n, int d, bool decimal)
{
    // Zero gives "0" in both forms, before any division.
    if (n == 0)
        return "0";
    char tmp[64];
    if (decimal) {
        // The decimal form loses its leading zero: 6/12 prints "0.5" and becomes ".5", -3/12
        // becomes "-.25".
        std::snprintf(tmp, sizeof tmp, "%.6g", static_cast<double>(n) / d);
        std::string s = tmp;
        size_t digits = (s[0] == '-') ? 1 : 0;
        if (s.size() > digits + 1 && s[digits] == '0' && s[digits + 1] == '.')
            s.erase(digits, 1);
        else if (s.compare(digits, std::string::npos, "0") == 0)
            s.erase(digits, 1);
        return s;
    }
    int rn, rd;
    // The fraction form is reduced first: 6/12 gives "1/2", 12/12 gives "1", 6/-12 gives "-1/2".
    ReduceFraction(n, d, rn, rd);
    if (rd == 1)
        std::snprintf(tmp, sizeof tmp, "%d", rn);
    else
        std::snprintf(tmp, sizeof tmp, "%d/%d", rn, rd);
    return tmp;
}

} // namespace

int GreatestCommonDivisor(int a, int b)
{
    // Euclid on absolute values; gcd(0, 0) is 0 and gcd(0, 5) is 5.
    a = std::abs(a);
    b = std::abs(b);
    while (b != 0) {
        int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

void ReduceFraction(int n, int d, int& nOut, int& dOut)
{
    int g = GreatestCommonDivisor(n, d);
    // Happens only when both are 0; the outputs are then left untouched.
    if (g == 0)
        return;
    n /= g;
    d /= g;
    // The numerator carries the sign: (3, -6) becomes (-1, 2).
    if (d < 0) {
        n = -n;
        d = -d;
    }
    nOut = n;
    dOut = d;
}

const char* FormatFraction(int n, int d, bool decimal, char* buffer, int size, SgError* err)
{
    return Deliver(FractionText(n, d, decimal), buffer, size, err,
                   "Internal Error: FormatFraction(): Buffer too small");
}

const char* RTMx2XYZ(const SeitzMx& m, int rBase, int tBase, bool decimal, bool trFirst,
                     bool lowerCase, const char* separator, char* buffer, int size,
                     SgError* err)
{
    const char* letters = lowerCase ? "xyz" : "XYZ";
    const char* sep = separator ? separator : ",";
    std::string text;
    for (int r = 0; r < 3; r++) {
        if (r > 0)
            text += sep;
        // The translation is reduced into 0..tBase-1 first, so a stored -6 with tBase 12 prints as
        // 1/2.
        int t = PositiveModulo(m.T[r], tBase);
        std::string tText = FractionText(t, tBase, decimal);
        bool written = false;
        if (trFirst && t != 0) {
            text += tText;
            // A translation written first counts as a term, so the next element gets a '+'.
            written = !tText.empty();
        }
        for (int c = 0; c < 3; c++) {
            int e = m.R[3 * r + c];
            if (e == 0)
                continue;
            std::string eText = FractionText(e, rBase, decimal);
            // A negative coefficient supplies its own '-'; a positive one gets '+' only after an
            // earlier term. A coefficient of 1 is the bare letter, others read like "2*X".
            if (!eText.empty() && eText[0] == '-') {
                text += '-';
                eText.erase(0, 1);
            } else if (written) {
                text += '+';
            }
            if (eText != "1") {
                text += eText;
                text += '*';
            }
            text += letters[c];
            written = true;
        }
        // With the translation last, the row X with 6/12 reads "X+1/2"; with trFirst it reads
        // "1/2+X".
        if (!trFirst && t != 0) {
            if (!tText.empty() && tText[0] != '-' && written)
                text += '+';
            text += tText;
        }
    }
    return Deliver(text, buffer, size, err, "Internal Error: RTMx2XYZ(): BufferXYZ too small");
}
