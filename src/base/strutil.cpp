// Trimming, file-name and path helpers, keyword comparison and the time and date stamps.
#include "base/strutil.h"

#include "base/appstate.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr int kDefaultTrimLength = 64;  // maxLength 0 stands for this
constexpr int kFileNameLength = 255;    // longest file name the program keeps
constexpr int kCompareLength = 255;     // characters compared by nocasecmp/nocasencmp

bool iswhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char lowerascii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Copies text into a result buffer of the given size, cut to fit; returns the buffer.
char* copycut(char* result, size_t resultSize, const std::string& text)
{
    copyfield(result, resultSize, text);
    return result;
}

} // namespace

// Keeps at most size - 1 characters so that at least one terminator is left: with size 4, "abcdef"
// becomes "abc" followed by one zero byte.
void copyfield(char* field, size_t size, std::string_view text)
{
    if (!field || size == 0)
        return;
    const size_t keep = std::min(text.size(), size - 1);
    // memmove: the text may come from the field itself.
    std::memmove(field, text.data(), keep);
    // Zeroes everything from the end of the text to the end of the field, so no bytes from an
    // earlier, longer value remain behind the terminator.
    std::memset(field + keep, 0, size - keep);
}

std::string nameof(const std::string& path)
{
    const size_t at = path.find_last_of("/\\");
    // Both "/" and "\" count as separators: "a/b\c.dat" gives "c.dat", and a path ending in a
    // separator gives "".
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string folderof(const std::string& path)
{
    const size_t at = path.find_last_of("/\\");
    if (at == std::string::npos)
        return std::string();
    // A separator at index 0 is kept, so "/x.dat" gives "/"; "dir/x" gives "dir", and "C:\x" gives
    // "C:".
    return path.substr(0, at == 0 ? 1 : at);
}

void trimblanks(char* text, int stripLeading, int stripTrailing, int removeAll, int maxLength)
{
    if (!text || !*text)
        return;
    // Any maxLength of 0 or below falls back to 64, not only 0.
    if (maxLength <= 0)
        maxLength = kDefaultTrimLength;
    if (stripLeading || removeAll) {
        int pos = 0;
        // pos counts only kept characters, because a removed character leaves pos where it is;
        // removed blanks therefore do not use up maxLength: with maxLength 2, "   ab" loses all
        // three leading blanks.
        while (pos < maxLength && text[pos]) {
            if (iswhite(text[pos])) {
                // The rest of the text moves one place left; the position stays.
                std::memmove(text + pos, text + pos + 1, std::strlen(text + pos + 1) + 1);
            } else if (removeAll) {
                ++pos;
            } else {
                break;
            }
        }
    }
    if (stripTrailing) {
        int length = static_cast<int>(std::strlen(text));
        // A text whose length reaches maxLength keeps its trailing blanks untouched: with the
        // default 64, a 70-character text ending in blanks is left as it was.
        if (length < maxLength) {
            // Walks back from the last character and stops at the first non-blank, so an all-blank
            // text ends up empty.
            for (int i = length - 1; i >= 0 && iswhite(text[i]); --i)
                text[i] = '\0';
        }
    }
}

std::string setextension(const std::string& name, const std::string& ext)
{
    std::vector<char> work(name.begin(), name.end());
    work.push_back('\0');
    // Trims both ends so that blanks after the name do not end up between the name and the new
    // extension.
    trimblanks(work.data(), 1, 1, 0, kFileNameLength);
    std::string result(work.data());
    // Looks at indexes from the end down to 1 only, so a leading "." is never cut: ".profile" with
    // ".bak" gives ".profile.bak", while "a.b.c" gives "a.b" plus ext.
    for (size_t i = result.size(); i-- > 1;) {
        char c = result[i];
        if (c == '.') {
            result.resize(i);
            break;
        }
        // Reaching a folder or drive separator first means the name has no extension:
        // "dir.v2/file" keeps "dir.v2" and gets ext appended.
        if (c == '/' || c == '\\' || c == ':')
            break;
    }
    return result + ext;
}

char* setextension(char* result, size_t resultSize, const char* name, const char* ext)
{
    // A null name or ext is taken as empty.
    return copycut(result, resultSize, setextension(std::string(name ? name : ""),
                                                    std::string(ext ? ext : "")));
}

std::string startdirpath(const std::string& name)
{
    return AppState.startDirectory + "/" + name;
}

char* startdirpath(char* result, size_t resultSize, const char* name)
{
    return copycut(result, resultSize, startdirpath(std::string(name ? name : "")));
}

int initstartdirectory()
{
    std::error_code failure;
    const std::filesystem::path cwd = std::filesystem::current_path(failure);
    if (!failure && cwd.is_absolute()) {
        AppState.startDirectory = cwd.string();
        return 1;
    }
    // The error code's value is passed to strerror as an errno number; a path that was read but is
    // not absolute is reported as ENOENT.
    const int err = failure ? failure.value() : ENOENT;
    // The folder stays reachable as "." because nothing changes the working directory.
    AppState.startDirectory = ".";
    errormessage("The program folder could not be determined (%s); files are looked up in "
                 "the current folder",
                 std::strerror(err));
    return 0;
}

int nocasencmp(const char* a, const char* b, int n)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    // n is capped at 255, and an n of 0 or below compares nothing and returns 0.
    int limit = std::min(n, kCompareLength);
    for (int i = 0; i < limit; ++i) {
        unsigned char ca = static_cast<unsigned char>(lowerascii(a[i]));
        unsigned char cb = static_cast<unsigned char>(lowerascii(b[i]));
        // Bytes are compared as unsigned lower-case values: "abc" against "ABD" gives -1, and "ab"
        // against "abc" gives -1 because the terminator sorts first.
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both texts ended on the same character, so they are equal.
        if (ca == '\0')
            return 0;
    }
    return 0;
}

int nocasecmp(const char* a, const char* b)
{
    return nocasencmp(a, b, kCompareLength);
}

namespace {
// Two decimal places at most, so that every field keeps its width.
unsigned twodigits(int v)
{
    // The extra + 100 keeps a negative remainder in range: -3 becomes 97, and a tm_year of 123
    // becomes 23.
    return static_cast<unsigned>((v % 100 + 100) % 100);
}
} // namespace

void formattimeanddate(const std::tm& when, char* timeText, char* dateText)
{
    if (timeText)
        // Every field of the time in two digits: "21:37:02", never "21:37: 2".
        std::snprintf(timeText, kTimeDateTextSize, "%02u:%02u:%02u", twodigits(when.tm_hour),
                      twodigits(when.tm_min), twodigits(when.tm_sec));
    if (dateText)
        std::snprintf(dateText, kTimeDateTextSize, "%2u/%2u/%2u", twodigits(when.tm_mon + 1),
                      twodigits(when.tm_mday), twodigits(when.tm_year));
}

void timeanddate(char* timeText, char* dateText)
{
    std::time_t now = std::time(nullptr);
    // local starts zeroed, so formattimeanddate never reads uninitialized fields.
    std::tm local{};
    localtime_r(&now, &local);
    formattimeanddate(local, timeText, dateText);
}
