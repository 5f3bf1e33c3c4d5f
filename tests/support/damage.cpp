// The damage tool's variants of a good text file.
#include "support/damage.h"

#include <cstdlib>
#include <iterator>
#include <utility>

namespace
{

// Bytes a damaged file may hold where a good one has another.
const char kReplacementBytes[] = {'0', '9', '-',  '.',    ' ',    '\n', '\r', '\0', 'X',
                                  ',', ';', '\t', '\x7f', '\xff', 'e',  '+',  '(',  '='};
// Fields a damaged file may hold where a good one has a number or a word.
const char* const kHostileFields[] = {
    "2147483647",
    "-2147483648",
    "-1",
    "0",
    "99999999",
    "1e308",
    "-1e308",
    "nan",
    "",
    "x",
    "3.5",
    "17",
    "193",
    "(",
    "=",
    "FIELDS",
    "TFB",
    "RMC=",
    "1/0",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"};

} // namespace

// Only a value that atoi reads as positive replaces quick; an unset variable, "0", "-5" or text
// such as "abc" (atoi gives 0) all run the quick count.
int fuzztrials(int quick)
{
    const char* value = std::getenv("KELNARO_FUZZ_TRIALS");
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : quick;
}

// The seed is parsed with base 0, so decimal, 0x hex and leading-0 octal are all accepted;
// anything that parses to zero falls back to quick, so a zero is never taken from the environment.
uint64_t fuzzseed(uint64_t quick)
{
    const char* value = std::getenv("KELNARO_FUZZ_SEED");
    return value != nullptr && std::strtoull(value, nullptr, 0) != 0
               ? std::strtoull(value, nullptr, 0)
               : quick;
}

// Offset 0 is always present, even for an empty text. A newline adds the next offset only when a
// byte follows it, so "a\nb\n" gives {0, 2} and a trailing newline adds no empty last line.
std::vector<size_t> linestarts(const std::string& text)
{
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && i + 1 < text.size())
            starts.push_back(i + 1);
    return starts;
}

// Each prefix ends just before a line start, so the first variant is the empty file and the last
// is the file without its final line; the whole good file is never among them ("a\nb\n" gives ""
// and "a\n").
std::vector<DamagedText> cutafterlines(const std::string& good)
{
    std::vector<DamagedText> out;
    for (size_t start : linestarts(good))
        out.push_back({good.substr(0, start), "cut at byte " + std::to_string(start)});
    return out;
}

std::vector<DamagedText> cutinsidelines(const std::string& good)
{
    std::vector<DamagedText> out;
    std::vector<size_t> starts = linestarts(good);
    // The size as a sentinel makes starts[k] the end of line k, so each length counts the line's
    // newline.
    starts.push_back(good.size());
    for (size_t k = 1; k < starts.size(); ++k) {
        const size_t from = starts[k - 1], length = starts[k] - from;
        // For a 10-byte line the cuts are 3, 5 and 8. For lengths under 2, length - 2 wraps around
        // as size_t, and the range test drops it along with cuts of 0; a 3-byte line gives 1 three
        // times, and all three are kept.
        for (size_t cut : {length / 3, length / 2, length - 2})
            if (cut > 0 && cut < length)
                out.push_back({good.substr(0, from + cut),
                               "line " + std::to_string(k) + " cut at " + std::to_string(cut)});
    }
    return out;
}

std::vector<DamagedText> replacedbytes(const std::string& good, Xorshift& random, int trials)
{
    std::vector<DamagedText> out;
    // An empty text returns no variants, since below(0) would take a remainder by zero.
    if (good.empty())
        return out;
    for (int t = 0; t < trials; ++t) {
        std::string text = good;
        std::string where;
        // One to three draws per variant; a repeated offset or a byte equal to the original means
        // fewer bytes actually change.
        const int bytes = 1 + static_cast<int>(random.below(3));
        for (int b = 0; b < bytes; ++b) {
            const size_t at = random.below(text.size());
            text[at] = kReplacementBytes[random.below(sizeof kReplacementBytes)];
            where += " " + std::to_string(at);
        }
        out.push_back({text, "bytes replaced at" + where});
    }
    return out;
}

std::vector<DamagedText> hostilefields(const std::string& good, Xorshift& random, int trials)
{
    std::vector<DamagedText> out;
    const std::vector<size_t> starts = linestarts(good);
    for (int t = 0; t < trials; ++t) {
        // starts always holds offset 0, so the draw is valid even for an empty text.
        const size_t from = starts[random.below(starts.size())];
        size_t end = good.find('\n', from);
        if (end == std::string::npos)
            end = good.size();
        std::string line = good.substr(from, end - from);
        std::vector<std::pair<size_t, size_t>> fields;
        // Fields are maximal runs of bytes other than space and tab; "  12 ab" yields the spans
        // (2,4) and (5,7).
        for (size_t i = 0; i < line.size();) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            const size_t begin = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            if (i > begin)
                fields.push_back({begin, i});
        }
        // A line with no field skips the trial, so fewer than trials variants can come back.
        if (fields.empty())
            continue;
        const auto field = fields[random.below(fields.size())];
        line.replace(field.first, field.second - field.first,
                     kHostileFields[random.below(std::size(kHostileFields))]);
        std::string text = good;
        text.replace(from, end - from, line);
        out.push_back({text, "line became: " + line});
    }
    return out;
}

// The random kinds draw from one generator in a fixed order, bytes before fields, so the same seed
// and trials reproduce the same list.
std::vector<DamagedText> damagedvariants(const std::string& good, Xorshift& random, int trials)
{
    std::vector<DamagedText> all = cutafterlines(good);
    std::vector<DamagedText> cuts = cutinsidelines(good);
    all.insert(all.end(), cuts.begin(), cuts.end());
    std::vector<DamagedText> bytes = replacedbytes(good, random, trials);
    all.insert(all.end(), bytes.begin(), bytes.end());
    std::vector<DamagedText> fields = hostilefields(good, random, trials);
    all.insert(all.end(), fields.begin(), fields.end());
    return all;
}
