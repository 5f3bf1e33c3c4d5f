// A CUPS scheduler of the test's own: cupsd started on a private configuration folder, spool
// and socket with one queue "PDF" on the cups-pdf back end (Debian cups and
// printer-driver-cups-pdf), reached by the test process through CUPS_SERVER, and stopped by its
// process id when the object goes, also when the test fails. No system printer is touched.
//
// cups-pdf writes its files where /etc/cups/cups-pdf.conf says ("Out"); the jobs are told
// apart by their ids, which start at a random number for every scheduler, so that tests run
// side by side never take each other's files.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

class PrivateCupsd {
public:
    // Starts the scheduler and waits (some seconds at most) for the queue; when it cannot
    // run here, Running() is false and Reason() says why.
    PrivateCupsd();
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    bool Running() const { return pid_ > 0 && reason_.empty(); }
    const std::string& Reason() const { return reason_; }

    // The PDF files of the jobs that reached the queue since the last call, once every job
    // has ended (waiting some tens of seconds at most); a job that ended without a file is a
    // failure the test reports from Problems().
    std::vector<std::string> NewPdfs();
    std::string Problems() const { return problems_; }
    // Makes the queue refuse every new job, as an administrator's cupsreject does, with the
    // reason given; false (with Problems() saying why) when the scheduler would not.
    bool RejectJobs(const std::string& reason);
    // The end of the scheduler's error log, for failure messages.
    std::string LogTail() const;

private:
    void Fail(const std::string& why);
    bool WaitForQueue();
    void Stop();

    std::string dir_, socket_;
    pid_t pid_ = -1;
    std::string reason_, problems_;
    std::string keptServer_;
    bool hadServer_ = false;
    std::set<int> seenJobs_;
    std::vector<std::string> made_; // files of cups-pdf to remove at the end
    std::string out_;               // where cups-pdf writes
    bool outMade_ = false;          // the folder was not there before the test
};
