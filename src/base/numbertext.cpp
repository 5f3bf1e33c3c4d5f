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
#include <type_traits>

namespace {

constexpr int kMaxPrecision = 9;

// Powers of ten 10^-305 .. 10^305, each the nearest double, since the compiler rounds every
// literal correctly: the table is constant data, ready before any code runs. The macros paste
// a last digit onto the literal's leading digits (1e-29 and 9 give 1e-299).
#define KELNARO_TENS_DOWN(p) p##9, p##8, p##7, p##6, p##5, p##4, p##3, p##2, p##1, p##0
#define KELNARO_TENS_UP(p) p##0, p##1, p##2, p##3, p##4, p##5, p##6, p##7, p##8, p##9
constexpr int kPowerRange = 305;
// clang-format off
constexpr double kTens[] = {
    1e-305, 1e-304, 1e-303, 1e-302, 1e-301, 1e-300,
    KELNARO_TENS_DOWN(1e-29), KELNARO_TENS_DOWN(1e-28), KELNARO_TENS_DOWN(1e-27),
    KELNARO_TENS_DOWN(1e-26), KELNARO_TENS_DOWN(1e-25), KELNARO_TENS_DOWN(1e-24),
    KELNARO_TENS_DOWN(1e-23), KELNARO_TENS_DOWN(1e-22), KELNARO_TENS_DOWN(1e-21),
    KELNARO_TENS_DOWN(1e-20), KELNARO_TENS_DOWN(1e-19), KELNARO_TENS_DOWN(1e-18),
    KELNARO_TENS_DOWN(1e-17), KELNARO_TENS_DOWN(1e-16), KELNARO_TENS_DOWN(1e-15),
    KELNARO_TENS_DOWN(1e-14), KELNARO_TENS_DOWN(1e-13), KELNARO_TENS_DOWN(1e-12),
    KELNARO_TENS_DOWN(1e-11), KELNARO_TENS_DOWN(1e-10), KELNARO_TENS_DOWN(1e-9),
    KELNARO_TENS_DOWN(1e-8), KELNARO_TENS_DOWN(1e-7), KELNARO_TENS_DOWN(1e-6),
    KELNARO_TENS_DOWN(1e-5), KELNARO_TENS_DOWN(1e-4), KELNARO_TENS_DOWN(1e-3),
    KELNARO_TENS_DOWN(1e-2), KELNARO_TENS_DOWN(1e-1),
    1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
    KELNARO_TENS_UP(1e), KELNARO_TENS_UP(1e1), KELNARO_TENS_UP(1e2), KELNARO_TENS_UP(1e3),
    KELNARO_TENS_UP(1e4), KELNARO_TENS_UP(1e5), KELNARO_TENS_UP(1e6), KELNARO_TENS_UP(1e7),
    KELNARO_TENS_UP(1e8), KELNARO_TENS_UP(1e9), KELNARO_TENS_UP(1e10), KELNARO_TENS_UP(1e11),
    KELNARO_TENS_UP(1e12), KELNARO_TENS_UP(1e13), KELNARO_TENS_UP(1e14), KELNARO_TENS_UP(1e15),
    KELNARO_TENS_UP(1e16), KELNARO_TENS_UP(1e17), KELNARO_TENS_UP(1e18), KELNARO_TENS_UP(1e19),
    KELNARO_TENS_UP(1e20), KELNARO_TENS_UP(1e21), KELNARO_TENS_UP(1e22), KELNARO_TENS_UP(1e23),
    KELNARO_TENS_UP(1e24), KELNARO_TENS_UP(1e25), KELNARO_TENS_UP(1e26), KELNARO_TENS_UP(1e27),
    KELNARO_TENS_UP(1e28), KELNARO_TENS_UP(1e29),
    1e300, 1e301, 1e302, 1e303, 1e304, 1e305};
// clang-format on
#undef KELNARO_TENS_DOWN
#undef KELNARO_TENS_UP
static_assert(sizeof kTens / sizeof kTens[0] == 2 * kPowerRange + 1, "one power per exponent");
static_assert(kTens[kPowerRange] == 1.0 && kTens[kPowerRange + 22] == 1e22 && kTens[0] == 1e-305 &&
                  kTens[2 * kPowerRange] == 1e305,
              "the table's index is the exponent plus its range");
// `ten[k]` is 10^k.
constexpr const double* ten = kTens + kPowerRange;

// The fast way of putscientific scales numbers from 1e-290 to 1e290 by 10^(precision - e),
// e within one of their decimal exponent: the powers it reaches lie inside the table.
constexpr double kScaledLow = 1e-290, kScaledHigh = 1e290;
static_assert(kMaxPrecision + 292 <= kPowerRange, "the smallest numbers' scale is in the table");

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

// Blanks that right-align a text of length characters in width; returns where the text goes.
// Widths up to kBlankRun take one store of a fixed length (out has room for kNumberTextMax).
constexpr int kBlankRun = 32;
const char kBlanks[kBlankRun + 1] = "                                ";
static_assert(kBlankRun <= kNumberTextMax, "the fixed store stays in the room of one number");

inline char* blanksbefore(char* out, int length, int width)
{
    if (width <= length)
        return out;
    if (width <= kBlankRun)
        std::memcpy(out, kBlanks, kBlankRun);
    else
        std::memset(out, ' ', static_cast<std::size_t>(width - length));
    return out + (width - length);
}

// Writes the length characters of text right-aligned in width at out.
char* pad(char* out, const char* text, int length, int width)
{
    out = blanksbefore(out, length, width);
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

// Correctly rounded digits from std::to_chars, with the given exponent letter.
char* bytochars(char* out, double x, int width, int precision, std::chars_format form,
                char letter = 'e')
{
    char text[kNumberTextMax];
    const auto r = std::to_chars(text, text + sizeof text, x, form, precision);
    const int length = r.ec == std::errc{} ? static_cast<int>(r.ptr - text) : 0;
    for (int i = 0; i < length; ++i)
        if (text[i] == 'e')
            text[i] = letter;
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

// Writes k, a whole number of exactly P + 1 digits, at out as "d.dd..d" (P decimals; no point
// for none) and returns the end. The digit count is fixed, so the divisions unroll.
template <int P>
inline char* mantissa(char* out, uint64_t k)
{
    using Digits = std::conditional_t<(P < 9), uint32_t, uint64_t>;
    Digits v = static_cast<Digits>(k);
    char* const end = out + P + (P > 0 ? 2 : 1);
    char* p = end;
    for (int i = 0; i + 2 <= P; i += 2) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (P % 2 == 1) {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    if (P > 0)
        *--p = '.';
    *--p = static_cast<char>('0' + v);
    return end;
}

// putscientific for finite x with P decimals.
template <int P>
char* scientific(char* out, double x, int width, char letter)
{
    constexpr double low = ten[P], high = ten[P + 1];
    const bool negative = std::signbit(x);
    const double ax = std::fabs(x);
    int e = 0;
    uint64_t k = 0;
    if (ax != 0.0) {
        if (ax < kScaledLow || ax > kScaledHigh)
            return bytochars(out, x, width, P, std::chars_format::scientific, letter);
        // The decimal exponent from the binary one: |x| lies in [2^b, 2^(b+1)), so its
        // exponent is floor(b log10 2) or one more, and the scaled number says which, chosen
        // without a branch (the listings' numbers change sign and size at random). The scaling
        // may round a number at a power of ten just below it, hence the step back; the range
        // check after the rounding sends anything further off to the exact way. Numbers in
        // the range here are normal doubles: their bits hold b = floor(log2 |x|).
        uint64_t bits = 0;
        std::memcpy(&bits, &ax, sizeof bits);
        const int64_t b = static_cast<int64_t>(bits >> 52) - 1023;
        e = static_cast<int>((b * kLog10Of2Scaled) >> 31);
        e += ax * ten[P - e] >= high ? 1 : 0;
        double y = ax * ten[P - e];
        if (y < low) {
            --e;
            y = ax * ten[P - e];
        }
        const int64_t r = roundedunlesstied(y);
        if (r < 0 || y < low * (1 - 1e-15) || y >= high * (1 + 1e-15))
            return bytochars(out, x, width, P, std::chars_format::scientific, letter);
        k = static_cast<uint64_t>(r);
        if (k >= static_cast<uint64_t>(high)) {
            k /= 10;
            ++e;
        }
    }
    const int ae = e < 0 ? -e : e;
    const int length = (negative ? 1 : 0) + 1 + (P > 0 ? P + 1 : 0) + 2 + (ae >= 100 ? 3 : 2);
    out = blanksbefore(out, length, width);
    *out = '-'; // kept only for a negative number
    out += negative ? 1 : 0;
    out = mantissa<P>(out, k);
    *out++ = letter;
    *out++ = e < 0 ? '-' : '+';
    if (ae >= 100)
        *out++ = static_cast<char>('0' + ae / 100);
    std::memcpy(out, kPairs + 2 * (ae % 100), 2);
    return out + 2;
}

// The writer of each precision.
constexpr char* (*kScientific[])(char*, double, int, char) = {scientific<0>, scientific<1>,
                                                              scientific<2>, scientific<3>,
                                                              scientific<4>, scientific<5>,
                                                              scientific<6>, scientific<7>,
                                                              scientific<8>, scientific<9>};
static_assert(sizeof kScientific / sizeof kScientific[0] == kMaxPrecision + 1,
              "a writer for each precision");

} // namespace

char* putscientific(char* out, double x, int width, int precision, char letter)
{
    if (!std::isfinite(x) || precision < 0 || precision > kMaxPrecision)
        return byprintf(out, x, width, precision, letter);
    return kScientific[precision](out, x, width, letter);
}

char* putfixed(char* out, double x, int width, int precision)
{
    if (!std::isfinite(x) || precision < 0 || precision > kMaxPrecision)
        return byprintf(out, x, width, precision, 'f');
    const bool negative = std::signbit(x);
    const double y = std::fabs(x) * ten[precision];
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
    const unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                               : static_cast<unsigned long long>(v);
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

void appendscientific(std::string& text, double x, int width, int precision, char letter)
{
    appendnumber(text, width,
                 [&](char* out, int w) { return putscientific(out, x, w, precision, letter); });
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
    if (kind == 'f')
        appendfixed(number, x, width, precision);
    else
        appendscientific(number, x, width, precision, kind);
    text(number.data(), number.size());
}

void TextWriter::blanks(int width, long long v)
{
    char digits[kNumberTextMax]; // putinteger writes within the room of one number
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
