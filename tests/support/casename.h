// Readable, stable names for the rows of a case table run as a parameterised test.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

// The name of row index of a table, made from a text of the row (a symbol, a label): the row's
// number, then the text's letters and digits with every other run of characters as one "_"
// ("3_C_2y" for row 3, "C 2y"). The number keeps names unique and in table order; GoogleTest
// names may hold only letters, digits and "_". A text without a letter or digit gives
// "<number>_blank".
inline std::string casename(size_t index, const std::string& text)
{
    std::string name = std::to_string(index);
    bool gap = true;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            if (gap)
                name += '_';
            name += static_cast<char>(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    if (name.find('_') == std::string::npos)
        name += "_blank";
    return name;
}
