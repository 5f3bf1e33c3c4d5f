// Recording message service, scoped guards and scratch folders for the tests.
#include "support/recorder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

MsgAnswer RecordingService::Show(const std::string& text, const std::string& caption,
                                 MsgButtons buttons)
{
    MsgAnswer answer = MsgAnswer::Ok;
    if (buttons != MsgButtons::Ok) {
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        } else {
            answer = buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
        }
    }
    log.push_back({text, caption, buttons, answer});
    return answer;
}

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

ScopedRecorder::ScopedRecorder() : previous_(InstallMessageService(this)) {}

ScopedRecorder::~ScopedRecorder()
{
    InstallMessageService(previous_);
}

TempDir::TempDir()
{
    std::string templ = (std::filesystem::temp_directory_path() / "kelnaro-test-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    path_ = made ? made : templ;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& contents) const
{
    std::string p = file(name);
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
