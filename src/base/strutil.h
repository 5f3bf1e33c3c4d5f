// Small string services: trimming fields, copies into fixed fields, the name and folder of a
// path, companion file names, paths in the program folder, keyword comparison without regard
// to case, and the time and date stamps of listings.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

// Cleans a text in place: leading, trailing or all white space within the first maxLength
// characters (0 means 64). A text of maxLength characters or more keeps its trailing blanks.
void trimblanks(char* text, int stripLeading, int stripTrailing, int removeAll, int maxLength);

// Copies text into a fixed field of size bytes, cut to size - 1 characters; the rest of the
// field is filled with terminators. A null field or size 0 is left alone.
void copyfield(char* field, size_t size, std::string_view text);
template <size_t N>
void copyfield(char (&field)[N], std::string_view text)
{
    copyfield(field, N, text);
}

// The file part of a path: everything after its last "/" or "" (the whole path without one).
std::string nameof(const std::string& path);
// The folder part of a path: everything before its last "/" or "", that separator itself for
// a file in the root folder ("/x.dat" gives "/"), empty when the path has no separator.
std::string folderof(const std::string& path);

// The file name (blanks trimmed) with its extension replaced by ext (which carries its "."); a
// "." in a folder name or at the start of the name is not an extension. The name is not
// changed. The buffer forms cut the result to their size.
std::string setextension(const std::string& name, const std::string& ext);
char* setextension(char* result, size_t resultSize, const char* name, const char* ext);
template <size_t N>
char* setextension(char (&result)[N], const char* name, const char* ext)
{
    return setextension(result, N, name, ext);
}

// The path of a file in the program folder (AppState.startDirectory + "/" + name).
std::string startdirpath(const std::string& name);
char* startdirpath(char* result, size_t resultSize, const char* name);
template <size_t N>
char* startdirpath(char (&result)[N], const char* name)
{
    return startdirpath(result, N, name);
}

// Records the working directory at start-up as the program folder, an absolute path of any
// length; reports and falls back to "." when the directory cannot be had. Nothing in the
// program changes the working directory afterwards. Returns 1 on success, 0 after the report.
int initstartdirectory();

// Compares two texts (at most 255 characters each are looked at) as their lower-case forms:
// negative, 0 or positive. nocasencmp looks at no more than the first n characters.
int nocasecmp(const char* a, const char* b);
int nocasencmp(const char* a, const char* b, int n);

// The local time as "hh:mm:ss", each number in two digits ("%02d"), and the date as
// "mm/dd/yy", each number blank-padded to two places ("%2d"); both buffers at least 9 bytes.
void timeanddate(char* timeText, char* dateText);
// The same for a given broken-down time.
void formattimeanddate(const std::tm& when, char* timeText, char* dateText);

constexpr size_t kTimeDateTextSize = 9; // "hh:mm:ss" and its terminator
