// The slot of the installed print system.
#include "platform/printsystem.h"

namespace {
PrintSystem* installedSystem = nullptr;
} // namespace

PrintSystem* InstallPrintSystem(PrintSystem* system)
{
    PrintSystem* previous = installedSystem;
    installedSystem = system;
    return previous;
}

PrintSystem* InstalledPrintSystem()
{
    return installedSystem;
}
