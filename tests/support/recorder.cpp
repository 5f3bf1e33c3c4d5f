// Recording message service, scoped guards and scratch folders for the tests.
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The fallback "?" covers a value outside the listed enumerators.
const char* buttonsname(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return "OK";
    case MsgButtons::OkCancel:
        return "OK/Cancel";
    case MsgButtons::YesNo:
        return "Yes/No";
    case MsgButtons::YesNoCancel:
        return "Yes/No/Cancel";
    }
    return "?";
}

const char* answername(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok:
        return "OK";
    case MsgAnswer::Cancel:
        return "Cancel";
    case MsgAnswer::Yes:
        return "Yes";
    case MsgAnswer::No:
        return "No";
    }
    return "?";
}

} // namespace

// Destruction checks the script, so an answer nobody asked for fails the test that scripted it.
RecordingService::~RecordingService()
{
    CheckAllAnswersTaken();
}

void RecordingService::AnswerTo(const std::string& fragment, MsgAnswer answer)
{
    keyed.push_back({fragment, answer});
}

// Keyed answers are reported before list answers; both are then emptied, so a later call, the
// destructor's included, reports them only once.
void RecordingService::CheckAllAnswersTaken()
{
    for (const ScriptedAnswer& k : keyed)
        ADD_FAILURE() << "scripted answer " << answername(k.answer) << " to a question with \""
                      << k.fragment << "\" was never asked for; messages:\n"
                      << Texts();
    for (MsgAnswer a : answers)
        ADD_FAILURE() << "scripted answer " << answername(a)
                      << " was left over (no question took it); messages:\n"
                      << Texts();
    keyed.clear();
    answers.clear();
}

MsgAnswer RecordingService::Show(const std::string& text, const std::string& caption,
                                 MsgButtons buttons)
{
    MsgAnswer answer = MsgAnswer::Ok;
    // A plain OK box consumes no scripted answer and is answered OK.
    if (buttons != MsgButtons::Ok) {
        // Keyed answers are tried in the order added; the first whose fragment occurs in the text
        // wins and is used once, and an empty fragment matches any text.
        auto match = std::find_if(keyed.begin(), keyed.end(), [&](const ScriptedAnswer& k) {
            return text.find(k.fragment) != std::string::npos;
        });
        if (match != keyed.end()) {
            answer = match->answer;
            keyed.erase(match);
        } else if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        } else {
            // YesNo has no Cancel button, so it gets No; every other question gets Cancel.
            answer = buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
            ADD_FAILURE() << "unscripted question (" << buttonsname(buttons) << ") [" << caption
                          << "] " << text;
        }
    }
    // Every box, question or not, is logged with the answer it got, for Saw and Texts.
    log.push_back({text, caption, buttons, answer});
    return answer;
}

// Each poll consumes one scripted result; once none are left, polls report no Escape.
bool RecordingService::PollEscape()
{
    if (escapes.empty())
        return false;
    bool escape = escapes.front();
    escapes.pop_front();
    return escape;
}

bool RecordingService::Saw(const std::string& fragment) const
{
    for (const auto& m : log)
        if (m.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

std::string RecordingService::Texts() const
{
    std::string all;
    for (const auto& m : log)
        all += "[" + m.caption + "] " + m.text + "\n";
    return all;
}

// InstallMessageService returns the service it replaces, which the destructor puts back.
ScopedRecorder::ScopedRecorder() : previous_(InstallMessageService(this)) {}

ScopedRecorder::~ScopedRecorder()
{
    InstallMessageService(previous_);
}

TempDir::TempDir()
{
    std::string templ = (std::filesystem::temp_directory_path() / "kelnaro-test-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    // If mkdtemp fails, path_ keeps the unexpanded template.
    path_ = made ? made : templ;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a removal failure from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& contents) const
{
    std::string p = file(name);
    // Binary mode writes the contents byte for byte; the path is returned whether or not the open
    // succeeded.
    std::ofstream out(p, std::ios::binary);
    out << contents;
    return p;
}

std::string readfile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
