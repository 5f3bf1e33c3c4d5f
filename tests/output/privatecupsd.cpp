// The test's own CUPS scheduler: its configuration written into a private folder, cupsd run in
// the foreground as a child that dies with the test process, the queue awaited through libcups,
// the jobs followed to their end and the PDF files of cups-pdf found by job id.
#include "privatecupsd.h"

#include <cups/cups.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Each of these four paths must exist, or the constructor fails and names the package to install.
const char* const kCupsd = "/usr/sbin/cupsd";
const char* const kBackend = "/usr/lib/cups/backend/cups-pdf";
const char* const kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
const char* const kGhostscript = "/usr/bin/gs";
// The queue name is used for the printers.conf entry, its PPD's file name, the IPP URI and every
// job lookup.
const char* const kQueue = "PDF";
// cups-pdf's configuration, the queue's own before the general one, and where it writes when
// neither names a folder.
const char* const kQueueConfig = "/etc/cups/cups-pdf-PDF.conf";
const char* const kConfig = "/etc/cups/cups-pdf.conf";
// ${USER} is replaced with the name of the effective user by outputfolder.
const char* const kDefaultOut = "/var/spool/cups-pdf/${USER}";

// Time limits: the scheduler's start, a job's appearance and every job's end.
constexpr auto kStartLimit = std::chrono::seconds(15);
constexpr auto kJobAppearLimit = std::chrono::seconds(10);
constexpr auto kJobEndLimit = std::chrono::seconds(60);
// How long Stop waits after SIGTERM before it sends SIGKILL.
constexpr auto kStopLimit = std::chrono::seconds(5);
// Interval for every polling loop: the queue's start, the jobs' appearance and end, and the
// scheduler's stop.
constexpr auto kPoll = std::chrono::milliseconds(100);
// Job ids start at a random number between these, one run's apart from another's.
constexpr int kLowestFirstJob = 100000;
constexpr int kHighestFirstJob = 1000000000;

// False when the file could not be opened or written.
bool write(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty string, so LogTail works before any log exists.
std::string read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value of a "Key value" line of a cups-pdf configuration, "" when there is none.
std::string configvalue(const std::string& path, const std::string& key)
{
    // The first word must equal the key exactly, so commented-out lines such as "#Out ..." never
    // match; the first matching line wins, and trailing spaces, tabs and a carriage return are
    // cut, e.g. "Out ${HOME}/PDF \r" gives "${HOME}/PDF".
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first != key)
            continue;
        std::string rest;
        std::getline(words >> std::ws, rest);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.pop_back();
        return rest;
    }
    return "";
}

void replaceall(std::string& text, const std::string& what, const std::string& with)
{
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not expanded again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The folder cups-pdf writes the jobs of this user to.
std::string outputfolder()
{
    // The queue's own file is read first, then the general one, then cups-pdf's default.
    std::string out = configvalue(kQueueConfig, "Out");
    if (out.empty())
        out = configvalue(kConfig, "Out");
    if (out.empty())
        out = kDefaultOut;
    const passwd* user = getpwuid(geteuid());
    // Without a password entry, both placeholders become empty.
    replaceall(out, "${HOME}", user != nullptr ? user->pw_dir : "");
    replaceall(out, "${USER}", user != nullptr ? user->pw_name : "");
    return out;
}

// The state of a job in words.
const char* statename(ipp_jstate_t state)
{
    switch (state) {
    case IPP_JSTATE_PENDING: return "pending";
    case IPP_JSTATE_HELD: return "held";
    case IPP_JSTATE_PROCESSING: return "processing";
    case IPP_JSTATE_STOPPED: return "stopped";
    case IPP_JSTATE_CANCELED: return "cancelled";
    case IPP_JSTATE_ABORTED: return "aborted";
    case IPP_JSTATE_COMPLETED: return "completed";
    }
    return "unknown";
}

} // namespace

PrivateCupsd::PrivateCupsd()
{
    // Each failed step records its reason with Fail and returns, leaving the scheduler unstarted.
    if (geteuid() != 0) {
        Fail("the cups-pdf back end runs only under a scheduler started as root");
        return;
    }
    const struct {
        const char* path;
        const char* package;
    } needed[] = {{kCupsd, "cups"},
                  {kBackend, "printer-driver-cups-pdf"},
                  {kPpd, "printer-driver-cups-pdf"},
                  {kGhostscript, "ghostscript"}};
    for (const auto& n : needed)
        if (access(n.path, F_OK) != 0) {
            Fail(std::string(n.path) + " is missing (Debian package " + n.package + ")");
            return;
        }

    out_ = outputfolder();
    // Set only when the output folder did not exist yet, so the destructor removes only a folder
    // cups-pdf made for this run.
    outMade_ = access(out_.c_str(), F_OK) != 0;

    // mkdtemp replaces the six X characters and creates the folder with mode 0700, hence the chmod
    // below.
    char name[] = "/tmp/kelnaro-cupsd-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        Fail(std::string("no private folder: ") + std::strerror(errno));
        return;
    }
    dir_ = name;
    // The filters run as the scheduler's user lp and read the spool through this folder.
    chmod(dir_.c_str(), 0755);
    for (const char* sub : {"root", "root/ppd", "spool", "spool/tmp", "cache", "state", "log"})
        fs::create_directories(dir_ + "/" + sub);
    socket_ = dir_ + "/cups.sock";

    // NewPdfs finds a file only by its "-job_<id>.pdf" suffix in an output folder shared with
    // other runs, so a random first id keeps earlier runs' files from matching.
    std::mt19937 random{std::random_device{}()};
    const int firstJob =
        std::uniform_int_distribution<int>(kLowestFirstJob, kHighestFirstJob)(random);
    // The queue turns PDF jobs into PostScript with poppler's pdftops: Ghostscript, the
    // filters' first choice, makes each page of a cairo PDF one 300-dpi image, and the text
    // of the pages could no longer be read back from the file cups-pdf writes.
    const bool written =
        write(dir_ + "/root/cupsd.conf",
              "Listen " + socket_ + "\n"
              "Browsing No\nWebInterface No\nDefaultAuthType None\nLogLevel debug\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n") &&
        write(dir_ + "/root/cups-files.conf",
              "ServerRoot " + dir_ + "/root\nRequestRoot " + dir_ + "/spool\nTempDir " + dir_ +
                  "/spool/tmp\nCacheDir " + dir_ + "/cache\nStateDir " + dir_ +
                  "/state\nErrorLog " + dir_ + "/log/error_log\nAccessLog " + dir_ +
                  "/log/access_log\nPageLog " + dir_ + "/log/page_log\nPrintcap " + dir_ +
                  "/printcap\nUser lp\nGroup lp\nSandboxing Relaxed\n") &&
        write(dir_ + "/root/printers.conf",
              std::string("<DefaultPrinter ") + kQueue +
                  ">\nInfo PDF files of the test\nDeviceURI cups-pdf:/\nState Idle\n"
                  "Option pdftops-renderer pdftops\n"
                  "Accepting Yes\nShared No\n</DefaultPrinter>\n") &&
        write(dir_ + "/cache/job.cache", "NextJobId " + std::to_string(firstJob) + "\n");
    std::error_code copied;
    fs::copy_file(kPpd, dir_ + "/root/ppd/" + kQueue + ".ppd", copied);
    if (!written || copied) {
        Fail("the private configuration could not be written in " + dir_);
        return;
    }
    // The configuration files must not be writable by others, or cupsd refuses them.
    for (const auto& entry : fs::recursive_directory_iterator(dir_ + "/root"))
        chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);

    const std::string conf = dir_ + "/root/cupsd.conf", files = dir_ + "/root/cups-files.conf";
    const std::string output = dir_ + "/log/cupsd.out";
    // Taken before the fork so the child can tell whether its parent already ended.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The scheduler goes with the test process, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would come, so the child ends at
        // once.
        if (getppid() != parent)
            _exit(1);
        // The scheduler's own output goes to cupsd.out, which LogTail reads next to error_log.
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // -f keeps cupsd in the foreground, so pid_ is the scheduler itself and waitpid and kill
        // reach it; -c and -s name the two private files.
        execl(kCupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails; WaitForQueue then sees the child end and records the log.
        _exit(127);
    }
    if (pid_ < 0) {
        Fail(std::string("cupsd could not be started: ") + std::strerror(errno));
        return;
    }

    // The earlier value is kept for the destructor to put back.
    if (const char* kept = std::getenv("CUPS_SERVER")) {
        hadServer_ = true;
        keptServer_ = kept;
    }
    // The variable reaches child processes, and cupsSetServer points this process's libcups calls
    // at the private socket.
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(socket_.c_str());
    // Its result is not needed here: a failure is recorded through Fail.
    WaitForQueue();
}

PrivateCupsd::~PrivateCupsd()
{
    // The scheduler is stopped before the environment is restored, so nothing reaches a server it
    // has left.
    Stop();
    if (hadServer_)
        setenv("CUPS_SERVER", keptServer_.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
    // Only the PDF files handed out by NewPdfs are removed.
    for (const std::string& f : made_)
        std::remove(f.c_str());
    // cups-pdf made its folder for the test: an empty one goes again.
    if (outMade_)
        rmdir(out_.c_str());
    // Setting KELNARO_KEEP_TEST_FILES keeps the configuration, spool and logs for inspection.
    if (!dir_.empty() && std::getenv("KELNARO_KEEP_TEST_FILES") == nullptr) {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
}

void PrivateCupsd::Fail(const std::string& why)
{
    // Only the first reason is kept, since later failures usually follow from it.
    if (reason_.empty())
        reason_ = why;
}

std::string PrivateCupsd::LogTail() const
{
    // The scheduler's error log comes first, then its captured output; only the last 3000
    // characters are returned, after "...".
    std::string log = read(dir_ + "/log/error_log") + read(dir_ + "/log/cupsd.out");
    constexpr size_t kTail = 3000;
    return log.size() > kTail ? "..." + log.substr(log.size() - kTail) : log;
}

bool PrivateCupsd::WaitForQueue()
{
    const auto end = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // A child that has already ended is reaped, and pid_ is set to -1 so Stop does not signal
        // a pid that may be reused.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            Fail("cupsd ended as it started: " + LogTail());
            return false;
        }
        // The socket file appears before the queue can answer, so the named destination is asked
        // for only once it exists.
        if (access(socket_.c_str(), F_OK) == 0) {
            if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, kQueue, nullptr)) {
                cupsFreeDests(1, dest);
                return true;
            }
        }
        std::this_thread::sleep_for(kPoll);
    }
    Fail("the queue PDF did not come up: " + LogTail());
    return false;
}

void PrivateCupsd::Stop()
{
    // Nothing to do when the start failed or the scheduler was already stopped, so repeated calls
    // are harmless.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + kStopLimit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid_, SIGKILL);
            // After SIGKILL, the blocking wait reaps the child so no zombie is left.
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(kPoll);
    }
    pid_ = -1;
}

bool PrivateCupsd::RejectJobs(const std::string& reason)
{
    // CUPS-Reject-Jobs is an administrative operation, hence the "/admin/" resource; the text
    // becomes the queue's state message.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_REJECT_JOBS);
    const std::string uri = std::string("ipp://localhost/printers/") + kQueue;
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-state-message", nullptr,
                 reason.c_str());
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    // Successful IPP statuses run up to IPP_STATUS_OK_EVENTS_COMPLETE, so anything above it is an
    // error.
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        problems_ += std::string("the queue would not refuse jobs: ") + cupsLastErrorString() + "; ";
        return false;
    }
    return true;
}

std::vector<std::string> PrivateCupsd::NewPdfs()
{
    std::vector<std::string> pdfs;
    // Without a running scheduler there are no jobs to look for.
    if (pid_ <= 0)
        return pdfs;
    struct Job {
        int id;
        ipp_jstate_t state;
    };
    // Lists every job of the queue, ended ones included, less those already reported by an earlier
    // call.
    auto newjobs = [this] {
        std::vector<Job> out;
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < n; ++i)
            if (seenJobs_.count(jobs[i].id) == 0)
                out.push_back({jobs[i].id, jobs[i].state});
        cupsFreeJobs(n, jobs);
        return out;
    };
    const auto start = std::chrono::steady_clock::now();
    std::vector<Job> jobs = newjobs();
    // Waits up to 10 s for the first job not yet seen.
    while (jobs.empty() && std::chrono::steady_clock::now() - start < kJobAppearLimit) {
        std::this_thread::sleep_for(kPoll);
        jobs = newjobs();
    }
    // States below stopped are pending, held and processing.
    auto running = [](const std::vector<Job>& list) {
        for (const Job& j : list)
            if (j.state < IPP_JSTATE_STOPPED)
                return true;
        return false;
    };
    // The 60 s limit counts from the same start, so it includes the wait for the first job; a job
    // still running after it is reported with its state below.
    while (running(jobs) && std::chrono::steady_clock::now() - start < kJobEndLimit) {
        std::this_thread::sleep_for(kPoll);
        jobs = newjobs();
    }
    const std::string& out = out_;
    for (const Job& j : jobs) {
        // Each job listed is marked seen, failed ones included, so a later call reports no job
        // twice.
        seenJobs_.insert(j.id);
        if (j.state != IPP_JSTATE_COMPLETED) {
            problems_ += "job " + std::to_string(j.id) + " " + statename(j.state) + "; ";
            continue;
        }
        const std::string suffix = "-job_" + std::to_string(j.id) + ".pdf";
        std::string found;
        std::error_code error;
        // The error code turns a missing output folder into no entries; if several names end in
        // the suffix, the last one found is taken.
        for (const auto& entry : fs::directory_iterator(out, error)) {
            const std::string file = entry.path().filename().string();
            if (file.size() >= suffix.size() &&
                file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
                found = entry.path().string();
        }
        if (found.empty()) {
            problems_ += "job " + std::to_string(j.id) + " left no file in " + out + "; ";
            continue;
        }
        // Kept for the destructor, which deletes the file.
        made_.push_back(found);
        pdfs.push_back(found);
    }
    return pdfs;
}
