// The FORMAT record reader: parsing of FORMAT descriptors into an item list, the record of one
// line, the A, I and F field getters and the conversion lists that drive them.
//
// Field rules: a field is the next width characters, cut at the end of the record (a line
// shorter than 127 characters keeps its line end as one "\n"). Number fields starting at or
// after the end read 0, an A field after the end leaves its destination alone. I fields read
// blanks after the first digit as 0; an F field without a point has implied decimals. A
// number field holding characters that do not start a number reads 0 with status 2.
#include "import/fortformat.h"

#include "base/appstate.h"
#include "base/textio.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Digits of a repeat count, width or decimals stop growing here: larger values mean nothing
// to a record of 127 characters, and the column stays far from overflow.
constexpr int32_t kNumberCap = 100000;

// The one reader state.
struct FortState {
    FILE* file = nullptr;
    char record[kFortRecordChars + 2] = {};
    int length = 0;
    int column = 0;
    int item = 0;
    FormatItem items[kFortItems];
    int itemCount = 0;
    int status = kFortOk;
    int line = 0; // the file line of the last record fortread took
} fort;

int32_t adddigit(int32_t value, char c)
{
    const int32_t v = value * 10 + (c - '0');
    return v > kNumberCap ? kNumberCap : v;
}

// The FORMAT parser with its per-level item lists.
class FormatParser {
public:
    // False when a limit was passed.
    bool Parse(const char* format, int n);
    // Copies the outer list into items (room for kFortItems); returns its length.
    int Result(FormatItem* items) const
    {
        std::copy(lists_[0], lists_[0] + counts_[0], items);
        return counts_[0];
    }

private:
    FormatItem lists_[kFortLevels][kFortItems];
    int counts_[kFortLevels] = {};
    int repeats_[kFortLevels] = {};
    int level_ = -1;
    // The item being collected.
    int32_t repeat_ = 0, width_ = 0, decimals_ = 0;
    bool haveRepeat_ = false, haveWidth_ = false, inDecimals_ = false;
    int kind_ = kFortX;
    bool haveLetter_ = false;
    bool reported_ = false;

    bool Append(int level, const FormatItem& item, int times);
    bool EndItem();
    bool CloseGroup(bool& done);
    void Clear()
    {
        repeat_ = width_ = decimals_ = 0;
        haveRepeat_ = haveWidth_ = inDecimals_ = haveLetter_ = false;
    }
};

bool FormatParser::Append(int level, const FormatItem& item, int times)
{
    for (int i = 0; i < times; ++i) {
        if (counts_[level] >= kFortItems)
            return false;
        lists_[level][counts_[level]++] = item;
    }
    return true;
}

bool FormatParser::EndItem()
{
    if (!haveLetter_) {
        Clear();
        return true;
    }
    FormatItem item;
    item.kind = kind_;
    item.decimals = decimals_;
    int times = haveRepeat_ ? repeat_ : 1;
    bool store = true;
    if (kind_ == kFortX) {
        item.width = haveRepeat_ ? repeat_ : (haveWidth_ ? width_ : 1);
        times = 1;
    } else if (haveWidth_) {
        item.width = width_;
    } else {
        item.width = 1;
        store = kind_ == kFortA;
    }
    Clear();
    return !store || Append(std::max(level_, 0), item, times);
}

bool FormatParser::CloseGroup(bool& done)
{
    if (!EndItem())
        return false;
    if (level_ <= 0) {
        done = true;
        return true;
    }
    const int inner = level_--;
    for (int r = 0; r < repeats_[inner]; ++r)
        for (int i = 0; i < counts_[inner]; ++i)
            if (!Append(level_, lists_[inner][i], 1))
                return false;
    return true;
}

bool FormatParser::Parse(const char* format, int n)
{
    counts_[0] = 0;
    bool done = false;
    for (int p = 0; p < n && format[p] != '\0' && !done; ++p) {
        const char c = format[p];
        if (std::isspace(static_cast<unsigned char>(c)) || c == '/')
            continue;
        if (c == '(') {
            if (level_ + 1 >= kFortLevels)
                return false;
            ++level_;
            counts_[level_] = 0;
            repeats_[level_] = haveRepeat_ && level_ > 0 ? repeat_ : 1;
            Clear();
        } else if (c == ',') {
            if (!EndItem())
                return false;
        } else if (c == ')') {
            if (!CloseGroup(done))
                return false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!haveLetter_) {
                repeat_ = adddigit(repeat_, c);
                haveRepeat_ = true;
            } else if (inDecimals_) {
                decimals_ = adddigit(decimals_, c);
            } else {
                width_ = adddigit(width_, c);
                haveWidth_ = true;
            }
        } else if (c == '.') {
            if (haveLetter_)
                inDecimals_ = true;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c < '.') {
            if (haveLetter_ && std::isalpha(static_cast<unsigned char>(c)))
                continue; // later letters of an item say nothing
            switch (std::toupper(static_cast<unsigned char>(c))) {
            case 'A':
                kind_ = kFortA;
                break;
            case 'I':
                kind_ = kFortI;
                break;
            case 'F':
            case 'G':
                kind_ = kFortF;
                break;
            case 'E':
                kind_ = kFortE;
                break;
            case 'X':
                kind_ = kFortX;
                break;
            default:
                if (!reported_)
                    showmessage(std::string("Unknown format character in string: \n") +
                                    std::string(format, strnlen(format, n)),
                                kCaptionMessage);
                reported_ = true;
                fort.status = kFortBadLetter;
                kind_ = kFortBad;
                break;
            }
            haveLetter_ = true;
        }
    }
    // A FORMAT without its closing parentheses ends with its text.
    while (!done)
        if (!CloseGroup(done))
            return false;
    return true;
}

void skipxitems()
{
    while (fort.item < fort.itemCount && fort.items[fort.item].kind == kFortX) {
        fort.column += fort.items[fort.item].width;
        ++fort.item;
    }
}

// Where the current field lies; false (status 5) when the list has no item left.
bool currentitem(const FormatItem*& item)
{
    if (fort.item >= fort.itemCount) {
        fort.status = kFortNothing;
        return false;
    }
    item = &fort.items[fort.item];
    return true;
}

// The current field's text (cut at the end of the record) into a string.
std::string fieldtext(const FormatItem& item)
{
    const int w = std::max(0, std::min(item.width, fort.length - fort.column));
    return std::string(fort.record + fort.column, static_cast<size_t>(w));
}

void consume(const FormatItem& item)
{
    fort.column += std::max(0, std::min(item.width, fort.length - fort.column));
    ++fort.item;
    skipxitems();
}

// A decimal integer at the start of text (blanks skipped, a sign allowed), held in int64.
int64_t leadinginteger(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

double leadingreal(const std::string& text)
{
    const double v = std::strtod(text.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

bool blank(const std::string& text)
{
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A number field that holds characters but does not start with a number does not suit its
// conversion: it reads 0 with status 2 rather than a silent 0.
bool startsnumber(const std::string& text, bool real)
{
    if (blank(text))
        return true;
    const char* s = text.c_str();
    char* end = nullptr;
    if (real) {
        const double v = std::strtod(s, &end);
        return end != s && std::isfinite(v);
    }
    std::strtoll(s, &end, 10);
    return end != s;
}

// An F field without a point: digits with one sign before them.
bool implieddigits(const std::string& text)
{
    bool sign = false, digit = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if ((c == '-' || c == '+') && !sign && !digit)
            sign = true;
        else if (std::isdigit(static_cast<unsigned char>(c)))
            digit = true;
        else
            return false;
    }
    return true;
}

// The getters. write is cleared when nothing may be stored.
int64_t getinteger(bool& write)
{
    write = true;
    const FormatItem* item = nullptr;
    if (!currentitem(item)) {
        write = false;
        return 0;
    }
    if (fort.column >= fort.length)
        return 0;
    if (item->width < 1) {
        fort.status = kFortNothing;
        return 0;
    }
    std::string field = fieldtext(*item);
    consume(*item);
    if (item->kind != kFortI) {
        fort.status = kFortMismatch;
        return 0;
    }
    bool seen = false;
    for (char& c : field) {
        if (c != ' ')
            seen = true;
        else if (seen)
            c = '0';
    }
    if (!startsnumber(field, false)) {
        fort.status = kFortMismatch;
        return 0;
    }
    return leadinginteger(field);
}

double getreal(bool& write)
{
    write = true;
    const FormatItem* item = nullptr;
    if (!currentitem(item)) {
        write = false;
        return 0;
    }
    if (fort.column >= fort.length)
        return 0;
    const std::string field = fieldtext(*item);
    if (item->kind != kFortF) {
        consume(*item);
        fort.status = kFortMismatch;
        return 0;
    }
    if (field.find('.') != std::string::npos) {
        consume(*item);
        if (!startsnumber(field, true)) {
            fort.status = kFortMismatch;
            return 0;
        }
        return leadingreal(field);
    }
    const int w = static_cast<int>(field.size());
    const int d = item->decimals;
    if (w - d < 1) {
        fort.status = kFortNothing;
        return 0;
    }
    consume(*item);
    if (!implieddigits(field)) {
        fort.status = kFortMismatch;
        return 0;
    }
    const std::string whole = field.substr(0, static_cast<size_t>(w - d));
    const double integer = static_cast<double>(leadinginteger(whole));
    const double fraction = leadingreal("0." + field.substr(static_cast<size_t>(w - d)));
    const size_t sign = whole.find_first_not_of(' ');
    const bool negative = sign != std::string::npos && whole[sign] == '-';
    return negative ? integer - fraction : integer + fraction;
}

// False when the destination must stay as it was.
bool gettext(char* text, size_t size)
{
    const FormatItem* item = nullptr;
    if (!currentitem(item))
        return false;
    if (item->kind != kFortA) {
        fort.status = kFortMismatch;
        return false;
    }
    if (fort.column > fort.length)
        return false;
    const std::string field = fieldtext(*item);
    consume(*item);
    if (text != nullptr && size > 0) {
        const size_t n = std::min(field.size(), size - 1);
        std::memcpy(text, field.data(), n);
        text[n] = '\0';
    }
    return true;
}

template <typename T>
T clamped(int64_t v)
{
    return static_cast<T>(std::max<int64_t>(std::numeric_limits<T>::min(),
                                            std::min<int64_t>(std::numeric_limits<T>::max(), v)));
}

void storeinteger(const FortTarget& t, size_t i, int64_t v, bool lowByte)
{
    using K = FortTarget::Kind;
    switch (t.kind) {
    case K::Int16:
        static_cast<int16_t*>(t.where)[i] = clamped<int16_t>(v);
        break;
    case K::Int32:
        static_cast<int32_t*>(t.where)[i] = clamped<int32_t>(v);
        break;
    case K::Int64:
        static_cast<int64_t*>(t.where)[i] = v;
        break;
    case K::Byte:
        static_cast<unsigned char*>(t.where)[i] = lowByte ? static_cast<unsigned char>(v & 0xff)
                                                          : clamped<unsigned char>(v);
        break;
    case K::Float:
        static_cast<float*>(t.where)[i] = static_cast<float>(v);
        break;
    case K::Double:
        static_cast<double*>(t.where)[i] = static_cast<double>(v);
        break;
    case K::LongDouble:
        static_cast<long double*>(t.where)[i] = static_cast<long double>(v);
        break;
    default:
        break;
    }
}

void storereal(const FortTarget& t, size_t i, double v)
{
    using K = FortTarget::Kind;
    switch (t.kind) {
    case K::Float:
        static_cast<float*>(t.where)[i] = static_cast<float>(v);
        break;
    case K::Double:
        static_cast<double*>(t.where)[i] = v;
        break;
    case K::LongDouble:
        static_cast<long double*>(t.where)[i] = v;
        break;
    case K::Int16:
    case K::Int32:
    case K::Int64:
    case K::Byte:
        storeinteger(t, i, static_cast<int64_t>(std::max(-9e18, std::min(9e18, v))), false);
        break;
    default:
        break;
    }
}

} // namespace

int fortopen(int, const char* path)
{
    fortclose();
    fort.status = kFortOk;
    fort.line = 0;
    if (path == nullptr || strnlen(path, kFortPathChars + 1) > kFortPathChars ||
        (fort.file = std::fopen(path, "r")) == nullptr) {
        fort.status = kFortNoFile;
        return -1;
    }
    return 1;
}

void fortclose()
{
    if (fort.file != nullptr)
        std::fclose(fort.file);
    fort.file = nullptr;
}

void fortrewind()
{
    if (fort.file != nullptr)
        std::rewind(fort.file);
    fort.line = 0;
}

FILE* fortfile()
{
    return fort.file;
}

int fortstatus()
{
    return fort.status;
}

int fortline()
{
    return fort.line;
}

int fortparse(const char* format, int n)
{
    fort.status = kFortOk;
    fort.column = 0;
    fort.item = 0;
    fort.itemCount = 0;
    if (format == nullptr)
        return 0;
    static FormatParser parser; // three lists of 128 items: kept off the stack
    parser = FormatParser();
    if (!parser.Parse(format, std::max(0, std::min(n, kFortItems)))) {
        fort.status = kFortNothing;
        return 0;
    }
    fort.itemCount = parser.Result(fort.items);
    skipxitems();
    return fort.itemCount;
}

int fortitemcount()
{
    return fort.itemCount;
}

FormatItem fortitem(int index)
{
    return index >= 0 && index < fort.itemCount ? fort.items[index] : FormatItem{};
}

int fortcolumn()
{
    return fort.column;
}

int fortitemindex()
{
    return fort.item;
}

int fortsetrecord(const char* text, int n, const char* format)
{
    const int length = text == nullptr ? 0 : static_cast<int>(strnlen(text, std::max(0, n)));
    const int kept = std::min(length, kFortRecordChars);
    std::memset(fort.record, 0, sizeof fort.record);
    if (kept > 0)
        std::memcpy(fort.record, text, static_cast<size_t>(kept));
    fort.length = kept;
    const int items = fortparse(format, kFortItems);
    if (items == 0 || length > kFortRecordChars)
        fort.status = kFortNothing;
    return items;
}

void fortgeta(char* text, size_t size)
{
    gettext(text, size);
}

int32_t fortgeti()
{
    bool write = false;
    return clamped<int32_t>(getinteger(write));
}

double fortgetf()
{
    bool write = false;
    return getreal(write);
}

int fortscanv(const char* conv, const FortTarget* targets, int count)
{
    using K = FortTarget::Kind;
    if (conv == nullptr)
        return 0;
    int next = 0, conversions = 0;
    for (const char* p = conv; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '\0')
            break;
        ++conversions;
        int64_t repeat = 1;
        const bool counted = *p == 'A';
        if (counted) {
            ++p;
            if (next >= count || targets[next].kind != K::Count) {
                fort.status = kFortNothing;
                return conversions;
            }
            repeat = targets[next++].count;
        }
        if (*p == 'l' || *p == 'L' || *p == 'h')
            ++p;
        const char letter = *p;
        if (letter == '\0')
            break;
        const bool integer = letter == 'd' || letter == 'i' || letter == 'c';
        const bool text = letter == 's' || letter == 'S';
        const bool real = letter == 'f';
        if (!integer && !text && !real)
            continue;
        // A destination of the kind asked for, and room for every field.
        if (next >= count || (targets[next].kind == K::Text) != text ||
            targets[next].kind == K::Count) {
            fort.status = kFortNothing;
            return conversions;
        }
        const FortTarget& t = targets[next++];
        if (text) {
            gettext(static_cast<char*>(t.where), t.size);
            continue;
        }
        if (repeat < 0 || static_cast<uint64_t>(repeat) > t.size) {
            fort.status = kFortNothing;
            repeat = std::max<int64_t>(0, std::min<int64_t>(repeat, static_cast<int64_t>(t.size)));
        }
        for (int64_t i = 0; i < repeat; ++i) {
            bool write = false;
            if (integer) {
                const int64_t v = getinteger(write);
                if (write)
                    storeinteger(t, static_cast<size_t>(i), v, letter == 'c');
            } else {
                const double v = getreal(write);
                if (write)
                    storereal(t, static_cast<size_t>(i), v);
            }
        }
    }
    return conversions;
}

int fortreadv(const char* format, const char* conv, const FortTarget* targets, int count)
{
    if (fort.file == nullptr) {
        fort.status = kFortEnd;
        return 0;
    }
    // A line of up to 128 characters comes back whole with its line end; a longer one as its
    // first 128 characters, and the rest of it is passed over.
    char line[kFortRecordChars + 3];
    if (readtextline(line, fort.file) == nullptr) {
        fort.status = kFortEnd;
        return 0;
    }
    ++fort.line;
    int length = static_cast<int>(std::strlen(line));
    bool over = false;
    if (length > 0 && line[length - 1] == '\n') {
        --length; // the characters of the line
        over = length > kFortRecordChars;
        if (length < kFortRecordChars)
            ++length; // a shorter line keeps its line end
    } else {
        over = true;
        char rest[kFortRecordChars + 3];
        while (readtextline(rest, fort.file) != nullptr)
            if (std::strchr(rest, '\n') != nullptr)
                break;
    }
    length = std::min(length, kFortRecordChars);
    std::memset(fort.record, 0, sizeof fort.record);
    std::memcpy(fort.record, line, static_cast<size_t>(length));
    fort.length = length;
    if (fortparse(format, kFortItems) == 0) {
        fort.status = kFortNothing;
        return 0;
    }
    if (over)
        fort.status = kFortNothing;
    if (conv == nullptr || *conv == '\0')
        return fort.itemCount;
    return fortscanv(conv, targets, count);
}

bool fortopenimport(int unit)
{
    fortopen(unit, AppState.importFilePath.c_str());
    if (fortstatus() == kFortOk)
        return true;
    errormessage("File open failed");
    return false;
}
