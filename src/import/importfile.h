// The import flow: the dispatcher from an import code to its reader, the current format, the
// options dialog and the file chooser as the readers reach them, the line skippers over the
// open import file, the names of the data sets of a multi-data-set file and their chooser,
// the 3 x 3 inversion and the one message of a failed read.
#pragma once

#include <cstdio>
#include <string>

// The open import file of the running reader (one import runs at a time).
extern FILE* importStream;

// Calls the reader of the code and returns its result: true when a structure was imported.
// A structure that cannot be (importrefused, importrecords.h) gives false after its message,
// and so does a file without atoms ("No atoms found in import file"), whatever its format.
// A code without a reader says "Import of %s files is not available yet." and gives false.
bool importfile(int code);

// The running format; every code but 1 (CCDC FDAT) clears the "Import as" molecule choice.
// The data-set names of the previous import are forgotten.
void setimportformat(int code);

// The options dialog (importServices.askOptions, importservices.h); false on Cancel.
bool askimportoptions();

// Asks for the file ("Import %s File", "%s files", the current extension) and keeps its path
// in AppState.importFilePath. open true: opens it and returns the stream (null after "File
// open failed"); open false: returns a non-null marker without opening. Null on Cancel and
// for a path of 256 characters or more ("File name too long: %s").
FILE* openimportfile(bool open);

// Line skippers over importStream into the reader's line array, which holds a line of at most
// kImportLineSize characters, its "\n" and the terminator (a longer line goes on as the next
// one). readnoncomment: the next line that does not start with "!" and holds a non-blank
// character among its first kImportLineSize; readnonblank: the next line that does not start
// with its end. False at end of file.
constexpr int kImportLineSize = 127;
constexpr int kImportLineBuffer = kImportLineSize + 2;
using ImportLine = char[kImportLineBuffer];
bool readnoncomment(ImportLine& line);
bool readnonblank(ImportLine& line);

// For readers that read whole lines through the line reader, which names file and line in its
// messages: asks for the options and the file as openimportfile does (unless fileOpen: the
// file was chosen before and importStream is closed) and opens the file in the reader. False on
// Cancel, or after a message that the file cannot be opened.
class LineReader;
bool openimportlines(bool fileOpen, LineReader& in);

// Stores the name of data set n (1-based, in file order, cut to 31 characters) and counts
// it; n over 100 gives "More than 100 data sets: remainder ignored" and false.
bool adddatasetname(const char* name, int n);
// The stored name of data set n; "" outside the stored ones.
const char* datasetname(int n);
// Runs the data-set chooser (importServices.chooseDataSet); the 1-based data set in file
// order, 0 on Cancel.
int choosedataset();

// Inverts a 3 x 3 matrix in place; returns the determinant (0: singular, matrix unusable).
double invertmatrix3(double m[9]);

// The message of a read that failed at a stage of a reader: "Error reading file - line: %f"
// with the stage, caption "Error".
std::string readfailuretext(double stage);
void readfailure(double stage);

// The message of a file that holds more phases than a reader takes: " Number of phases larger
// than %d - excess ignored" with the limit, caption "Error".
void toomanyphases(int limit);
