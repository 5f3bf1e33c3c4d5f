// Runs the program's file chooser.
#include "platform/filechooserhook.h"

#include "platform/platformservices.h"

bool choosefile(ChooseMode mode, const char* title, const char* extension,
                const char* kindDescription, std::string& path)
{
    // The entry is read at each call, so a chooser swapped in later takes effect; with none
    // installed, path is left untouched.
    const FileChooserHook chooser = platformServices.chooseFile;
    return chooser != nullptr && chooser(mode, title, extension, kindDescription, path);
}
