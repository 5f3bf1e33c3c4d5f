// File type and creator codes of written files. The platform keeps no such marks, so setting
// them does nothing; the codes the program passes are kept as named constants.
#pragma once

// The pairs the program gives its files: its own files, the importers' binary side files,
// files meant for other programs.
constexpr const char* kTypeText = "TEXT";
constexpr const char* kTypeBinary = "BINA";
constexpr const char* kTypeEps = "EPSF";
constexpr const char* kTypePng = "PNGf";
constexpr const char* kCreatorOwn = "KELN";
constexpr const char* kCreatorOther = "ttxt";

// Gives the file at path its type and creator; here nothing to do, and it reports success (1).
int setfiletype(const char* type, const char* creator, const char* path);
