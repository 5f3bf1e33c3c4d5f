// An outside reading of a displacement-file record: Python's struct module unpacks the four
// doubles of each primary atom after the record's 48-byte head.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The 4 x primary doubles of the record at the position; empty when /usr/bin/python3 is
// missing. The script is written into folder.
inline std::vector<double> pythonmdsrecord(const std::string& folder, const std::string& path,
                                           int64_t position, int primary)
{
    const std::string script = folder + "/read_record.py";
    FILE* f = std::fopen(script.c_str(), "w");
    if (f == nullptr)
        return {};
    std::fprintf(f,
                 "import struct,sys\n"
                 "with open(sys.argv[1],'rb') as f:\n"
                 "    f.seek(int(sys.argv[2])+48)\n"
                 "    for v in struct.unpack('=%dd', f.read(%d)):\n"
                 "        print(repr(v))\n",
                 4 * primary, 32 * primary);
    std::fclose(f);
    const std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' " +
                                std::to_string(position) + " 2>/dev/null";
    std::vector<double> values;
    if (FILE* p = popen(command.c_str(), "r")) {
        char line[64];
        while (std::fgets(line, sizeof line, p))
            values.push_back(std::strtod(line, nullptr));
        pclose(p);
    }
    return values;
}
