// The print-dialog expectations and the GTK file printer of the print tests. GTK is reached
// through the symbols the toolkit has already loaded, so the tests need no GTK headers.
#include "support/ui/printexpect.h"
#include "support/ui/waitfor.h"

#include <wx/gtk/print.h>

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// GTK's answer of the print dialog's Print button.
constexpr int kGtkResponseOk = -5;
// Time limit for the dialog to select its printer (a printer of a scheduler can take some
// seconds to be listed).
constexpr int kPrinterWaitMs = 15000;

// Mirrors the layout of a GLib doubly linked list node (data, next, prev), so the list that
// gtk_window_list_toplevels returns can be walked without GTK headers.
struct GListNode {
    void* data;
    GListNode* next;
    GListNode* prev;
};

// Looks the function up by name among the symbols already loaded into the process and casts it to
// the signature F that the caller states; a missing symbol fails the test and yields null.
template <class F>
F gtk(const char* name)
{
    void* f = dlsym(RTLD_DEFAULT, name);
    if (!f)
        ADD_FAILURE() << "GTK function " << name << " not found";
    return reinterpret_cast<F>(f);
}

// The GTK print dialog on the screen, or null.
void* gtkprintdialog()
{
    auto toplevels = gtk<GListNode* (*)()>("gtk_window_list_toplevels");
    auto typeName = gtk<const char* (*)(void*)>("g_type_name_from_instance");
    if (!toplevels || !typeName)
        return nullptr;
    void* found = nullptr;
    // Keeps the last toplevel whose GObject type name is GtkPrintUnixDialog, so with two such
    // dialogs the later one in the list is returned.
    for (GListNode* n = toplevels(); n; n = n->next) {
        const char* name = typeName(n->data);
        if (name && std::string(name) == "GtkPrintUnixDialog")
            found = n->data;
    }
    return found;
}

// Presses Print in the GTK dialog once it has selected the printer of its settings (the one
// named, when a name is given).
void pressprint(const std::string& printer)
{
    auto selected = gtk<void* (*)(void*)>("gtk_print_unix_dialog_get_selected_printer");
    auto nameof = gtk<const char* (*)(void*)>("gtk_printer_get_name");
    auto respond = gtk<void (*)(void*, int)>("gtk_dialog_response");
    // True only when the dialog has a selected printer and, if a name was given, that printer has
    // that name; an empty name accepts any selected printer.
    auto chosen = [&](void* dialog) {
        void* p = dialog && selected ? selected(dialog) : nullptr;
        return p != nullptr && (printer.empty() || (nameof && printer == nameof(p)));
    };
    void* dialog = nullptr;
    // The dialog is looked up anew on each poll because it may appear only after the modal run has
    // started; waitfor pumps events meanwhile, for up to kPrinterWaitMs.
    waitfor([&] {
        dialog = gtkprintdialog();
        return chosen(dialog);
    }, kPrinterWaitMs);
    // ASSERT_TRUE returns from this function when it fails, so the response goes only to a dialog
    // that exists and has chosen its printer.
    ASSERT_TRUE(dialog) << "the GTK print dialog did not come up";
    ASSERT_TRUE(chosen(dialog)) << "the GTK print dialog did not select the printer " << printer;
    // Sending the OK response is what pressing Print does, and it ends the GTK dialog's own loop.
    respond(dialog, kGtkResponseOk);
}

} // namespace

void usefileprintbackendonly()
{
    auto settings = gtk<void* (*)()>("gtk_settings_get_default");
    auto set = gtk<void (*)(void*, const char*, ...)>("g_object_set");
    // g_object_set takes property name and value pairs ended by a null; the null is cast to char*
    // so the variadic call passes a pointer, not an int.
    if (settings && set)
        set(settings(), "gtk-print-backends", "file", static_cast<char*>(nullptr));
}

std::string setprintbackends(const std::string& list)
{
    auto settings = gtk<void* (*)()>("gtk_settings_get_default");
    auto get = gtk<void (*)(void*, const char*, ...)>("g_object_get");
    auto set = gtk<void (*)(void*, const char*, ...)>("g_object_set");
    auto release = gtk<void (*)(void*)>("g_free");
    std::string previous;
    if (!settings || !get || !set)
        return previous;
    // g_object_get writes an allocated copy of the string into old, which is freed with g_free
    // after being copied into previous; a null old leaves previous empty.
    char* old = nullptr;
    get(settings(), "gtk-print-backends", &old, static_cast<char*>(nullptr));
    if (old) {
        previous = old;
        if (release)
            release(old);
    }
    set(settings(), "gtk-print-backends", list.c_str(), static_cast<char*>(nullptr));
    return previous;
}

void printtopdf(wxPrintData& data, const std::string& dir, const std::string& basename)
{
    // The printer name is set before ConvertToNative so that the native GTK settings are built for
    // the file printer; the three settings added to that native config then select PDF output, its
    // folder and its base name.
    data.SetPrinterName("Print to File");
    data.ConvertToNative();
    auto* native = static_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    auto set = gtk<void (*)(void*, const char*, const char*)>("gtk_print_settings_set");
    if (!native || !set)
        return;
    set(native->GetPrintConfig(), "output-file-format", "pdf");
    set(native->GetPrintConfig(), "output-dir", dir.c_str());
    set(native->GetPrintConfig(), "output-basename", basename.c_str());
}

int ExpectPageSetup::OnInvoked(wxPageSetupDialogBase* dlg) const
{
    if (check_)
        check_(dlg->GetPageSetupDialogData());
    if (answer_ == wxID_OK && change_)
        change_(dlg->GetPageSetupDialogData());
    return answer_;
}

int ExpectPrintDialog::OnInvoked(wxPrintDialogBase* dlg) const
{
    // Only the GTK dialog can say whether it was to be shown; other print dialog classes skip that
    // check.
    auto* gtkDialog = dynamic_cast<wxGtkPrintDialog*>(dlg);
    if (gtkDialog) {
        EXPECT_EQ(gtkDialog->GetShowDialog(), shown_) << "print dialog shown or not";
    }
    switch (action_) {
    case Cancel:
        return wxID_CANCEL;
    case PickPrinter:
        dlg->GetPrintDialogData().GetPrintData().SetPrinterName(printer_);
        return wxID_OK;
    case Print:
        // Print and Run go through drivemodal so that the toolkit's own dialog and print operation
        // take place; Print presses the button from inside the modal loop.
        return drivemodal(dlg, [this](DialogDriver&) { pressprint(printer_); });
    case Run:
        return drivemodal(dlg, [](DialogDriver&) {});
    }
    return wxID_CANCEL;
}

std::string commandoutput(const std::string& command)
{
    std::string out;
    // Reads the command's standard output in 4096-byte chunks until the end; when popen fails the
    // result is empty.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

int pdfpagecount(const std::string& pdf)
{
    // pdfinfo prints a line such as "Pages: 3"; atoi starts past the six characters of "Pages:",
    // skips the blanks and gives 3.
    const std::string info = commandoutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::vector<std::string> pdfpagetexts(const std::string& pdf)
{
    const std::string all = commandoutput("pdftotext -layout '" + pdf + "' -");
    std::vector<std::string> out;
    std::stringstream in(all);
    std::string page;
    // pdftotext ends each page with a form feed, so splitting on '\f' gives one piece per page
    // plus a trailing piece of only blanks and newlines, which is dropped.
    while (std::getline(in, page, '\f'))
        out.push_back(page);
    if (!out.empty() && out.back().find_first_not_of(" \n") == std::string::npos)
        out.pop_back();
    return out;
}

GreyImage renderpdfpage(const std::string& pdf, int dpi, const std::string& stem)
{
    // With -singlefile the output is named stem.pgm, with no page number, and holds page 1 only.
    commandoutput("pdftoppm -r " + std::to_string(dpi) + " -gray -singlefile -f 1 -l 1 '" + pdf +
                  "' '" + stem + "'");
    GreyImage image;
    std::ifstream in(stem + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    // Skips the single whitespace byte between the PGM header and the pixel bytes.
    in.get();
    EXPECT_EQ(magic, "P5") << "no page image of " << pdf;
    // Negative sizes from a failed read are clamped to 0, so the buffer stays empty.
    image.pixels.resize(static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0));
    in.read(reinterpret_cast<char*>(image.pixels.data()),
            static_cast<std::streamsize>(image.pixels.size()));
    return image;
}
