// Line reading and the field scanner behind sscanfields and fscanfields. The scanner parses
// numbers itself (locale-independent, range-checked) so that a stream and a line in memory
// are read the same way and no field can run past its destination.
#include "base/textio.h"

#include "platform/msgservice.h"

#include <cassert>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

char* textiodetail::readtextline(char* buffer, size_t size, FILE* stream)
{
    if (!buffer || !stream || size < 3)
        return nullptr;
    // n characters are looked at: n - 1 of them, the "\n" and the terminator fill the buffer.
    const size_t n = size - 1;
    std::memset(buffer, 0, size);
    size_t stored = 0;
    for (size_t read = 0; read < n; ++read) {
        int c = std::getc(stream);
        if (c == EOF && stored == 0)
            return nullptr;
        if (c == EOF || c == '\r' || c == '\n') {
            if (c != EOF) {
                // CR LF and LF CR are one line end; anything else goes back for the next call.
                int other = c == '\r' ? '\n' : '\r';
                int next = std::getc(stream);
                if (next != other && next != EOF)
                    std::ungetc(next, stream);
            }
            buffer[stored] = '\n';
            buffer[stored + 1] = '\0';
            return buffer;
        }
        buffer[stored++] = static_cast<char>(c);
    }
    // n characters without a line end: the last of them gives way to the terminator.
    buffer[n - 1] = '\0';
    return buffer;
}

namespace {

bool iswhite(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Field separators: white space, and commas and semicolons between fields.
bool isseparator(int c)
{
    return iswhite(c) || c == ',' || c == ';';
}

bool isdigitchar(int c, int base)
{
    if (base == 16)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (base == 8)
        return c >= '0' && c <= '7';
    return c >= '0' && c <= '9';
}

// The characters being scanned: a text in memory (which can step back) or a stream (one
// character of push-back, as the C library gives).
class Source {
public:
    explicit Source(const char* text) : text_(text) {}
    explicit Source(FILE* stream) : stream_(stream) {}

    int peek()
    {
        if (text_)
            return text_[pos_] ? static_cast<unsigned char>(text_[pos_]) : EOF;
        int c = std::getc(stream_);
        if (c != EOF)
            std::ungetc(c, stream_);
        return c;
    }
    int get()
    {
        if (text_) {
            if (!text_[pos_])
                return EOF;
            return static_cast<unsigned char>(text_[pos_++]);
        }
        return std::getc(stream_);
    }
    // Step back to an earlier position; only a text can (a stream keeps what it consumed).
    size_t mark() const { return pos_; }
    void reset(size_t mark)
    {
        if (text_)
            pos_ = mark;
    }
    void skipwhile(bool (*pred)(int))
    {
        int c;
        while ((c = peek()) != EOF && pred(c))
            get();
    }

private:
    const char* text_ = nullptr;
    FILE* stream_ = nullptr;
    size_t pos_ = 0;
};

// One conversion of the format.
struct Conversion {
    bool suppress = false;
    size_t width = 0; // 0: no limit
    char type = 0;    // d i u x o | f e g a | s | c
};

constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

// Takes the characters of an integer in the given base ("%i": base from its prefix).
bool scanintegertoken(Source& in, size_t width, int base, std::string& token, int& usedBase)
{
    size_t room = width ? width : kNoLimit;
    std::string sign, digits;
    int c = in.peek();
    if ((c == '+' || c == '-') && room > 0) {
        in.get();
        if (c == '-')
            sign = "-";
        --room;
    }
    usedBase = base;
    if (base == 0) {
        usedBase = 10;
        if (room > 0 && in.peek() == '0') {
            digits += static_cast<char>(in.get());
            --room;
            usedBase = 8;
            c = in.peek();
            if (room > 0 && (c == 'x' || c == 'X')) {
                in.get();
                --room;
                usedBase = 16;
            }
        }
    }
    size_t more = 0;
    while (room > 0 && (c = in.peek()) != EOF && isdigitchar(c, usedBase)) {
        digits += static_cast<char>(in.get());
        --room;
        ++more;
    }
    if (usedBase == 16 && base == 0 && more > 0)
        digits.erase(0, 1); // the leading 0 of "0x"
    if (digits.empty())
        return false;
    token = sign + digits;
    return true;
}

// Takes the characters of a decimal number: sign, digits, point, digits, exponent.
bool scanfloattoken(Source& in, size_t width, std::string& token)
{
    size_t room = width ? width : kNoLimit;
    auto take = [&](int c) {
        token += static_cast<char>(c);
        in.get();
        --room;
    };
    int c = in.peek();
    if ((c == '+' || c == '-') && room > 0)
        take(c);
    size_t digits = 0;
    while (room > 0 && (c = in.peek()) != EOF && isdigitchar(c, 10)) {
        take(c);
        ++digits;
    }
    if (room > 0 && in.peek() == '.') {
        take('.');
        while (room > 0 && (c = in.peek()) != EOF && isdigitchar(c, 10)) {
            take(c);
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    c = in.peek();
    if (room > 0 && (c == 'e' || c == 'E')) {
        size_t keepLength = token.size();
        size_t keepRoom = room;
        size_t mark = in.mark();
        take(c);
        c = in.peek();
        if (room > 0 && (c == '+' || c == '-'))
            take(c);
        size_t expDigits = 0;
        while (room > 0 && (c = in.peek()) != EOF && isdigitchar(c, 10)) {
            take(c);
            ++expDigits;
        }
        if (expDigits == 0) {
            // Not an exponent after all: the number ends before the letter.
            token.resize(keepLength);
            room = keepRoom;
            in.reset(mark);
        }
    }
    return true;
}

template <typename T>
bool storeinteger(void* where, long long v)
{
    if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
        v > static_cast<long long>(std::numeric_limits<T>::max()))
        return false;
    *static_cast<T*>(where) = static_cast<T>(v);
    return true;
}

// Stores an integer field; false when the destination cannot hold it.
bool putinteger(const ScanTarget& t, long long v)
{
    using K = ScanTarget::Kind;
    switch (t.kind) {
    case K::Int16: return storeinteger<int16_t>(t.where, v);
    case K::Int32: return storeinteger<int32_t>(t.where, v);
    case K::Int64: return storeinteger<int64_t>(t.where, v);
    case K::UInt8: return storeinteger<uint8_t>(t.where, v);
    case K::UInt16: return storeinteger<uint16_t>(t.where, v);
    case K::UInt32: return storeinteger<uint32_t>(t.where, v);
    case K::Double: *static_cast<double*>(t.where) = static_cast<double>(v); return true;
    case K::Float: *static_cast<float*>(t.where) = static_cast<float>(v); return true;
    default: return false;
    }
}

bool isnumerictarget(ScanTarget::Kind k)
{
    using K = ScanTarget::Kind;
    return k == K::Int16 || k == K::Int32 || k == K::Int64 || k == K::UInt8 ||
           k == K::UInt16 || k == K::UInt32 || k == K::Double || k == K::Float;
}

// A format whose conversions do not fit their destinations is a fault of the program.
void badformat(const char* format)
{
    assert(!"scan format does not match its destinations");
    errormessage("Internal error: scan format \"%s\" does not match its destinations", format);
}

enum class Outcome { Stored, Skipped, Failed, BadFormat };

// True when the field just read ends where it should: at a separator or the end.
bool fieldended(Source& in)
{
    const int c = in.peek();
    return c == EOF || isseparator(c);
}

// Reads one field for the conversion into the target (or nowhere when suppressed); with
// whole set a number field must end at a separator.
Outcome convert(Source& in, const Conversion& cv, const ScanTarget* t, bool whole)
{
    using K = ScanTarget::Kind;
    switch (cv.type) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': {
        if (t && !isnumerictarget(t->kind))
            return Outcome::BadFormat;
        in.skipwhile(isseparator);
        int base = cv.type == 'i' ? 0 : (cv.type == 'x' || cv.type == 'X') ? 16
                                       : cv.type == 'o'                     ? 8
                                                                            : 10;
        std::string token;
        int usedBase = 10;
        if (!scanintegertoken(in, cv.width, base, token, usedBase))
            return Outcome::Failed;
        const char* first = token.c_str();
        long long v = 0;
        auto [end, ec] = std::from_chars(first, token.c_str() + token.size(), v, usedBase);
        if (ec != std::errc() || end != token.c_str() + token.size())
            return Outcome::Failed;
        if (whole && !fieldended(in))
            return Outcome::Failed;
        if (!t)
            return Outcome::Skipped;
        return putinteger(*t, v) ? Outcome::Stored : Outcome::Failed;
    }
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': {
        if (t && t->kind != K::Double && t->kind != K::Float)
            return Outcome::BadFormat;
        in.skipwhile(isseparator);
        std::string token;
        if (!scanfloattoken(in, cv.width, token))
            return Outcome::Failed;
        const char* first = token.c_str();
        if (*first == '+')
            ++first;
        double v = 0;
        auto [end, ec] = std::from_chars(first, token.c_str() + token.size(), v);
        if (ec != std::errc() || end != token.c_str() + token.size())
            return Outcome::Failed;
        if (whole && !fieldended(in))
            return Outcome::Failed;
        if (!t)
            return Outcome::Skipped;
        if (t->kind == K::Double)
            *static_cast<double*>(t->where) = v;
        else
            *static_cast<float*>(t->where) = static_cast<float>(v);
        return Outcome::Stored;
    }
    case 's': {
        if (t && t->kind != K::Text && t->kind != K::String)
            return Outcome::BadFormat;
        if (t && t->kind == K::Text && t->size == 0)
            return Outcome::BadFormat;
        in.skipwhile(isseparator);
        size_t room = cv.width ? cv.width : kNoLimit;
        std::string word;
        int c;
        while (room > 0 && (c = in.peek()) != EOF && !isseparator(c)) {
            word += static_cast<char>(in.get());
            --room;
        }
        if (word.empty())
            return Outcome::Failed;
        if (!t)
            return Outcome::Skipped;
        if (t->kind == K::String) {
            *static_cast<std::string*>(t->where) = word;
        } else {
            // A word longer than the buffer is cut to it; the whole word is still consumed.
            size_t keep = std::min(word.size(), t->size - 1);
            std::memcpy(t->where, word.data(), keep);
            static_cast<char*>(t->where)[keep] = '\0';
        }
        return Outcome::Stored;
    }
    case 'c': {
        size_t count = cv.width ? cv.width : 1;
        if (t && t->kind != K::Char && t->kind != K::Text)
            return Outcome::BadFormat;
        if (t && count > t->size)
            return Outcome::BadFormat;
        std::string chars;
        for (size_t i = 0; i < count; ++i) {
            int c = in.get();
            if (c == EOF)
                return Outcome::Failed;
            chars += static_cast<char>(c);
        }
        if (!t)
            return Outcome::Skipped;
        std::memcpy(t->where, chars.data(), count);
        if (t->kind == K::Text && count < t->size)
            static_cast<char*>(t->where)[count] = '\0';
        return Outcome::Stored;
    }
    default:
        return Outcome::BadFormat;
    }
}

// Parses the conversion after a "%"; advances p past it. False for an unknown conversion.
bool parseconversion(const char*& p, Conversion& cv)
{
    if (*p == '*') {
        cv.suppress = true;
        ++p;
    }
    while (*p >= '0' && *p <= '9') {
        cv.width = cv.width * 10 + static_cast<size_t>(*p - '0');
        ++p;
    }
    while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' ||
           *p == 't')
        ++p;
    if (!*p || !std::strchr("diuxXofFeEgGaAsc", *p))
        return false;
    cv.type = *p++;
    return true;
}

// Scans the format against the source. A stream gives meaning to white space in the format
// (it skips white space in the input); in a line scan it only separates conversions.
int scanfields(Source& in, bool stream, const char* format, const ScanTarget* targets,
               int count, bool whole = false)
{
    if (!format)
        return stream ? -1 : 0;
    int stored = 0;
    bool anyRead = false;
    int next = 0;
    auto failed = [&]() { return (stream && !anyRead) ? -1 : stored; };
    const char* p = format;
    while (*p) {
        if (iswhite(static_cast<unsigned char>(*p))) {
            if (stream)
                in.skipwhile(iswhite);
            ++p;
            continue;
        }
        if (*p == '%' && p[1] == '%') { // an empty piece
            p += 2;
            continue;
        }
        if (*p != '%') {
            // Literal text: commas and semicolons are separators, other characters must match.
            char lit = *p++;
            if (lit == ',' || lit == ';')
                continue;
            if (in.peek() != static_cast<unsigned char>(lit))
                return failed();
            in.get();
            continue;
        }
        ++p;
        if (!*p) // a "%" closing the format is an empty piece
            break;
        Conversion cv;
        if (!parseconversion(p, cv)) {
            badformat(format);
            return failed();
        }
        const ScanTarget* t = nullptr;
        if (!cv.suppress) {
            if (next >= count) {
                badformat(format);
                return failed();
            }
            t = &targets[next];
        }
        Outcome r = convert(in, cv, t, whole);
        if (r == Outcome::BadFormat) {
            badformat(format);
            return failed();
        }
        if (r == Outcome::Failed)
            return failed();
        anyRead = true;
        if (r == Outcome::Stored) {
            ++stored;
            ++next;
        }
    }
    return stored;
}

} // namespace

int sscanfieldsv(const char* text, const char* format, const ScanTarget* targets, int count,
                 bool whole)
{
    if (!text)
        return 0;
    Source in(text);
    return scanfields(in, false, format, targets, count, whole);
}

bool wholenumber(const std::string& word, int32_t& value)
{
    return !word.empty() && sscanwholefields(word.c_str(), "%d", &value) == 1 &&
           word.find_first_of(" \t\n\r\v\f,;") == std::string::npos;
}

bool wholenumber(const std::string& word, double& value)
{
    return !word.empty() && sscanwholefields(word.c_str(), "%lf", &value) == 1 &&
           std::isfinite(value) && word.find_first_of(" \t\n\r\v\f,;") == std::string::npos;
}

char conversionletter(const char* format, int index)
{
    for (const char* p = format; p != nullptr && *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        Conversion cv;
        ++p;
        if (!parseconversion(p, cv))
            return 0;
        if (index-- == 0)
            return cv.type;
        --p;
    }
    return 0;
}

int fscanfieldsv(FILE* stream, const char* format, const ScanTarget* targets, int count)
{
    if (!stream)
        return -1;
    Source in(stream);
    return scanfields(in, true, format, targets, count);
}
