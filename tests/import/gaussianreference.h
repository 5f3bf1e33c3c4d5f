// The Python reference of the GAUSSIAN import tests (gaussian_reference.py), run at test time:
// its output, or "" when python3 cannot run it.
#pragma once

#include <cstdio>
#include <string>

inline std::string gaussianreference(const std::string& arguments)
{
    const std::string command = "/usr/bin/python3 " + std::string(KELNARO_SOURCE_DIR) +
                                "/tests/import/gaussian_reference.py " + arguments + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}
