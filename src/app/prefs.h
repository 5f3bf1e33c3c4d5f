// The preferences file: where it lives (the XDG config folder), making and closing the
// program's preferences object `appConfig`, and plain text reads and writes of its keys.
#pragma once

#include <string>

class wxFileConfig;

// Path of the preferences file: $XDG_CONFIG_HOME/kelnaro/kelnaro.conf, or
// $HOME/.config/kelnaro/kelnaro.conf when XDG_CONFIG_HOME is unset, empty or relative.
std::string preferencesfilepath();

// A new preferences object holding what preferencesfilepath() holds (its folder is made
// when missing; a missing file gives an empty object); application name "KELNARO", values
// read back exactly as written (no expansion of environment variables). Never null; the
// caller owns it. The object itself never writes the file: closepreferences does.
wxFileConfig* createpreferences();

// Writes appConfig to the file it was read from (through a temporary file beside it, so a
// failed write leaves the old file), deletes it and sets it to null. A file that cannot be
// written is reported ("Failed to write preferences file %s"); false then. True when there
// was nothing to close.
bool closepreferences();

// Stores a text value under a full key path ("scrptr/line01") in appConfig; false when
// there is no preferences object or the store failed.
bool prefswrite(const std::string& key, const std::string& value);

// Reads the text value of a full key path from appConfig; false (value unchanged) when the
// key or the preferences object is missing.
bool prefsread(const std::string& key, std::string& value);
