// Line and field input of every text file the program reads: readtextline takes one line
// whatever its line end, sscanfields and fscanfields scan the fields of a line or a stream.
//
// Field scanning: a format is a row of conversions ("%d", "%ld", "%i", "%f", "%lf", "%lg",
// "%e", "%s", "%c", with optional widths such as "%6d", and "%*d" to skip a field). Fields are
// separated by white space, commas and semicolons alike. Each destination is given as in a
// C scan (a pointer per conversion), but typed: "%f" always fills a double (a float is filled
// too), "%d" a 32-bit integer, and "%s" takes a char array, whose size is known here, so a long
// word is cut to the array instead of running past it. A plain char* is taken only by "%c";
// wrap a buffer of known size as ScanText{buffer, size} for "%s".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

namespace textiodetail {
// The engine behind readtextline: size is the whole buffer, terminator included.
char* readtextline(char* buffer, size_t size, FILE* stream);
} // namespace textiodetail

// Reads one line into a character array of N bytes; the array's own size bounds what is
// written, so the call cannot overrun it. CR, LF, CR LF and LF CR each end a line, which is
// stored with one "\n": a line of up to N - 2 characters comes back whole, with its "\n" and
// the terminator. A longer line comes back as its first N - 2 characters without "\n"; the
// character after them is dropped and the rest is the next line. Null at end of file before
// any character (the array is then zeroed). A line of L characters needs an array of L + 2.
template <size_t N>
char* readtextline(char (&buffer)[N], FILE* stream)
{
    static_assert(N >= 3, "a line buffer holds a character, the line end and the terminator");
    return textiodetail::readtextline(buffer, N, stream);
}

// A character buffer of known size for a "%s" conversion.
struct ScanText {
    char* text;
    size_t size; // bytes, terminator included
};

// One destination of a field scan (built by the templates below).
struct ScanTarget {
    enum class Kind { None, Int16, Int32, Int64, UInt8, UInt16, UInt32, Float, Double, Text,
                      Char, String };
    Kind kind = Kind::None;
    void* where = nullptr;
    size_t size = 0; // Text: bytes of the buffer; Char: characters available
};

namespace scandetail {

template <typename T>
ScanTarget target(T&& arg)
{
    using R = std::remove_reference_t<T>;
    using K = ScanTarget::Kind;
    if constexpr (std::is_array_v<R>) {
        static_assert(std::is_same_v<std::remove_extent_t<R>, char>,
                      "a text field needs a char array");
        return {K::Text, &arg[0], sizeof(R)};
    } else if constexpr (std::is_same_v<std::decay_t<T>, ScanText>) {
        return {K::Text, arg.text, arg.size};
    } else {
        static_assert(std::is_pointer_v<std::decay_t<T>>, "scan destinations are pointers");
        using P = std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>;
        static_assert(!std::is_const_v<std::remove_pointer_t<std::decay_t<T>>>,
                      "scan destinations must be writable");
        if constexpr (std::is_same_v<P, double>)
            return {K::Double, arg, 1};
        else if constexpr (std::is_same_v<P, float>)
            return {K::Float, arg, 1};
        else if constexpr (std::is_same_v<P, char>)
            return {K::Char, arg, 1};
        else if constexpr (std::is_same_v<P, std::string>)
            return {K::String, arg, 1};
        else if constexpr (std::is_integral_v<P> && std::is_signed_v<P> && sizeof(P) == 2)
            return {K::Int16, arg, 1};
        else if constexpr (std::is_integral_v<P> && std::is_signed_v<P> && sizeof(P) == 4)
            return {K::Int32, arg, 1};
        else if constexpr (std::is_integral_v<P> && std::is_signed_v<P> && sizeof(P) == 8)
            return {K::Int64, arg, 1};
        else if constexpr (std::is_same_v<P, unsigned char>)
            return {K::UInt8, arg, 1};
        else if constexpr (std::is_integral_v<P> && std::is_unsigned_v<P> && sizeof(P) == 2)
            return {K::UInt16, arg, 1};
        else if constexpr (std::is_integral_v<P> && std::is_unsigned_v<P> && sizeof(P) == 4)
            return {K::UInt32, arg, 1};
        else
            static_assert(sizeof(P) == 0, "unsupported scan destination");
    }
}

} // namespace scandetail

// The engines behind the templates: count targets, in order. With whole set, a number
// conversion fails when its field goes on with other characters ("3.5" for "%d", "1.5zz").
int sscanfieldsv(const char* text, const char* format, const ScanTarget* targets, int count,
                 bool whole = false);
int fscanfieldsv(FILE* stream, const char* format, const ScanTarget* targets, int count);

// Scans the fields of a line in memory; returns the number of fields stored (0 when the first
// cannot be read). Destinations behind the first failure are not written.
template <typename... A>
int sscanfields(const char* text, const char* format, A&&... args)
{
    ScanTarget t[sizeof...(A) + 1] = {scandetail::target(std::forward<A>(args))...};
    return sscanfieldsv(text, format, t, static_cast<int>(sizeof...(A)));
}

template <typename... A>
int sscanfields(const std::string& text, const char* format, A&&... args)
{
    return sscanfields(text.c_str(), format, std::forward<A>(args)...);
}

// As sscanfields, but every number field must be read whole: the count stops before the first
// field that is present but not entirely a number of its conversion's kind.
template <typename... A>
int sscanwholefields(const char* text, const char* format, A&&... args)
{
    ScanTarget t[sizeof...(A) + 1] = {scandetail::target(std::forward<A>(args))...};
    return sscanfieldsv(text, format, t, static_cast<int>(sizeof...(A)), true);
}

// Reads a word whole as an integer or as a finite real ("+" allowed before the digits); false
// when it is not entirely one or does not fit.
bool wholenumber(const std::string& word, int32_t& value);
bool wholenumber(const std::string& word, double& value);

// The conversion letter of the index-th conversion of a scan format (0-based, "%*" skips
// counted), 0 when the format has fewer.
char conversionletter(const char* format, int index);

// Scans fields from an open stream, across line ends; returns the number of fields stored, or
// -1 when not even the first could be read (end of file included). White space written after a
// conversion in the format skips the white space that follows the field in the stream.
template <typename... A>
int fscanfields(FILE* stream, const char* format, A&&... args)
{
    ScanTarget t[sizeof...(A) + 1] = {scandetail::target(std::forward<A>(args))...};
    return fscanfieldsv(stream, format, t, static_cast<int>(sizeof...(A)));
}
