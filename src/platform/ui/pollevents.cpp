// Taking one key or button press out of the X display's queue. The toolkit's X11 backend
// selects the input extension's device events on its windows, so presses arrive as generic
// events of that extension; plain core presses are taken too.
#include "platform/ui/pollevents.h"

#include <wx/utils.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace {

struct KeyNumber {
    KeySym sym;
    uint8_t code;
};
// The keys a user presses to stop something, in the program's key numbering.
const KeyNumber kKeyNumbers[] = {
    {XK_Escape, kEscapeKeyCode},
    {XK_Return, 0x24},
    {XK_KP_Enter, 0x4C},
    {XK_Tab, 0x30},
    {XK_space, 0x31},
    {XK_BackSpace, 0x33},
    {XK_Delete, 0x75},
};

int buttonKeepers = 0; // windows that want their clicks during a busy operation

Display* toolkitdisplay()
{
    const wxDisplayInfo info = wxGetDisplayInfo();
    return info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
}

// The input extension's major opcode on this display; -1 without the extension.
int inputopcode(Display* display)
{
    static Display* asked = nullptr;
    static int opcode = -1;
    if (asked != display) {
        int event = 0, error = 0;
        if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error))
            opcode = -1;
        asked = display;
    }
    return opcode;
}

Bool ispress(Display*, XEvent* event, XPointer opcode)
{
    const bool buttons = buttonKeepers == 0;
    if (event->type == KeyPress || (buttons && event->type == ButtonPress))
        return True;
    const XGenericEventCookie& cookie = event->xcookie;
    return event->type == GenericEvent &&
           cookie.extension == static_cast<int>(reinterpret_cast<intptr_t>(opcode)) &&
           (cookie.evtype == XI_KeyPress || (buttons && cookie.evtype == XI_ButtonPress));
}

void describekey(Display* display, unsigned keycode, unsigned state, uint8_t& charCode,
                 uint8_t& keyCode)
{
    const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0,
                                          (state & ShiftMask) ? 1 : 0);
    keyCode = kUnnumberedKeyCode;
    for (const KeyNumber& k : kKeyNumbers)
        if (k.sym == sym)
            keyCode = k.code;
    if (sym >= 0x20 && sym <= 0xFF)
        charCode = static_cast<uint8_t>(sym); // Latin-1 keys type their own code
    else if (sym == XK_Escape)
        charCode = 0x1B;
    else if (sym == XK_Return || sym == XK_KP_Enter)
        charCode = 0x0D;
    else if (sym == XK_Tab)
        charCode = 0x09;
    else if (sym == XK_BackSpace)
        charCode = 0x08;
    else
        charCode = 0;
}

} // namespace

void KeepButtonPresses(bool keep)
{
    buttonKeepers += keep ? 1 : (buttonKeepers > 0 ? -1 : 0);
}

bool PollMouseOrKeyDown(bool& mouse, uint8_t& charCode, uint8_t& keyCode)
{
    mouse = false;
    Display* display = toolkitdisplay();
    if (display == nullptr)
        return false;
    const XPointer opcode = reinterpret_cast<XPointer>(static_cast<intptr_t>(inputopcode(display)));
    XEvent event;
    while (XCheckIfEvent(display, &event, ispress, opcode)) {
        if (event.type == ButtonPress) {
            mouse = true;
            charCode = keyCode = 0;
            return true;
        }
        if (event.type == KeyPress) {
            describekey(display, event.xkey.keycode, event.xkey.state, charCode, keyCode);
            return true;
        }
        XGenericEventCookie& cookie = event.xcookie;
        const bool fetched = XGetEventData(display, &cookie);
        const auto* device = fetched ? static_cast<const XIDeviceEvent*>(cookie.data) : nullptr;
        bool taken = true;
        if (cookie.evtype == XI_ButtonPress) {
            mouse = true;
            charCode = keyCode = 0;
        } else if (device != nullptr && (device->flags & XIKeyRepeat)) {
            taken = false; // a held key's repeat: dropped, the next press is looked for
        } else if (device != nullptr) {
            describekey(display, device->detail, device->mods.effective, charCode, keyCode);
        } else {
            charCode = 0, keyCode = kUnnumberedKeyCode;
        }
        if (fetched)
            XFreeEventData(display, &cookie);
        if (taken)
            return true;
    }
    return false;
}
