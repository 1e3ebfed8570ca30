#include "lv2host/ParentWindow.h"

#include <X11/Xlib.h>

namespace
{
constexpr unsigned int side = 1000;
}

ParentWindow::ParentWindow()
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;
    const auto root = DefaultRootWindow (display);
    window = XCreateSimpleWindow (display, root, 0, 0, side, side, 0, 0, 0);
    XMapWindow (display, window);
    // The pointer stays clear of the window, so that where the desktop left it plays no part: these
    // tests drive nothing by mouse.
    const auto* screen = DefaultScreenOfDisplay (display);
    XWarpPointer (display, None, root, 0, 0, 0, 0, WidthOfScreen (screen) - 1, HeightOfScreen (screen) - 1);
    XSync (display, False);
}

ParentWindow::~ParentWindow()
{
    if (display == nullptr)
        return;
    if (window != 0)
        XDestroyWindow (display, window);
    XCloseDisplay (display);
}
