// Captures the PostScript lines the emitters write during one test.
#pragma once

#include "base/appstate.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

class PsCapture {
public:
    PsCapture() : file_(std::tmpfile()), previous_(AppState.psFile) { AppState.psFile = file_; }
    ~PsCapture()
    {
        AppState.psFile = previous_;
        if (file_ != nullptr)
            std::fclose(file_);
    }
    PsCapture(const PsCapture&) = delete;
    PsCapture& operator=(const PsCapture&) = delete;

    // Every line written so far (without newlines); the capture goes on after.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        if (file_ == nullptr)
            return out;
        std::fflush(file_);
        const long end = std::ftell(file_);
        std::string text(static_cast<size_t>(end), '\0');
        std::rewind(file_);
        const size_t got = std::fread(&text[0], 1, text.size(), file_);
        text.resize(got);
        std::fseek(file_, 0, SEEK_END);
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

private:
    FILE* file_;
    FILE* previous_;
};
