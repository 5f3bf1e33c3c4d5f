// Fixed-format numbers without printf. The digits are found by scaling the number by a power
// of ten in double precision and rounding to a whole number; where that rounding could go
// either way within the error of the scaling (a half-way case), and for numbers outside the
// ranges handled here, std::to_chars gives the correctly rounded digits as printf does.
#include "base/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kMaxPrecision = 9;
// Powers of ten 10^-330 .. 10^330 as the nearest doubles (0 and infinity at the ends).
constexpr int kPowerRange = 330;

struct PowerTable {
    double value[2 * kPowerRange + 1];
    PowerTable()
    {
        for (int k = -kPowerRange; k <= kPowerRange; ++k)
            value[k + kPowerRange] = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    }
};

// Made once on first use; `ten` points at 10^0.
const double* powers()
{
    static const PowerTable table;
    return table.value + kPowerRange;
}

// floor(log10 2 x 2^31), for the decimal exponent of a binary one in integer arithmetic.
constexpr int64_t kLog10Of2Scaled = 646456993;

// "00" "01" ... "99": two digits at a time.
const char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536"
                      "37383940414243444546474849505152535455565758596061626364656667686970717273"
                      "7475767778798081828384858687888990919293949596979899";

// The nearest whole number to y (y >= 0), or -1 when y lies so close to half-way between two
// whole numbers that the error of its scaling (a few units in its last place) could decide.
inline int64_t roundedunlesstied(double y)
{
    // Below 2^53 (all the callers' numbers) the truncation is exact and is the floor.
    const double below = static_cast<double>(static_cast<int64_t>(y));
    const double fraction = y - below;
    const double margin = 8e-16 * y + 1e-300;
    if (std::fabs(fraction - 0.5) <= margin)
        return -1;
    return static_cast<int64_t>(below) + (fraction > 0.5 ? 1 : 0);
}

// Writes the length characters of text right-aligned in width at out.
char* pad(char* out, const char* text, int length, int width)
{
    for (int i = length; i < width; ++i)
        *out++ = ' ';
    std::memcpy(out, text, static_cast<std::size_t>(length));
    return out + length;
}

// The slow and exact way: printf's own text (cut at kNumberTextMax characters).
char* byprintf(char* out, double x, int width, int precision, char kind)
{
    char format[32], text[kNumberTextMax + 1];
    std::snprintf(format, sizeof format, "%%%d.%d%c", std::min(width, kNumberTextMax), precision,
                  kind);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(text, sizeof text, format, x);
#pragma GCC diagnostic pop
    return pad(out, text, std::clamp(n, 0, kNumberTextMax), width);
}

// Correctly rounded digits from std::to_chars, the exponent letter made upper case.
char* bytochars(char* out, double x, int width, int precision, std::chars_format form)
{
    char text[kNumberTextMax];
    const auto r = std::to_chars(text, text + sizeof text, x, form, precision);
    const int length = r.ec == std::errc{} ? static_cast<int>(r.ptr - text) : 0;
    for (int i = 0; i < length; ++i)
        if (text[i] == 'e')
            text[i] = 'E';
    return pad(out, text, length, width);
}

// Writes the digits of k backwards from end, two at a time: `decimals` of them after a point,
// then the whole part (at least one digit).
inline char* digitsbackwards(char* end, uint64_t k, int decimals)
{
    int i = decimals;
    for (; i >= 2; i -= 2) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * (k % 100), 2);
        k /= 100;
    }
    if (i == 1) {
        *--end = static_cast<char>('0' + k % 10);
        k /= 10;
    }
    if (decimals > 0)
        *--end = '.';
    while (k >= 100) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * (k % 100), 2);
        k /= 100;
    }
    if (k >= 10) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * k, 2);
    } else {
        *--end = static_cast<char>('0' + k);
    }
    return end;
}

} // namespace

char* putscientific(char* out, double x, int width, int precision)
{
    if (!std::isfinite(x) || precision < 0 || precision > kMaxPrecision)
        return byprintf(out, x, width, precision, 'E');
    const bool negative = std::signbit(x);
    const double ax = std::fabs(x);
    int e = 0;
    uint64_t k = 0;
    if (ax != 0.0) {
        if (ax < 1e-300 || ax > 1e300)
            return bytochars(out, x, width, precision, std::chars_format::scientific);
        // The decimal exponent from the binary one, floor(b log10 2), off by one at most; the
        // scaled number below says which way (and the range check after the rounding sends
        // anything further off to the exact way). Numbers from 1e-300 up are normal doubles:
        // their bits hold b = floor(log2 |x|).
        uint64_t bits = 0;
        std::memcpy(&bits, &ax, sizeof bits);
        const int64_t b = static_cast<int64_t>(bits >> 52) - 1023;
        e = static_cast<int>((b * kLog10Of2Scaled) >> 31);
        const double* ten = powers();
        const double low = ten[precision], high = ten[precision + 1];
        double y = ax * ten[precision - e];
        if (y < low) {
            --e;
            y = ax * ten[precision - e];
        } else if (y >= high) {
            ++e;
            y = ax * ten[precision - e];
        }
        const int64_t r = roundedunlesstied(y);
        if (r < 0 || y < low * (1 - 1e-15) || y >= high * (1 + 1e-15))
            return bytochars(out, x, width, precision, std::chars_format::scientific);
        k = static_cast<uint64_t>(r);
        if (k >= static_cast<uint64_t>(high)) {
            k /= 10;
            ++e;
        }
    }
    const int ae = e < 0 ? -e : e;
    const int length = (negative ? 1 : 0) + 1 + (precision > 0 ? precision + 1 : 0) + 2 +
                       (ae >= 100 ? 3 : 2);
    for (int i = length; i < width; ++i)
        *out++ = ' ';
    char* const end = out + length;
    char* p = end - 2;
    std::memcpy(p, kPairs + 2 * (ae % 100), 2);
    if (ae >= 100)
        *--p = static_cast<char>('0' + ae / 100);
    *--p = e < 0 ? '-' : '+';
    *--p = 'E';
    p = digitsbackwards(p, k, precision);
    if (negative)
        *--p = '-';
    return end;
}

char* putfixed(char* out, double x, int width, int precision)
{
    if (!std::isfinite(x) || precision < 0 || precision > kMaxPrecision)
        return byprintf(out, x, width, precision, 'f');
    const bool negative = std::signbit(x);
    const double y = std::fabs(x) * powers()[precision];
    const int64_t r = y < 4e15 ? roundedunlesstied(y) : -1;
    if (r < 0)
        return bytochars(out, x, width, precision, std::chars_format::fixed);
    char text[48];
    char* const end = text + sizeof text;
    char* p = digitsbackwards(end, static_cast<uint64_t>(r), precision);
    if (negative)
        *--p = '-';
    return pad(out, p, static_cast<int>(end - p), width);
}

char* putinteger(char* out, long long v, int width)
{
    char text[24];
    char* const end = text + sizeof text;
    const unsigned long long magnitude =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char* p = digitsbackwards(end, magnitude, 0);
    if (v < 0)
        *--p = '-';
    return pad(out, p, static_cast<int>(end - p), width);
}

namespace {

template <class Put>
void appendnumber(std::string& text, int width, Put put)
{
    char number[kNumberTextMax];
    if (width > kNumberTextMax) {
        const int length = static_cast<int>(put(number, 0) - number);
        if (length < width)
            text.append(static_cast<std::size_t>(width - length), ' ');
        text.append(number, static_cast<std::size_t>(length));
        return;
    }
    text.append(number, static_cast<std::size_t>(put(number, width) - number));
}

} // namespace

void appendscientific(std::string& text, double x, int width, int precision)
{
    appendnumber(text, width,
                 [&](char* out, int w) { return putscientific(out, x, w, precision); });
}

void appendfixed(std::string& text, double x, int width, int precision)
{
    appendnumber(text, width, [&](char* out, int w) { return putfixed(out, x, w, precision); });
}

void TextWriter::text(const char* s, std::size_t length)
{
    if (static_cast<std::size_t>(buffer_ + kSize - end_) < length) {
        flush();
        if (length > kSize) {
            if (file_ != nullptr)
                std::fwrite(s, 1, length, file_);
            return;
        }
    }
    std::memcpy(end_, s, length);
    end_ += length;
}

void TextWriter::text(const char* s)
{
    text(s, std::strlen(s));
}

void TextWriter::wide(double x, int width, int precision, char kind)
{
    std::string number;
    if (kind == 'E')
        appendscientific(number, x, width, precision);
    else
        appendfixed(number, x, width, precision);
    text(number.data(), number.size());
}

void TextWriter::blanks(int width, long long v)
{
    char digits[24];
    const int length = static_cast<int>(putinteger(digits, v, 0) - digits);
    for (int i = length; i < width; ++i)
        text(' ');
    text(digits, static_cast<std::size_t>(length));
}

void TextWriter::flush()
{
    if (end_ != buffer_ && file_ != nullptr)
        std::fwrite(buffer_, 1, static_cast<std::size_t>(end_ - buffer_), file_);
    end_ = buffer_;
}
