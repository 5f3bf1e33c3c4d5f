// The slot of the program's file chooser.
#include "platform/filechooserhook.h"

FileChooserHook fileChooserHook = nullptr;

bool choosefile(ChooseMode mode, const char* title, const char* extension,
                const char* kindDescription, std::string& path)
{
    return fileChooserHook != nullptr &&
           fileChooserHook(mode, title, extension, kindDescription, path);
}
