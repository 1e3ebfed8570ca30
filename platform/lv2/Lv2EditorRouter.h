#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

// The LV2 entry points hosts get from this library, wrapped around JUCE's.
//
// A host given two installed copies of the bundle may take the plug-in from one copy and the
// editor's library from the other. Each copy carries its own JUCE, with its own message thread,
// timers and windows: an editor run by a copy other than its plug-in instance's would drive that
// instance from a JUCE that is not its own, and start threads that outlive the copy when the host
// unloads it. So an editor runs only in the copy its plug-in instance belongs to: handed there
// through a private extension the instance answers, or refused when the host gives no way to reach
// that copy, with a line in the host's log saying why. A copy keeps its JUCE initialised only while
// its instances live, so what it started for them and their editors stops when the last one goes.
//
// LV2 lets a host make and free instances on any thread while JUCE's message thread runs their
// timers: each is made and freed with the message thread held, waiting a bounded time for one that
// does not answer.
class Lv2EditorRouter
{
public:
    // JUCE's plug-in descriptor, with instances made and freed in order with the message thread
    // and the private extension answered.
    static const LV2_Descriptor* pluginDescriptor();

    // The editor descriptor a host gets: hands each editor to its plug-in's copy.
    static const LV2UI_Descriptor* editorDescriptor();

    // The extension through which a plug-in instance gives its copy's own editor descriptor.
    static constexpr const char* ownerExtensionUri = JucePlugin_LV2URI "#editorOwner";
};
