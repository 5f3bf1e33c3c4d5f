// A print system for tests: printers, resolutions and formats from a script; it keeps the
// files it was asked to print (copied, since their writers may remove them) and installs
// itself for its lifetime.
#pragma once

#include "platform/printsystem.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

class ScriptedPrintSystem : public PrintSystem {
public:
    struct Job {
        std::string printer, path, mimeType, title, contents;
    };

    ScriptedPrintSystem() : previous_(InstallPrintSystem(this)) {}
    ~ScriptedPrintSystem() override { InstallPrintSystem(previous_); }
    ScriptedPrintSystem(const ScriptedPrintSystem&) = delete;
    ScriptedPrintSystem& operator=(const ScriptedPrintSystem&) = delete;

    // Printer names ("" stands for the default printer) and what each offers; the print
    // dialog lists the named ones, defaultPrinter marked as the default.
    std::vector<std::string> printers;
    std::string defaultPrinter;
    std::vector<PrintResolution> resolutions;
    std::vector<std::string> formats{"application/postscript", "application/pdf"};
    int resolutionStatus = kPrintDone;
    int printStatus = kPrintDone;
    std::string failureReason = "scripted failure";
    std::vector<Job> jobs;
    int resolutionQueries = 0;

    int Destinations(std::vector<PrintDestination>& out, std::string&) override
    {
        out.clear();
        for (const std::string& p : printers)
            if (!p.empty())
                out.push_back({p, p + " in the test", p == defaultPrinter});
        return kPrintDone;
    }
    int Resolutions(const std::string&, std::vector<PrintResolution>& out,
                    std::string& reason) override
    {
        ++resolutionQueries;
        out = resolutions;
        if (resolutionStatus != kPrintDone)
            reason = failureReason;
        return resolutionStatus;
    }
    bool IsPrinter(const std::string& printer) override
    {
        for (const std::string& p : printers)
            if (p == printer)
                return true;
        return false;
    }
    int DocumentFormats(const std::string&, std::vector<std::string>& out,
                        std::string&) override
    {
        out = formats;
        return kPrintDone;
    }
    int PrintFile(const std::string& printer, const std::string& path,
                  const std::string& mimeType, const std::string& title,
                  std::string& reason) override
    {
        std::ifstream in(path, std::ios::binary);
        std::string contents((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
        jobs.push_back({printer, path, mimeType, title, contents});
        if (printStatus != kPrintDone)
            reason = failureReason;
        return printStatus;
    }

private:
    PrintSystem* previous_;
};
