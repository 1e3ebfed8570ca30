#pragma once

#include "lv2host/HostLog.h"
#include "lv2host/Lv2Instance.h"

#include <lv2/data-access/data-access.h>
#include <lv2/ui/ui.h>

#include <array>

// An editor opened for a plug-in instance through some copy's editor descriptor, as a host opens
// one: inside the host's window, with access to the instance and, when the host offers it, to the
// instance's extensions, and its log when it gives one.
class Lv2Editor
{
public:
    Lv2Editor (const LV2UI_Descriptor& descriptor, const Lv2Instance& instance, bool withDataAccess,
               void* parentWindow, UridMap& uris, const HostLog* log = nullptr);
    ~Lv2Editor();

    Lv2Editor (const Lv2Editor&) = delete;
    Lv2Editor& operator= (const Lv2Editor&) = delete;

    bool isOpen() const { return editor != nullptr; }

    // Where the editor object's code lives: the address its first word points to (its class's
    // table of virtual functions), in the library that made it.
    const void* code() const;

    // Lets the editor handle its events for a while, as a host's UI thread does between redraws.
    void idleFor (int milliseconds);

private:
    const LV2UI_Descriptor& ui;
    LV2_Extension_Data_Feature dataAccess {};
    std::array<LV2_Feature, 4> featureList {};
    std::array<const LV2_Feature*, 6> features {};
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle editor = nullptr;
};
