// The line reader: a file held open for the reader's lifetime, read character by character
// into a growing line, with the line count and the wording of read errors and read failures.
#include "platform/linereader.h"

#include "platform/msgservice.h"
#include "platform/platformservices.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Separators of the words of a line, as the field scanner has them.
const char* const kSeparators = " \t\v\f,;";

bool islineend(int c)
{
    return c == '\n' || c == '\r';
}

// Length of the well-formed UTF-8 sequence at text[i] (0 when there is none).
size_t utf8length(const std::string& text, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c <= 0xdf ? 2 : 0;
    if (c >= 0xf5 || n == 0 || i + n > text.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
            return 0;
    return n;
}

// "<file>, line N: <reason>", the one wording of a place in a file.
std::string placed(const std::string& file, int line, const std::string& reason)
{
    return file + ", line " + std::to_string(line) + ": " + reason;
}

} // namespace

bool LineReader::open(const std::string& path)
{
    close();
    path_ = path;
    line_.clear();
    lineNumber_ = 0;
    failed_ = false;
    midLine_ = false;
    stream_ = std::fopen(path.c_str(), "rb");
    if (stream_ == nullptr) {
        openError_ = "Cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    openError_.clear();
    return true;
}

void LineReader::close()
{
    if (stream_ != nullptr)
        std::fclose(stream_);
    stream_ = nullptr;
}

int LineReader::get()
{
    // The stream belongs to this reader alone: no lock around each character.
    const int c = getc_unlocked(stream_);
    if (c == EOF && std::ferror(stream_) && !failed_) {
        readErrno_ = errno;
        failed_ = true;
    }
    return c;
}

void LineReader::pairend(int c)
{
    const int other = c == '\r' ? '\n' : '\r';
    const int next = get();
    if (next != other && next != EOF)
        std::ungetc(next, stream_);
}

bool LineReader::next()
{
    if (midLine_) {
        // The rest of a line whose first words nextWord took keeps that line's number; a
        // blank rest is no line at all.
        midLine_ = false;
        const size_t rest = line_.find_first_not_of(kSeparators, wordPos_);
        if (rest != std::string::npos) {
            line_.erase(0, rest);
            return true;
        }
    }
    line_.clear();
    if (stream_ == nullptr || failed_)
        return false;
    int c;
    bool any = false;
    while ((c = get()) != EOF && !islineend(c)) {
        line_ += static_cast<char>(c);
        any = true;
    }
    if (c != EOF)
        pairend(c);
    if (failed_ || (!any && c == EOF))
        return false;
    ++lineNumber_;
    return true;
}

bool LineReader::nextWord(std::string& word)
{
    word.clear();
    for (;;) {
        if (midLine_) {
            const size_t begin = line_.find_first_not_of(kSeparators, wordPos_);
            if (begin != std::string::npos) {
                const size_t end = std::min(line_.find_first_of(kSeparators, begin), line_.size());
                word = line_.substr(begin, end - begin);
                wordStart_ = begin;
                wordPos_ = end;
                return true;
            }
            midLine_ = false;
        }
        if (!next())
            return false;
        midLine_ = true;
        wordPos_ = 0;
    }
}

void LineReader::ungetWord()
{
    if (midLine_)
        wordPos_ = wordStart_;
}

void LineReader::endline()
{
    if (midLine_)
        midLine_ = false;
    else
        next();
}

bool LineReader::atEnd() const
{
    return stream_ == nullptr || std::feof(stream_) != 0;
}

std::string LineReader::error(const std::string& reason) const
{
    return errorat(lineNumber_, reason);
}

std::string LineReader::errorat(int lineNumber, const std::string& reason) const
{
    return placed(path_, lineNumber, reason);
}

std::string LineReader::fieldError(int field, const std::string& label,
                                   const std::string& reason) const
{
    std::string where = path_ + ", line " + std::to_string(lineNumber_) + ", field " +
                        std::to_string(field);
    if (!label.empty())
        where += " (" + label + ")";
    return where + ": " + reason;
}

std::string LineReader::readError() const
{
    return path_ + ": " + std::strerror(readErrno_ != 0 ? readErrno_ : EIO);
}

std::string ReadFailure::message() const
{
    if (kind == Kind::Cancelled || reason.empty())
        return std::string();
    return showsPlace ? placed(file, line, reason) : reason;
}

void reportreadfailure(const ReadFailure& failure)
{
    const std::string text = failure.message();
    if (!text.empty())
        errormessage("%s", text.c_str());
    if (platformServices.readFailed != nullptr)
        platformServices.readFailed(failure);
}

std::string shownline(const std::string& line, size_t maxChars)
{
    std::string shown;
    size_t chars = 0;
    for (size_t i = 0; i < line.size(); ++chars) {
        if (chars == maxChars)
            return shown + "...";
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c >= 0x20 && c < 0x7f) {
            shown += static_cast<char>(c);
            ++i;
        } else if (c == '\t') {
            shown += ' ';
            ++i;
        } else if (const size_t n = c >= 0x80 ? utf8length(line, i) : 0) {
            shown.append(line, i, n);
            i += n;
        } else {
            shown += '?';
            ++i;
        }
    }
    return shown;
}
