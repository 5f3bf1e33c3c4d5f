// The plots' texts as ISO Latin-1: UTF-8 converted, 8-bit texts and broken UTF-8 kept byte for
// byte (hand-derived from the two encodings' tables).
#include "output/latin1text.h"

#include <gtest/gtest.h>

namespace {

TEST(Latin1Text, Utf8IsConvertedAndEightBitTextKept)
{
    struct Case {
        const char* name;
        const char* stored;
        const char* latin1;
    } cases[] = {
        {"ASCII", "Mode No. 1 (A1)", "Mode No. 1 (A1)"},
        {"UTF-8 two-byte letters", "Gr\xc3\xbc\xc3\x9f" "e", "Gr\xfc\xdf" "e"},
        {"UTF-8 beyond Latin-1", "\xce\xb1-\xe2\x82\xac-\xf0\x9f\x98\x80", "?-?-?"},
        {"Latin-1 bytes stay", "Gr\xfc\xdf" "e \xe9", "Gr\xfc\xdf" "e \xe9"},
        {"overlong form is no UTF-8", "\xc0\xaf" "x", "\xc0\xaf" "x"},
        {"surrogate is no UTF-8", "\xed\xa0\x80", "\xed\xa0\x80"},
        {"cut sequence at the end", "ab\xc3", "ab\xc3"},
        {"lone continuation byte", "a\x80" "b", "a\x80" "b"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(latin1text(c.stored), c.latin1);
    }
    EXPECT_EQ(latin1text(nullptr), "");
}

} // namespace
