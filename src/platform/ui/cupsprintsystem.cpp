// The CUPS print system: destinations and their supported values through cupsCopyDestInfo,
// jobs through cupsPrintFile2. Without a CUPS server no destination exists and every table
// is empty.
#include "platform/ui/cupsprintsystem.h"

#include <cups/cups.h>

#include <memory>

namespace {

// Centimetres in an inch, for resolutions given per centimetre.
constexpr double kCmPerInch = 2.54;

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

struct InfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoDeleter>;

// The destination of that name, or the default one for an empty name; null when none.
DestPtr finddest(const std::string& printer)
{
    return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.empty() ? nullptr : printer.c_str(),
                                    nullptr));
}

// The supported values of one attribute of the destination; null when there are none.
ipp_attribute_t* supported(cups_dest_t* dest, InfoPtr& info, const char* name)
{
    info.reset(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest));
    if (!info)
        return nullptr;
    return cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info.get(), name);
}

class CupsPrintSystem : public PrintSystem {
public:
    int Destinations(std::vector<PrintDestination>& out, std::string& reason) override
    {
        out.clear();
        cups_dest_t* dests = nullptr;
        const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        for (int i = 0; i < n; ++i) {
            PrintDestination d;
            d.name = dests[i].name;
            if (dests[i].instance != nullptr)
                d.name += std::string("/") + dests[i].instance;
            if (const char* info =
                    cupsGetOption("printer-info", dests[i].num_options, dests[i].options))
                d.info = info;
            d.isDefault = dests[i].is_default != 0;
            out.push_back(d);
        }
        cupsFreeDests(n, dests);
        // Without a server (or with one that cannot be asked) there is no printer; the
        // reason goes with the empty list.
        if (n == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            reason = cupsLastErrorString();
        return kPrintDone;
    }

    int Resolutions(const std::string& printer, std::vector<PrintResolution>& out,
                    std::string& reason) override
    {
        out.clear();
        DestPtr dest = finddest(printer);
        if (!dest)
            return kPrintDone;
        InfoPtr info;
        ipp_attribute_t* attr = supported(dest.get(), info, "printer-resolution");
        const int n = attr ? ippGetCount(attr) : 0;
        for (int i = 0; i < n; ++i) {
            int y = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            const int x = ippGetResolution(attr, i, &y, &units);
            const double f = units == IPP_RES_PER_CM ? kCmPerInch : 1.0;
            out.push_back({x * f, y * f});
        }
        return kPrintDone;
    }

    bool IsPrinter(const std::string& printer) override
    {
        return finddest(printer) != nullptr;
    }

    int DocumentFormats(const std::string& printer, std::vector<std::string>& out,
                        std::string& reason) override
    {
        out.clear();
        DestPtr dest = finddest(printer);
        if (!dest) {
            reason = cupsLastErrorString();
            return kPrintFailed;
        }
        InfoPtr info;
        ipp_attribute_t* attr = supported(dest.get(), info, "document-format");
        const int n = attr ? ippGetCount(attr) : 0;
        for (int i = 0; i < n; ++i) {
            if (const char* format = ippGetString(attr, i, nullptr))
                out.emplace_back(format);
        }
        return kPrintDone;
    }

    int PrintFile(const std::string& printer, const std::string& path,
                  const std::string& mimeType, const std::string& title,
                  std::string& reason) override
    {
        DestPtr dest = finddest(printer);
        if (!dest) {
            reason = "no printer named \"" + printer + "\"";
            return kPrintFailed;
        }
        cups_option_t* options = nullptr;
        int count = cupsAddOption("document-format", mimeType.c_str(), 0, &options);
        const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, path.c_str(),
                                       title.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (job == 0) {
            reason = cupsLastErrorString();
            return kPrintFailed;
        }
        return kPrintDone;
    }
};

} // namespace

PrintSystem& printsystem()
{
    static CupsPrintSystem cups;
    if (PrintSystem* installed = InstalledPrintSystem())
        return *installed;
    return cups;
}
