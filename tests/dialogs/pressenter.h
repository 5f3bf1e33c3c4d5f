// Enter in a one-line field, as the toolkit delivers it: the field's "activate" signal, which
// GTK turns into an activation of the window's default button (the keyboard itself is shared
// by the tests that run side by side on one display). The button shows itself pressed for a
// moment before it clicks, so events are let through until the dialog ends or a second passes.
#pragma once

#include "support/ui/dialogdriver.h"

#include <wx/textctrl.h>

#include <dlfcn.h>

inline void pressenter(DialogDriver& d, int fieldId)
{
    using Emit = void (*)(void*, const char*, ...);
    static const auto emit = reinterpret_cast<Emit>(dlsym(RTLD_DEFAULT, "g_signal_emit_by_name"));
    auto* field = d.Control<wxTextCtrl>(fieldId);
    ASSERT_NE(emit, nullptr);
    ASSERT_NE(field, nullptr);
    emit(field->GetHandle(), "activate");
    for (int i = 0; i < 50 && !d.Ended(); ++i)
        pumpevents(20);
}
