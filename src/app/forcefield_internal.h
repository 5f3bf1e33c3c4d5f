// Pieces shared by the force-field section reader and writer files; not for other callers.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include "app/linerefusal.h"
#include "base/modeldata.h"
#include "platform/linereader.h"

namespace forcefield_detail {

constexpr int kWordSize = 256; // tag-word buffer: a longer first word is cut to it

// One force-field line being read: the file it comes from (continuation lines are taken from
// it), the line itself, what a refusal says, and the name its fields go by in messages (the
// line's first word, cut).
struct ForceLine {
    LineReader& in;
    const char* line; // a copy that lives while the record is read, never in.line() itself:
                      // reading the item lines changes in.line() and may move its text
    LineRefusal& why;
    std::string label;
};

// True when an item count read from a file can be used.
bool itemcountok(int count, int limit);

// Refuses the record line for its count field (field 3 unless given) when the count is
// outside 0..limit; returns false then. range adds " (0 to limit)" to the reason.
bool countok(ForceLine& f, int32_t count, int limit, const char* what, int field = 3,
             bool range = false);

// Fields a record line with item lines must hold: the tag, its number and the item count.
constexpr int kCountedFields = 3;

// Scans a record line whole with its tag word first; false when refused.
template <typename... A>
bool scanrecord(ForceLine& f, int minimum, const char* format, A&&... args)
{
    char word[kWordSize];
    const int got = scanwholeline(f.why, f.line, minimum, f.label, format, word,
                                  std::forward<A>(args)...);
    return got >= 0;
}

// An allocation failure: shown at once, the line refused without a message of its own.
// Returns 1 (refused).
int allocationfailed(ForceLine& f, const char* text);

// Readers of the interaction and Urey-Bradley lines (interactions.cpp). Results as
// readforcesection's.
int readubty(ForceLine& f);
int readubbo(ForceLine& f);
int readubdg(ForceLine& f);
int readintm(ForceLine& f);
int readintc(ForceLine& f, bool olderLayout);
void forgetlastubbond();

// Writer of the Urey-Bradley and interaction lines (interactions.cpp).
void writeinteractionlines(FILE* stream);

} // namespace forcefield_detail
