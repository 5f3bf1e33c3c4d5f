// Test doubles for the program-wide services: a message recorder that answers from a script
// and scoped guards that restore AppState and the message service after one test.
#pragma once

#include "base/appstate.h"
#include "platform/msgservice.h"

#include <deque>
#include <string>
#include <vector>

struct RecordedMessage {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgAnswer answer;
};

// A scripted answer to the question whose text contains the fragment.
struct ScriptedAnswer {
    std::string fragment;
    MsgAnswer answer;
};

// Keeps every message. A question (a box with more than an OK button) takes the first
// scripted answer whose fragment its text contains (AnswerTo), else the next answer of the
// list `answers`. A question nobody scripted fails the test (and is answered Cancel or No,
// the answers that change nothing), and so does a scripted answer that no question took by
// the time the recorder goes away: a test sees every question the program asks.
class RecordingService : public MessageService {
public:
    RecordingService() = default;
    RecordingService(const RecordingService&) = delete;
    RecordingService& operator=(const RecordingService&) = delete;
    ~RecordingService() override;

    std::vector<RecordedMessage> log;
    std::deque<MsgAnswer> answers;     // taken in order by questions without a keyed answer
    std::vector<ScriptedAnswer> keyed; // taken by the question whose text they match
    std::deque<bool> escapes; // scripted results of the Escape poll; empty means none pending
    int beeps = 0;
    int busyDepth = 0;

    MsgAnswer Show(const std::string& text, const std::string& caption,
                   MsgButtons buttons) override;
    bool PollEscape() override;
    void Beep() override { ++beeps; }
    void Busy(bool on) override { busyDepth += on ? 1 : -1; }

    // Scripts the answer to the next question whose text contains the fragment.
    void AnswerTo(const std::string& fragment, MsgAnswer answer);
    // Fails the test for every scripted answer not taken yet, then forgets them.
    void CheckAllAnswersTaken();

    // True when some recorded text contains the fragment.
    bool Saw(const std::string& fragment) const;
    // All recorded texts, one a line, for failure output.
    std::string Texts() const;
};

// Installs itself for the lifetime of the object and then restores the previous service.
class ScopedRecorder : public RecordingService {
public:
    ScopedRecorder();
    ~ScopedRecorder() override;
    ScopedRecorder(const ScopedRecorder&) = delete;
    ScopedRecorder& operator=(const ScopedRecorder&) = delete;

private:
    MessageService* previous_;
};

// Restores the whole program-state block when the test ends.
class ScopedAppState {
public:
    ScopedAppState() : saved_(AppState) {}
    ~ScopedAppState() { AppState = saved_; }
    ScopedAppState(const ScopedAppState&) = delete;
    ScopedAppState& operator=(const ScopedAppState&) = delete;

private:
    AppStateBlock saved_;
};

// A scratch folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& contents) const;

private:
    std::string path_;
};

// The whole contents of a file ("" when it cannot be read).
std::string readfile(const std::string& path);
