// Sets a space-group description up from a typed symbol: a Hall symbol directly, any other
// symbol through the settings table, then the engine's reader and completion.
#include "cryst/sginfo.h"
#include "cryst/sglookup.h"

int SgInfoFromSymbol(SgInfo& sg, const char* symbol, int kind, int volumeFlag)
{
    constexpr int kHallSymbol = 1; // kind of a symbol that is read as it stands
    const TabSgName* entry = nullptr;
    const char* hall = symbol != nullptr ? symbol : "";
    if (kind != kHallSymbol) {
        entry = LookupTabSgName(symbol, volumeFlag != 0 ? 'I' : 'A', &sg.error);
        if (entry == nullptr) {
            ReportSgError(&sg.error, "Space-group symbol not found in Int. Tables list");
            return -1;
        }
        hall = entry->hallSymbol;
    }
    // The lists live inside the record, so nothing is allocated and "Not enough core" cannot
    // happen here.
    sg.listCapacity = SgListCapacity;
    ResetSgInfo(sg);
    sg.tabSgName = entry;
    ReadHallSymbol(hall, sg);
    if (sg.error.pending())
        return -1;
    return CompleteSgInfo(sg);
}
