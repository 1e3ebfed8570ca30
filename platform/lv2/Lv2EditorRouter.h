#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

// The LV2 entry points hosts get from this library, wrapped around JUCE's.
//
// A host given two installed copies of the bundle may take the plug-in from one copy and the
// editor's library from the other. Each copy carries its own JUCE, with its own message thread,
// timers and windows: an editor run by the copy that has no plug-in instance would start threads
// there that nothing stops, and which outlive that copy when the host unloads it. So an editor is
// run by the copy its plug-in instance belongs to, which that instance names through a private
// extension; and a copy keeps its JUCE initialised only while editors it runs are open, so what it
// started for them stops when the last one closes.
class Lv2EditorRouter
{
public:
    // JUCE's plug-in descriptor, also answering the private extension.
    static const LV2_Descriptor* pluginDescriptor();

    // The editor descriptor a host gets: hands each editor to its plug-in's copy.
    static const LV2UI_Descriptor* editorDescriptor();

    // The extension through which a plug-in instance gives its copy's own editor descriptor.
    static constexpr const char* ownerExtensionUri = JucePlugin_LV2URI "#editorOwner";
};
