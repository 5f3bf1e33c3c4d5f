// The FORMAT record reader of the fixed-column formats (CCDC FDAT, DBWS and LHPM, ORTEP): one
// text line at a time is cut into fields by a Fortran FORMAT such as "(a6,3x,5f9.6,f9.0)" and
// converted by a scanf-like list ("%d", "%ld", "%f", "%S", "%A") into typed destinations.
// There is one reader state, so one such file is read at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <utility>

// One field descriptor of an expanded FORMAT.
struct FormatItem {
    int32_t kind = 0;     // 0 X skip, 1 A text, 2 I integer, 3 F or G, 4 E, -1 no descriptor
    int32_t width = 0;    // characters
    int32_t decimals = 0; // implied decimals of an F field without a point
};

enum FortKind { kFortBad = -1, kFortX = 0, kFortA = 1, kFortI = 2, kFortF = 3, kFortE = 4 };

// fortstatus codes.
enum FortStatus {
    kFortNoFile = -1,   // the file cannot be opened
    kFortOk = 0,        //
    kFortEnd = 1,       // end of file
    kFortMismatch = 2,  // a field's descriptor does not suit its conversion
    kFortBadLetter = 4, // the FORMAT holds a letter that is no descriptor
    kFortNothing = 5,   // no item, an empty or too short field, or a limit of the reader passed
};

// Limits: items per list, nesting levels counting the outer parentheses, record characters.
constexpr int kFortItems = 128;
constexpr int kFortLevels = 3;
constexpr int kFortRecordChars = 127;
constexpr int kFortPathChars = 255;

// One destination of a conversion list (built from the arguments by forttarget).
struct FortTarget {
    enum class Kind { Count, Int16, Int32, Int64, Byte, Float, Double, LongDouble, Text };
    Kind kind = Kind::Count;
    void* where = nullptr;
    size_t size = 0;   // elements of a number array; bytes of a text, terminator included
    int64_t count = 0; // Count: the repeat count of a "%A"
};

namespace fortdetail {

template <typename P>
constexpr FortTarget::Kind numberkind()
{
    using K = FortTarget::Kind;
    if constexpr (std::is_same_v<P, double>)
        return K::Double;
    else if constexpr (std::is_same_v<P, float>)
        return K::Float;
    else if constexpr (std::is_same_v<P, long double>)
        return K::LongDouble;
    else if constexpr (std::is_same_v<P, char> || std::is_same_v<P, signed char> ||
                       std::is_same_v<P, unsigned char>)
        return K::Byte;
    else if constexpr (std::is_integral_v<P> && std::is_signed_v<P> && sizeof(P) == 2)
        return K::Int16;
    else if constexpr (std::is_integral_v<P> && std::is_signed_v<P> && sizeof(P) == 4)
        return K::Int32;
    else if constexpr (std::is_integral_v<P> && std::is_signed_v<P> && sizeof(P) == 8)
        return K::Int64;
    else
        static_assert(sizeof(P) == 0, "unsupported FORMAT destination");
}

// A char array is a text; another array is a run of numbers for "%A"; a pointer is one
// number; an integer value is the count of a "%A".
template <typename T>
FortTarget forttarget(T&& arg)
{
    using R = std::remove_reference_t<T>;
    if constexpr (std::is_array_v<R>) {
        using E = std::remove_extent_t<R>;
        if constexpr (std::is_same_v<E, char>)
            return {FortTarget::Kind::Text, &arg[0], sizeof(R), 0};
        else
            return {numberkind<E>(), &arg[0], std::extent_v<R>, 0};
    } else if constexpr (std::is_pointer_v<std::decay_t<T>>) {
        using P = std::remove_pointer_t<std::decay_t<T>>;
        static_assert(!std::is_const_v<P>, "FORMAT destinations must be writable");
        return {numberkind<P>(), arg, 1, 0};
    } else {
        static_assert(std::is_integral_v<std::decay_t<T>>, "a count of a %A is an integer");
        return {FortTarget::Kind::Count, nullptr, 0, static_cast<int64_t>(arg)};
    }
}

} // namespace fortdetail

// Opens the file for reading and clears the status: 1, or -1 with status -1 when it cannot
// be opened (or its path is longer than 255 characters). The unit is not used.
int fortopen(int unit, const char* path);
void fortclose();
void fortrewind();
// The open file, for readers that also read lines themselves; null when none is open.
FILE* fortfile();
int fortstatus();
// 1-based file line of the last record fortread took since the file was opened or rewound (a
// line longer than a record counts once); 0 before the first.
int fortline();

// Parses the first n characters of a FORMAT into the item list; returns its length. Status,
// column and item become 0. A list over 128 items or nesting deeper than three levels
// refuses the whole FORMAT (no item, status 5).
int fortparse(const char* format, int n);
// The expanded items of the last FORMAT, the current column and item.
int fortitemcount();
FormatItem fortitem(int index);
int fortcolumn();
int fortitemindex();

// Makes the first n characters of text the current record (up to a terminator; more than 127
// cut, with status 5) and parses the FORMAT; returns the number of items.
int fortsetrecord(const char* text, int n, const char* format);

// The field getters: each converts the current item and moves on (see fortformat.cpp).
void fortgeta(char* text, size_t size);
int32_t fortgeti();
double fortgetf();

// The engines behind the templates.
int fortscanv(const char* conversions, const FortTarget* targets, int count);
int fortreadv(const char* format, const char* conversions, const FortTarget* targets, int count);

// Converts fields of the current record by the conversion list; returns the number of
// conversions in the list.
template <typename... A>
int fortscan(int, const char* conversions, A&&... args)
{
    FortTarget t[sizeof...(A) + 1] = {fortdetail::forttarget(std::forward<A>(args))...};
    return fortscanv(conversions, t, static_cast<int>(sizeof...(A)));
}

// Reads the next line as the record and converts its fields; the number of conversions of
// the list, or of items for an empty list; 0 at end of file (status 1) or without items.
template <typename... A>
int fortread(int, const char* format, const char* conversions, A&&... args)
{
    FortTarget t[sizeof...(A) + 1] = {fortdetail::forttarget(std::forward<A>(args))...};
    return fortreadv(format, conversions, t, static_cast<int>(sizeof...(A)));
}

// Converts further fields of the current record; 0 for an empty list.
template <typename... A>
int fortcontinue(int unit, const char* conversions, A&&... args)
{
    if (conversions == nullptr || *conversions == '\0')
        return 0;
    return fortscan(unit, conversions, std::forward<A>(args)...);
}

// Opens AppState.importFilePath for the record reader; false after "File open failed".
bool fortopenimport(int unit);
