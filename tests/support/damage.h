// A damage tool for text files that readers take in: a good file cut after every line, cut
// inside lines, with bytes replaced and with fields replaced by hostile numbers and words.
// Each variant comes with a description for the failure trace; the generator is
// deterministic, so a failure can be replayed (KELNARO_FUZZ_SEED, KELNARO_FUZZ_TRIALS).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A small deterministic generator (xorshift).
class Xorshift
{
  public:
    explicit Xorshift(uint64_t seed) : state_(seed) {}
    uint64_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    size_t below(size_t n) { return static_cast<size_t>(next() % n); }

  private:
    uint64_t state_;
};

// The number of random trials and the seed of a run: the quick values unless the
// environment asks for a longer run.
int fuzztrials(int quick);
uint64_t fuzzseed(uint64_t quick);

struct DamagedText {
    std::string text;
    std::string what; // how it was damaged
};

// The offsets at which lines start.
std::vector<size_t> linestarts(const std::string& text);

// The file cut after each of its lines (the empty file included).
std::vector<DamagedText> cutafterlines(const std::string& good);
// The file cut inside each line, at a third, a half and before its end.
std::vector<DamagedText> cutinsidelines(const std::string& good);
// trials variants with one to three bytes replaced.
std::vector<DamagedText> replacedbytes(const std::string& good, Xorshift& random, int trials);
// trials variants with one blank-separated field of one line replaced by a hostile one.
std::vector<DamagedText> hostilefields(const std::string& good, Xorshift& random, int trials);
// All four kinds.
std::vector<DamagedText> damagedvariants(const std::string& good, Xorshift& random, int trials);
