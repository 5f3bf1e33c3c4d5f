// Numbers in the fixed formats of the listings, "%W.PE" and "%W.Pf", written exactly as the C
// library's printf writes them, without printf's parsing of the format and locking of the
// stream for every number: the per-mode listing of a large crystal holds millions of them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Room one number may need beyond its width: the fixed text of the largest double with nine
// decimals, or printf's text of a precision outside 0 to 9, is cut at this length.
constexpr int kNumberTextMax = 512;

// Writes x as printf("%W.PE") would at out: at least width characters, right-aligned,
// precision digits after the point (0 to 9), the exponent with a sign and at least two digits;
// with letter 'e', as "%W.Pe" would. out must have room for the larger of width and
// kNumberTextMax; returns the end of the text.
char* putscientific(char* out, double x, int width, int precision, char letter = 'E');

// Writes x as printf("%W.Pf") would at out (precision 0 to 9); room as for putscientific.
char* putfixed(char* out, double x, int width, int precision);

// Writes v as printf("%Wlld") would at out; room as for putscientific.
char* putinteger(char* out, long long v, int width);

// The same, appended to a text.
void appendscientific(std::string& text, double x, int width, int precision, char letter = 'E');
void appendfixed(std::string& text, double x, int width, int precision);

// Text for a stream formed in a buffer of its own and written in pieces of tens of kilobytes;
// whatever is left goes out on flush and on destruction. Text written to the same stream by
// other means must wait for a flush, or it lands before this text.
class TextWriter {
public:
    explicit TextWriter(FILE* file) : file_(file), end_(buffer_) {}
    ~TextWriter() { flush(); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void text(const char* s, std::size_t length);
    void text(const char* s);
    void text(char c)
    {
        room();
        *end_++ = c;
    }
    void scientific(double x, int width, int precision, char letter = 'E')
    {
        if (width > kNumberTextMax)
            return wide(x, width, precision, letter);
        room();
        end_ = putscientific(end_, x, width, precision, letter);
    }
    void fixed(double x, int width, int precision)
    {
        if (width > kNumberTextMax)
            return wide(x, width, precision, 'f');
        room();
        end_ = putfixed(end_, x, width, precision);
    }
    void integer(long long v, int width)
    {
        if (width > kNumberTextMax)
            return blanks(width, v);
        room();
        end_ = putinteger(end_, v, width);
    }
    void flush();

private:
    static constexpr std::size_t kSize = 1 << 16;
    // Makes room for one number of at most kNumberTextMax characters (or for that much text).
    void room()
    {
        if (static_cast<std::size_t>(buffer_ + kSize - end_) < kNumberTextMax)
            flush();
    }
    // A number wider than kNumberTextMax: its blanks, then its text ('f' fixed, else the
    // exponent letter).
    void wide(double x, int width, int precision, char kind);
    // An integer wider than kNumberTextMax: its blanks, then its digits.
    void blanks(int width, long long v);

    FILE* file_;
    char* end_;
    char buffer_[kSize];
};
