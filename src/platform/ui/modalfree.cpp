// Window groups of GTK, reached through the toolkit library the program already runs on, so
// that no GTK header is needed at build time.
#include "platform/ui/modalfree.h"

#include <wx/toplevel.h>

#if defined(__WXGTK__)
#include <dlfcn.h>
#endif

void freefrommodal(wxWindow* topLevel)
{
#if defined(__WXGTK__)
    auto* top = wxDynamicCast(topLevel, wxTopLevelWindow);
    if (top == nullptr || top->GetHandle() == nullptr)
        return;
    // GtkWindowGroup* gtk_window_group_new(void);
    // void gtk_window_group_add_window(GtkWindowGroup*, GtkWindow*);
    using NewGroup = void* (*)();
    using AddWindow = void (*)(void*, void*);
    auto* newgroup = reinterpret_cast<NewGroup>(dlsym(RTLD_DEFAULT, "gtk_window_group_new"));
    auto* addwindow = reinterpret_cast<AddWindow>(
        dlsym(RTLD_DEFAULT, "gtk_window_group_add_window"));
    if (newgroup == nullptr || addwindow == nullptr)
        return;
    void* group = newgroup();
    addwindow(group, top->GetHandle());
    // The window keeps a reference of its own to the group; the one gtk_window_group_new
    // returned is dropped here, so the group goes with the window.
    using Unref = void (*)(void*);
    if (auto* unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref")))
        unref(group);
#else
    (void)topLevel;
#endif
}
