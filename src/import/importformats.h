// The readers of the import codes: one table that the dispatcher and the tests share. A code
// without a row has no reader yet.
#pragma once

// The reader of one import code; fileOpen says whether importStream is already open (the
// dispatcher passes false). True when a structure was imported.
using ImportReaderFunction = bool (*)(bool fileOpen);

struct ImportReaderRow {
    int code; // import code 0..25
    ImportReaderFunction read;
};

// The rows, one per code that has a reader.
extern const ImportReaderRow kImportReaders[];
extern const int kImportReaderCount;

// The reader of a code; null when the code has none.
ImportReaderFunction importreader(int code);
