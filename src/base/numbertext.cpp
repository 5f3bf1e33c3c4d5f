// Fixed-format numbers without printf. The digits are found by scaling the number by a power
// of ten in double precision and rounding to a whole number; where that rounding could go
// either way within the error of the scaling (a half-way case), and for numbers outside the
// ranges handled here, std::to_chars gives the correctly rounded digits as printf does.
#include "base/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxPrecision = 9;
// Powers of ten 10^-330 .. 10^330 as the nearest doubles (0 and infinity at the ends).
constexpr int kPowerRange = 330;

const double* powers()
{
    static double table[2 * kPowerRange + 1];
    static const bool made = [] {
        for (int k = -kPowerRange; k <= kPowerRange; ++k)
            table[k + kPowerRange] = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
        return true;
    }();
    (void)made;
    return table;
}

double tenpower(int k)
{
    return powers()[k + kPowerRange];
}

// The nearest whole number to y (y >= 0), or -1 when y lies so close to half-way between two
// whole numbers that the error of its scaling (a few units in its last place) could decide.
int64_t roundedunlesstied(double y)
{
    const double below = std::floor(y);
    const double fraction = y - below;
    const double margin = 8e-16 * y + 1e-300;
    if (std::fabs(fraction - 0.5) <= margin)
        return -1;
    return static_cast<int64_t>(below) + (fraction > 0.5 ? 1 : 0);
}

void pad(std::string& text, const char* digits, std::size_t length, int width)
{
    if (static_cast<int>(length) < width)
        text.append(static_cast<std::size_t>(width) - length, ' ');
    text.append(digits, length);
}

// The slow and exact way: printf's own text.
void byprintf(std::string& text, double x, int width, int precision, char kind)
{
    char format[16], out[512];
    std::snprintf(format, sizeof format, "%%%d.%d%c", width, precision, kind);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(out, sizeof out, format, x);
#pragma GCC diagnostic pop
    if (n > 0)
        text.append(out, static_cast<std::size_t>(n) < sizeof out ? static_cast<std::size_t>(n)
                                                                  : sizeof out - 1);
}

// Writes the digits of k backwards from end: `decimals` of them after a point, then the
// whole part (at least one digit).
char* digitsbackwards(char* end, uint64_t k, int decimals)
{
    for (int i = 0; i < decimals; ++i) {
        *--end = static_cast<char>('0' + k % 10);
        k /= 10;
    }
    if (decimals > 0)
        *--end = '.';
    do {
        *--end = static_cast<char>('0' + k % 10);
        k /= 10;
    } while (k != 0);
    return end;
}

} // namespace

void appendscientific(std::string& text, double x, int width, int precision)
{
    if (!std::isfinite(x) || precision < 0 || precision > kMaxPrecision) {
        byprintf(text, x, width, precision, 'E');
        return;
    }
    const bool negative = std::signbit(x);
    const double ax = std::fabs(x);
    int e = 0;
    uint64_t k = 0;
    if (ax != 0.0) {
        if (ax < 1e-300 || ax > 1e300) {
            // Exact digits from std::to_chars, the exponent letter made upper case.
            char out[64];
            const auto r =
                std::to_chars(out, out + sizeof out, x, std::chars_format::scientific, precision);
            for (char* p = out; p < r.ptr; ++p)
                if (*p == 'e')
                    *p = 'E';
            pad(text, out, static_cast<std::size_t>(r.ptr - out), width);
            return;
        }
        // The decimal exponent from the binary one (log10 2 = 0.30103), off by one at most;
        // the scaled number below says which way.
        int binary = 0;
        std::frexp(ax, &binary);
        e = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
        const double low = tenpower(precision), high = tenpower(precision + 1);
        double y = ax * tenpower(precision - e);
        if (y < low) {
            --e;
            y = ax * tenpower(precision - e);
        } else if (y >= high) {
            ++e;
            y = ax * tenpower(precision - e);
        }
        const int64_t r = roundedunlesstied(y);
        if (r < 0 || y < low * (1 - 1e-15) || y >= high * (1 + 1e-15)) {
            char out[64];
            const auto c =
                std::to_chars(out, out + sizeof out, x, std::chars_format::scientific, precision);
            for (char* p = out; p < c.ptr; ++p)
                if (*p == 'e')
                    *p = 'E';
            pad(text, out, static_cast<std::size_t>(c.ptr - out), width);
            return;
        }
        k = static_cast<uint64_t>(r);
        if (k >= static_cast<uint64_t>(high)) {
            k /= 10;
            ++e;
        }
    }
    char out[48];
    char* end = out + sizeof out;
    char* p = end;
    const int ae = e < 0 ? -e : e;
    p = digitsbackwards(p, static_cast<uint64_t>(ae), 0);
    if (ae < 10)
        *--p = '0';
    *--p = e < 0 ? '-' : '+';
    *--p = 'E';
    p = digitsbackwards(p, k, precision);
    if (negative)
        *--p = '-';
    pad(text, p, static_cast<std::size_t>(end - p), width);
}

void appendfixed(std::string& text, double x, int width, int precision)
{
    if (!std::isfinite(x) || precision < 0 || precision > kMaxPrecision) {
        byprintf(text, x, width, precision, 'f');
        return;
    }
    const bool negative = std::signbit(x);
    const double ax = std::fabs(x);
    const double y = ax * tenpower(precision);
    const int64_t r = y < 4e15 ? roundedunlesstied(y) : -1;
    if (r < 0) {
        char out[400];
        const auto c = std::to_chars(out, out + sizeof out, x, std::chars_format::fixed, precision);
        pad(text, out, static_cast<std::size_t>(c.ptr - out), width);
        return;
    }
    char out[48];
    char* end = out + sizeof out;
    char* p = digitsbackwards(end, static_cast<uint64_t>(r), precision);
    if (negative)
        *--p = '-';
    pad(text, p, static_cast<std::size_t>(end - p), width);
}
