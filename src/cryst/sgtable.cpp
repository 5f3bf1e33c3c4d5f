// Look-ups in the table of space-group settings by Hall symbol and position; the table rows
// themselves are generated into sgtable_data.cpp.
#include "cryst/sgtable.h"

#include <cstring>
#include <functional>

const char* TabSgNameHall(const TabSgName& entry)
{
    return entry.hallSymbol;
}

const TabSgName* FindTabSgNameByHall(const char* hall)
{
    if (hall == nullptr)
        return nullptr;
    for (const TabSgName* e = TabSgNameTable; e->hallSymbol != nullptr; ++e)
        if (std::strcmp(e->hallSymbol, hall) == 0)
            return e;
    return nullptr;
}

int TabSgNameIndex(const TabSgName* entry)
{
    // std::less gives a total order even for a pointer from outside the table.
    std::less<const TabSgName*> before;
    if (entry == nullptr || before(entry, TabSgNameTable) ||
        !before(entry, TabSgNameTable + TabSgNameCount))
        return -1;
    return static_cast<int>(entry - TabSgNameTable);
}
