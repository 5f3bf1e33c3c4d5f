// Pieces shared by the force-field section reader and writer files; not for other callers.
#pragma once

#include <cstdio>

#include "base/modeldata.h"

namespace forcefield_detail {

constexpr int kLineChars = 255;   // characters of one line read with readtextline
constexpr int kWordSize = 256;    // tag-word buffer: holds any word of a 255-character line

// Reads one continuation line into the buffer and advances the line number.
// Returns 1 with a line, 0 at end of file, -1 when the stream reports an error.
int readcontinuation(FILE* stream, char* line, int* lineNumber);

// Error message naming the line (when known); caption "Error".
void badline(const int* lineNumber, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// True when an item count read from a file can be used.
bool itemcountok(int count, int limit);

// Readers of the interaction and Urey-Bradley lines (interactions.cpp).
int readubty(const char* line, const int* lineNumber);
int readubbo(const char* line);
int readubdg(const char* line, const int* lineNumber);
int readintm(FILE* stream, const char* line, int* lineNumber);
int readintc(FILE* stream, char* line, int* lineNumber, bool olderLayout);
void forgetlastubbond();

// Writer of the Urey-Bradley and interaction lines (interactions.cpp).
void writeinteractionlines(FILE* stream);

} // namespace forcefield_detail
