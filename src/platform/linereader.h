// The one line reader behind every text file the program reads: it owns the open file, takes
// lines of any length whatever their line end, counts them and words the reader's refusals
// as "<file>, line N: <reason>"; and the one failure a reader throws, with its message.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

class LineReader {
public:
    LineReader() = default;
    // Opens path for reading; see open.
    explicit LineReader(const std::string& path) { open(path); }
    ~LineReader() { close(); }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens path (closing any file held before). False when it cannot be opened; then
    // openError() is "Cannot open <file>: <the system's reason>".
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return stream_ != nullptr; }
    const std::string& openError() const { return openError_; }

    // Takes the next line into line(), without its line end (CR, LF, CR LF and LF CR each end
    // one line; a last line without a line end counts). False at the end of the file or on a
    // read error (then failed() is true).
    bool next();
    const std::string& line() const { return line_; }
    // 1-based number of line(); 0 before the first line.
    int lineNumber() const { return lineNumber_; }
    const std::string& fileName() const { return path_; }
    // The system reported an error while reading.
    bool failed() const { return failed_; }
    // The file has been read to its end.
    bool atEnd() const;
    // line() holds a NUL byte: the file is not text.
    bool lineHoldsNul() const { return line_.find('\0') != std::string::npos; }

    // "<file>, line N: <reason>" for the line in hand.
    std::string error(const std::string& reason) const;
    // "<file>, line N: <reason>" for an earlier line.
    std::string errorat(int lineNumber, const std::string& reason) const;
    // "<file>, line N, field F (<label>): <reason>"; no label part when label is empty.
    std::string fieldError(int field, const std::string& label, const std::string& reason) const;
    // "<file>: <the system's reason>" for a failed read.
    std::string readError() const;

    // The next blank-, comma- or semicolon-separated word, across line ends; the line number
    // follows the words. False at the end of the file or on a read error. After words were
    // taken, next() gives the rest of their line (under its number) when it is not blank.
    bool nextWord(std::string& word);
    // Gives the last word back: the next nextWord or next() starts with it.
    void ungetWord();
    // Passes over the rest of the line whose words nextWord took; with none taken, over the
    // next line.
    void endline();

private:
    int get();
    // Takes the second half of a CR LF or LF CR pair after the line end c, if it is there.
    void pairend(int c);

    FILE* stream_ = nullptr;
    std::string path_;
    std::string line_;
    std::string openError_;
    int lineNumber_ = 0;
    int readErrno_ = 0;
    bool failed_ = false;
    bool midLine_ = false; // nextWord is taking the words of line_
    size_t wordPos_ = 0;   // where the next word of line_ is looked for
    size_t wordStart_ = 0; // where the last word taken began
};

// A read that ends before its file does, thrown by a reader and caught once, in the routine that
// started the read, which reports it and leaves the data set as it was.
struct ReadFailure {
    enum class Kind {
        BadInput,    // the file does not hold what its place needs
        Environment, // the system failed the read (no memory, a read error)
        Cancelled,   // the user's Cancel: no error, nothing is reported
    };
    ReadFailure() = default;
    ReadFailure(Kind k, std::string f, int l, std::string r)
        : kind(k), file(std::move(f)), line(l), reason(std::move(r))
    {
    }

    Kind kind = Kind::BadInput;
    std::string file;        // as the user chose it
    int line = 0;            // 1-based line the read stopped in (past the last when the file
                             // ends early); 0: not known
    std::string reason;      // what the message says; empty when it was said where the read
                             // failed (a failed allocation reports itself)
    bool showsPlace = false; // the message puts "<file>, line N: " before the reason
    double stage = 0;        // the label of the line group that failed, in the formats whose
                             // messages name it instead of the line; 0: none

    // The message users see: "<file>, line N: <reason>" or the reason alone; empty for a
    // Cancel and for a failure already reported.
    std::string message() const;
};

// Shows the failure's message with the caption "Error" (nothing when it is empty) and hands
// the failure to platformServices.readFailed (platform/platformservices.h).
void reportreadfailure(const ReadFailure& failure);
// A line as a message shows it: at most maxChars characters (then "..."), every byte that is
// not printable text replaced by "?", so that binary data cannot garble the message.
std::string shownline(const std::string& line, size_t maxChars = 100);
