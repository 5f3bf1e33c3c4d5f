// Window groups, menu commands and close requests of GTK, reached through the toolkit library
// the program already runs on, so that no GTK header is needed at build time.
#include "platform/ui/modalfree.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#if defined(__WXGTK__)
#include <dlfcn.h>
#endif

#if defined(__WXGTK__)
namespace {

// gulong g_signal_connect_data(gpointer, const gchar*, GCallback, gpointer, GClosureNotify,
//                              GConnectFlags);
using ConnectSignal = unsigned long (*)(void*, const char*, void*, void*, void*, int);

template <class F>
F gtkfunction(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// True while the modal dialog that opened the window (its parent) runs: then wx holds back
// the window's commands, and they are delivered here instead.
bool openerrunning(wxWindow* window)
{
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    auto* opener = top ? wxDynamicCast(top->GetParent(), wxDialog) : nullptr;
    return opener != nullptr && opener->IsModal();
}

// "activate" of a menu item, run after wx's own handler, which has done nothing while a modal
// dialog runs.
void onactivate(void*, void* data)
{
    auto* item = static_cast<wxMenuItem*>(data);
    wxMenu* menu = item->GetMenu();
    if (menu == nullptr || !item->IsEnabled() || !openerrunning(menu->GetWindow()))
        return;
    // A radio item also reports the neighbour it turned off; only the one turned on counts.
    if (item->GetKind() == wxITEM_RADIO && !item->IsChecked())
        return;
    menu->SendEvent(item->GetId(), item->IsCheckable() ? item->IsChecked() : -1);
}

// "map" of a menu: its items are enabled and checked as the window's state says before they
// show, which wx also skips while a modal dialog runs.
void onmap(void*, void* data)
{
    auto* menu = static_cast<wxMenu*>(data);
    if (openerrunning(menu->GetWindow()))
        menu->UpdateUI();
}

// "event" of the window, seen before "delete-event", where wx ignores the close box of every
// window but a dialog while a modal dialog runs.
int onevent(void*, void* event, void* data)
{
    constexpr int kGdkDelete = 0; // GDK_DELETE of GdkEventType, the first field of GdkEvent
    auto* window = static_cast<wxWindow*>(data);
    if (*static_cast<const int*>(event) != kGdkDelete || !openerrunning(window))
        return 0;
    if (window->IsEnabled())
        window->Close();
    return 1;
}

void freemenu(ConnectSignal connect, wxMenu* menu)
{
    connect(menu->m_menu, "map", reinterpret_cast<void*>(onmap), menu, nullptr, 0);
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator() || item->GetMenuItem() == nullptr)
            continue;
        if (item->IsSubMenu())
            freemenu(connect, item->GetSubMenu());
        else
            connect(item->GetMenuItem(), "activate", reinterpret_cast<void*>(onactivate), item,
                    nullptr, 0);
    }
}

} // namespace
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
    auto newgroup = gtkfunction<NewGroup>("gtk_window_group_new");
    auto addwindow = gtkfunction<AddWindow>("gtk_window_group_add_window");
    auto connect = gtkfunction<ConnectSignal>("g_signal_connect_data");
    if (newgroup == nullptr || addwindow == nullptr || connect == nullptr)
        return;
    void* group = newgroup();
    addwindow(group, top->GetHandle());
    // The window keeps a reference of its own to the group; the one gtk_window_group_new
    // returned is dropped here, so the group goes with the window.
    using Unref = void (*)(void*);
    if (auto unref = gtkfunction<Unref>("g_object_unref"))
        unref(group);

    connect(top->GetHandle(), "event", reinterpret_cast<void*>(onevent), top, nullptr, 0);
    if (auto* frame = wxDynamicCast(top, wxFrame); frame && frame->GetMenuBar())
        for (size_t i = 0; i < frame->GetMenuBar()->GetMenuCount(); ++i)
            freemenu(connect, frame->GetMenuBar()->GetMenu(i));
#else
    (void)topLevel;
#endif
}
