#pragma once

// A window of the host's own on the X display, which an editor opens inside.
class ParentWindow
{
public:
    ParentWindow();
    ~ParentWindow();

    ParentWindow (const ParentWindow&) = delete;
    ParentWindow& operator= (const ParentWindow&) = delete;

    bool isOpen() const { return window != 0; }
    // The window as LV2 passes it to an editor.
    void* widget() const { return reinterpret_cast<void*> (window); }

private:
    struct _XDisplay* display = nullptr;
    unsigned long window = 0;
};
