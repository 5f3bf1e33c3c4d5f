// The independent checks of the tests: Python scripts (most of them in tools/) run under
// /usr/bin/python3 with numpy, spglib or gemmi. A script that misses such a package exits with
// kToolSkipped, and the test then skips.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

constexpr int kToolSkipped = 77;

// A word for the shell: single-quoted, a quote in it closed, escaped and reopened.
inline std::string shellword(const std::string& text)
{
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// The command line of a script and its arguments, each one word.
inline std::string scriptcommand(const std::string& script, const std::vector<std::string>& arguments)
{
    std::string command = "/usr/bin/python3 " + shellword(script);
    for (const std::string& a : arguments)
        command += " " + shellword(a);
    return command;
}

inline int exitcodeof(int status)
{
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a script on the arguments: its exit code, or -1 when it did not end normally.
inline int runscript(const std::string& script, const std::vector<std::string>& arguments)
{
    return exitcodeof(std::system(scriptcommand(script, arguments).c_str()));
}

// The same, with what the script writes to its standard output in output.
inline int runscript(const std::string& script, const std::vector<std::string>& arguments,
                     std::string& output)
{
    output.clear();
    FILE* pipe = popen(scriptcommand(script, arguments).c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    return exitcodeof(pclose(pipe));
}

// A file of the source tree by its path below the tree's top.
inline std::string sourcefile(const std::string& relative)
{
    return std::string(KELNARO_SOURCE_DIR) + "/" + relative;
}

// The path of one of the scripts of tools/.
inline std::string toolpath(const std::string& tool)
{
    return sourcefile("tools/" + tool);
}

inline int runtool(const std::string& tool, const std::vector<std::string>& arguments)
{
    return runscript(toolpath(tool), arguments);
}

inline int runtool(const std::string& tool, const std::vector<std::string>& arguments,
                   std::string& output)
{
    return runscript(toolpath(tool), arguments, output);
}
