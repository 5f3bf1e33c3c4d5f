// Enter in a one-line field, as the toolkit delivers it: the field's "activate" signal, which
// GTK turns into an activation of the window's default button (the keyboard itself is shared
// by the tests that run side by side on one display). The button shows itself pressed for a
// moment before it clicks, so events are let through until the dialog ends or a second passes.
#pragma once

#include "support/ui/dialogdriver.h"
#include "support/ui/waitfor.h"

#include <wx/textctrl.h>
#include <wx/window.h>

#include <dlfcn.h>

inline void pressenter(DialogDriver& d, int fieldId)
{
    using Emit = void (*)(void*, const char*, ...);
    static const auto emit = reinterpret_cast<Emit>(dlsym(RTLD_DEFAULT, "g_signal_emit_by_name"));
    auto* field = d.Control<wxTextCtrl>(fieldId);
    ASSERT_NE(emit, nullptr);
    ASSERT_NE(field, nullptr);
    emit(field->GetHandle(), "activate");
    waitfor([&] { return d.Ended(); });
}

// The control that holds the keyboard focus inside the dialog, as the toolkit keeps it for the
// window whether or not the window is the active one (the tests that run side by side share
// one display, so the active window is whichever showed last); null when no control has it.
inline wxWindow* focusedcontrol(DialogDriver& d)
{
    using GetFocus = void* (*)(void*);
    using IsAncestor = int (*)(void*, void*);
    static const auto getfocus =
        reinterpret_cast<GetFocus>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    static const auto isancestor =
        reinterpret_cast<IsAncestor>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
    if (getfocus == nullptr || isancestor == nullptr || d.Dialog() == nullptr)
        return nullptr;
    void* focus = getfocus(d.Dialog()->GetHandle());
    if (focus == nullptr)
        return nullptr;
    wxWindow* found = nullptr;
    auto visit = [&](auto&& self, wxWindow* w) -> void {
        for (wxWindow* child : w->GetChildren()) {
            void* handle = child->GetHandle();
            if (handle == focus || (handle != nullptr && isancestor(focus, handle)))
                found = child; // the innermost control holding it wins, children come later
            self(self, child);
        }
    };
    visit(visit, d.Dialog());
    return found;
}
