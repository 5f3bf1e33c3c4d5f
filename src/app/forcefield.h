// The force-field section: the block of tagged text lines that carries the twelve kinds of
// force-field specification records inside the data file and as the body of a force file.
#pragma once

#include <cstdio>

class LineReader;
struct LineRefusal;

// Version of the file being read, from its VERS line; 2.0 at start-up. Writers set it to
// kForceFileVersion. A file without VERS line is read with the value it last had.
extern double fileVersion;
// The Badger conversion warning was shown during the current file read.
extern int badgerWarned;

// The layout limits are the single-precision values of 0.903, 0.904 and 0.905 held in a
// double, so that a VERS line "0.904000" is not below 0.904 and the written 0.905 equals 0.905.
constexpr double kVersion903 = static_cast<double>(0.903f); // INTC carries the kind from here
constexpr double kVersion904 = static_cast<double>(0.904f); // current record layouts from here
constexpr double kVersion905 = static_cast<double>(0.905f); // ANGL/ANGM kinds renumbered below it
constexpr double kForceFileVersion = kVersion905;          // version the writers give their files
constexpr double kStartupFileVersion = 2.0;                 // fileVersion before any file

// Largest item count accepted for one specification record from a file (guards against
// counts that would exhaust memory; far above any real structure).
constexpr int kMaxSpecItems = 100000;

// Writes the FFLG line and every specification record with its item lines.
void writeforcesection(FILE* stream);

// Starts a new file read: clears badgerWarned and forgets the last bond and ligand-ligand
// bond records that BBDG, BBGM and UBDG lines refer to. Both file readers call it first.
void beginforcesectionread();

// Takes one line of in (`line`, which may lie in in.line() and is copied before any further
// line is read; its first four characters are compared against the tags) and reads the
// record's continuation lines from in, so that every line keeps the file's own number. Every number
// field is read whole. Result 0: taken, or not a force-field line; 1: refused, and why says for
// which line and field (in holds that line; why.problem is empty when the reader has shown its own
// message, as for an allocation failure); -1: the file reported a read error.
int readforcesection(LineReader& in, const char* line, LineRefusal& why);
