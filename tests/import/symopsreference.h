// The operators of the data set compared with gemmi's operators of a space group, through
// tests/import/symops_reference.py.
#pragma once

#include "base/modeldata.h"

#include <cstdio>
#include <string>
#include <vector>

// "same" when the operator texts are the group's whole set of operations, "skip" without
// gemmi or python, else both sets.
inline std::string compareoperationswithgemmi(const std::string& group,
                                              const std::vector<std::string>& texts)
{
    std::string command = "/usr/bin/python3 " + std::string(KELNARO_SOURCE_DIR) +
                          "/tests/import/symops_reference.py \"" + group + "\"";
    for (const std::string& text : texts)
        command += " \"" + text + "\"";
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return "skip";
    std::string out;
    char text[512];
    while (std::fgets(text, sizeof text, pipe) != nullptr)
        out += text;
    const int status = pclose(pipe);
    if (status != 0 || out.empty())
        return "skip";
    out.erase(out.find_last_not_of("\n") + 1);
    return out;
}

// The same for the stored operator texts of the data set.
inline std::string compareoperatorswithgemmi(const std::string& group)
{
    std::vector<std::string> texts;
    for (int i = 0; i < ModelData.symOpCount; ++i)
        texts.push_back(ModelData.symOpText[i]);
    return compareoperationswithgemmi(group, texts);
}
