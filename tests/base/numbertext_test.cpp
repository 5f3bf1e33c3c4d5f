// The listings' number formatting against the C library's printf with the same format: random
// numbers over the whole range of doubles, half-way cases of the last digit (exact in binary
// and not), zeros of both signs, the largest and smallest numbers, and what is not a number.
#include "base/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Format {
    char kind; // 'E', 'e' or 'f'
    int width, precision;
};

// Each precision the fast ways handle, in the listings' widths, in widths narrower than the
// number, and in widths past the run of blanks written in one store.
const Format kFormats[] = {{'E', 11, 2}, {'E', 13, 4}, {'E', 13, 5}, {'E', 10, 2}, {'E', 6, 0},
                           {'E', 17, 9}, {'E', 8, 1},  {'E', 12, 3}, {'E', 40, 6}, {'E', 9, 7},
                           {'E', 33, 8}, {'E', 0, 3},  {'f', 11, 4}, {'f', 8, 1},  {'f', 8, 3},
                           {'f', 6, 3},  {'f', 3, 0},  {'f', 14, 9}, {'f', 6, 1},  {'f', 35, 2},
                           {'f', 0, 5},  {'f', 12, 6}, {'f', 10, 7}, {'f', 13, 8}, {'e', 12, 3},
                           {'e', 13, 5}, {'e', 10, 1}};

std::string byprintf(const Format& f, double x)
{
    char format[16], out[512];
    std::snprintf(format, sizeof format, "%%%d.%d%c", f.width, f.precision, f.kind);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(out, sizeof out, format, x);
#pragma GCC diagnostic pop
    return out;
}

std::string byours(const Format& f, double x)
{
    std::string text;
    if (f.kind == 'f')
        appendfixed(text, x, f.width, f.precision);
    else
        appendscientific(text, x, f.width, f.precision, f.kind);
    return text;
}

// The numbers of the comparison: random mantissas and exponents, the decimal half-way cases of
// each format's last digit and their neighbours, exact binary halves, and the special values.
std::vector<double> numbers()
{
    std::vector<double> v;
    uint64_t s = 88172645463325252ULL;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    };
    for (int i = 0; i < 150000; ++i) {
        const double mantissa = static_cast<double>(next() >> 11) / 9007199254740992.0;
        const int exponent = static_cast<int>(next() % 80) - 40;
        v.push_back((next() & 1 ? -1 : 1) * mantissa * std::pow(10.0, exponent));
    }
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = next();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x))
            v.push_back(x);
    }
    for (int digits = 1; digits <= 6; ++digits)
        for (int e = -12; e <= 12; ++e)
            for (int k = 0; k < 200; ++k) {
                const double tie = (static_cast<double>(next() % 1000000) + 0.5) *
                                   std::pow(10.0, e - digits);
                v.push_back(tie);
                v.push_back(std::nextafter(tie, 0.0));
                v.push_back(std::nextafter(tie, 1e300));
            }
    for (int k = 0; k < 4096; ++k)
        v.push_back((k + 0.5) / 64.0); // halves exact in binary
    for (int e = -330; e <= 310; ++e) { // each power of ten the scaling uses, and neighbours
        const double p = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e308), 9.5 * p, 9.9999 * p})
            v.push_back(x);
    }
    const double special[] = {0.0,      -0.0,     1.0,     -1.0,    9.995,   9.9995,  0.125,
                              0.375,    2.5,      -2.5,    999.5,   99.95,   1e-300,  -1e-300,
                              1e300,    DBL_MAX,  -DBL_MAX, DBL_MIN, 4.9e-324, 1e-320, 123456789.0,
                              1e15,     1e16,     -7e22};
    v.insert(v.end(), std::begin(special), std::end(special));
    return v;
}

TEST(NumberText, WritesWhatPrintfWrites)
{
    const std::vector<double> v = numbers();
    for (const Format& f : kFormats) {
        int mismatches = 0;
        for (double x : v) {
            const std::string expected = byprintf(f, x), got = byours(f, x);
            if (expected != got && ++mismatches <= 5)
                ADD_FAILURE() << "%" << f.width << "." << f.precision << f.kind << " of "
                              << std::hexfloat << x << ": printf \"" << expected << "\", ours \""
                              << got << "\"";
        }
        EXPECT_EQ(mismatches, 0) << "%" << f.width << "." << f.precision << f.kind;
    }
}

TEST(NumberText, WhatIsNotANumberAsPrintfHasIt)
{
    for (const Format& f : kFormats)
        for (double x : {std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(),
                         -std::numeric_limits<double>::quiet_NaN()})
            EXPECT_EQ(byours(f, x), byprintf(f, x));
}

// A text of many numbers, longer than the writer's buffer, with a number wider than the room
// kept for one, comes out of the writer as fprintf writes the same numbers one by one.
TEST(NumberText, WriterWritesWhatFprintfWrites)
{
    const std::vector<double> v = numbers();
    FILE* ours = std::tmpfile();
    FILE* theirs = std::tmpfile();
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    {
        TextWriter w(ours);
        for (std::size_t i = 0; i < 40000; ++i) {
            const double x = v[i * 7 % v.size()];
            w.text(" / ");
            std::fprintf(theirs, " / ");
            if (i % 3 == 0) {
                w.scientific(x, 11, 2);
                std::fprintf(theirs, "%11.2E", x);
            } else if (i % 3 == 1) {
                w.scientific(x, 10, 1, 'e');
                std::fprintf(theirs, "%10.1e", x);
            } else {
                w.fixed(x, 11, 4);
                std::fprintf(theirs, "%11.4f", x);
            }
            if (i % 5 == 0) {
                const long long k = static_cast<long long>(i) * 7919 - 150000;
                w.integer(k, 4);
                std::fprintf(theirs, "%4lld", k);
            }
            if (i % 9 == 0) {
                w.text('\n');
                std::fputc('\n', theirs);
            }
        }
        w.scientific(-2.5e-200, 600, 3);
        std::fprintf(theirs, "%600.3E", -2.5e-200);
        w.scientific(7.25e-3, 515, 2, 'e');
        std::fprintf(theirs, "%515.2e", 7.25e-3);
        w.fixed(0.5, 530, 0);
        std::fprintf(theirs, "%530.0f", 0.5);
        w.integer(-77, 520);
        std::fprintf(theirs, "%520d", -77);
    }
    auto contents = [](FILE* f) {
        std::string text;
        std::rewind(f);
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            text.append(chunk, n);
        std::fclose(f);
        return text;
    };
    const std::string a = contents(ours), b = contents(theirs);
    EXPECT_GT(a.size(), std::size_t{1} << 17);
    EXPECT_TRUE(a == b) << "first difference at byte "
                        << std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
}

// Whole numbers as "%Wlld" writes them: every width up to past the longest, both signs, each
// count of digits and the ends of the range.
TEST(NumberText, IntegersAsPrintfHasThem)
{
    std::vector<long long> values = {0,
                                     std::numeric_limits<long long>::min(),
                                     std::numeric_limits<long long>::max(),
                                     std::numeric_limits<int>::min()};
    for (long long p = 1;; p *= 10) {
        for (long long v : {p - 1, p, p + 1, 5 * p})
            values.insert(values.end(), {v, -v});
        if (p == 1000000000000000000LL) // the last power of ten a long long holds
            break;
    }
    for (long long v : values)
        for (int width = 0; width <= 22; ++width) {
            char theirs[64], ours[kNumberTextMax + 1];
            std::snprintf(theirs, sizeof theirs, "%*lld", width, v);
            *putinteger(ours, v, width) = '\0';
            ASSERT_STREQ(ours, theirs) << "width " << width;
        }
}

TEST(NumberText, AppendsToWhatIsThere)
{
    std::string text = "ab";
    appendscientific(text, -1.5e-7, 11, 2);
    appendfixed(text, 0.25, 8, 1);
    EXPECT_EQ(text, "ab  -1.50E-07     0.2");
}

} // namespace
