#include "platform/lv2/Lv2EditorRouter.h"

#include "platform/MessageThreadLock.h"
#include "platform/lv2/Lv2Logger.h"

// JUCE's message thread for plug-ins, shared with JUCE's LV2 client, needs JUCE's X11 declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include <lv2/data-access/data-access.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

// JUCE's own entry points, renamed where JUCE's LV2 client is compiled.
extern "C" const LV2_Descriptor* zorbelJuceLv2Descriptor (uint32_t index);
extern "C" const LV2UI_Descriptor* zorbelJuceLv2uiDescriptor (uint32_t index);

namespace
{
const LV2_Descriptor& jucePlugin()
{
    return *zorbelJuceLv2Descriptor (0);
}

const LV2UI_Descriptor& juceEditor()
{
    return *zorbelJuceLv2uiDescriptor (0);
}

bool isUri (const char* uri, const char* expected)
{
    return uri != nullptr && std::strcmp (uri, expected) == 0;
}

const void* featureData (const LV2_Feature* const* features, const char* uri)
{
    for (auto* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        if (isUri ((*feature)->URI, uri))
            return (*feature)->data;
    return nullptr;
}

// How long making or freeing an instance waits for JUCE's message thread before it goes on without.
constexpr auto messageThreadPatience = std::chrono::milliseconds (ZORBEL_MESSAGE_THREAD_PATIENCE_MS);

// Taken for every change of JUCE's initialisation count in this copy, a plain int in JUCE: by
// this copy's instances, made and freed, and by the hold on JUCE around that. It is taken after
// the message thread is held, and nothing that waits while holding it needs the message thread:
// the thread it may stop is one no other hold is using.
std::mutex& lifetimeMutex()
{
    static std::mutex instance;
    return instance;
}

Lv2Logger loggerFor (const LV2_Feature* const* features)
{
    return { static_cast<const LV2_Log_Log*> (featureData (features, LV2_LOG__log)),
             static_cast<const LV2_URID_Map*> (featureData (features, LV2_URID__map)) };
}

// This copy's JUCE initialised, with its message thread running, for as long as it lives. Held
// around the making and freeing of an instance: the first instance finds a message thread to hold,
// and the last one's stops only after the hold is let go, since stopping it waits for the thread.
// The two change together under the copy's lock: a stopped message thread leaves JUCE's message
// manager refusing messages until JUCE's initialisation ends, so an instance made in between would
// find no message thread ever to answer it.
class RunningJuce
{
public:
    RunningJuce()
    {
        const std::lock_guard<std::mutex> lock (lifetimeMutex());
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
       #if JUCE_LINUX || JUCE_BSD
        messageThread = std::make_unique<juce::SharedResourcePointer<juce::MessageThread>>();
       #endif
    }

    ~RunningJuce()
    {
        const std::lock_guard<std::mutex> lock (lifetimeMutex());
       #if JUCE_LINUX || JUCE_BSD
        messageThread.reset();
       #endif
        initialiser.reset();
    }

    RunningJuce (const RunningJuce&) = delete;
    RunningJuce& operator= (const RunningJuce&) = delete;

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
   #if JUCE_LINUX || JUCE_BSD
    std::unique_ptr<juce::SharedResourcePointer<juce::MessageThread>> messageThread;
   #endif
};

// The plug-in instances this copy made, each with the host's log it was given. JUCE's LV2 client
// makes and frees them on the host's thread while the message thread runs the processor's timers;
// here the message thread is held meanwhile, as JUCE's VST3 client holds its message-manager lock.
class OwnInstances
{
public:
    static LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath,
                                   const LV2_Feature* const* features)
    {
        auto log = loggerFor (features);
        LV2_Handle handle = nullptr;
        inOrderWithMessageThread (log, "made", [&]
        {
            handle = jucePlugin().instantiate (&jucePlugin(), sampleRate, bundlePath, features);
        });
        if (handle != nullptr)
        {
            const std::lock_guard<std::mutex> lock (mutex());
            logs().emplace (handle, log);
        }
        return handle;
    }

    static void cleanup (LV2_Handle handle)
    {
        auto log = forget (handle);
        inOrderWithMessageThread (log, "freed", [handle] { jucePlugin().cleanup (handle); });
    }

    static bool contains (const void* handle)
    {
        const std::lock_guard<std::mutex> lock (mutex());
        return handle != nullptr && logs().count (handle) != 0;
    }

private:
    static Lv2Logger forget (LV2_Handle handle)
    {
        const std::lock_guard<std::mutex> lock (mutex());
        const auto found = logs().find (handle);
        if (found == logs().end())
            return { nullptr, nullptr };
        auto log = found->second;
        logs().erase (found);
        return log;
    }

    // Makes or frees an instance (`what`) with this copy's JUCE running and its message thread held,
    // or, when that thread does not answer in time, without it and saying so in the host's log.
    template <typename Change>
    static void inOrderWithMessageThread (Lv2Logger& log, const char* what, Change&& change)
    {
        const RunningJuce running;
        const MessageThreadLock inOrder (messageThreadPatience);
        if (! inOrder.isLocked())
            log.warning ("JUCE's message thread did not answer (waited up to %.1f s); the instance is %s without waiting for it",
                         std::chrono::duration<double> (messageThreadPatience).count(), what);
        const std::lock_guard<std::mutex> lifetime (lifetimeMutex());
        change();
    }

    static std::mutex& mutex()
    {
        static std::mutex instance;
        return instance;
    }

    static std::map<const void*, Lv2Logger>& logs()
    {
        static std::map<const void*, Lv2Logger> instance;
        return instance;
    }
};

// Editors this copy runs, each for one of this copy's instances, which keeps its JUCE initialised.
class OwnEditors
{
public:
    static LV2UI_Handle open (const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath,
                              LV2UI_Write_Function write, LV2UI_Controller controller,
                              LV2UI_Widget* widget, const LV2_Feature* const* features)
    {
        const auto* instance = featureData (features, LV2_INSTANCE_ACCESS_URI);
        if (instance == nullptr)
        {
            loggerFor (features).warning ("no editor: the host gives it no access to its plug-in instance (instance-access)");
            return nullptr;
        }
        if (! OwnInstances::contains (instance))
        {
            loggerFor (features).warning ("no editor: its plug-in instance was made by another copy of this library, "
                                          "and the host offers no data-access to reach that copy");
            return nullptr;
        }
        return juceEditor().instantiate (&juceEditor(), pluginUri, bundlePath, write, controller, widget, features);
    }

    static void close (LV2UI_Handle handle)
    {
        juceEditor().cleanup (handle);
    }

    static void portEvent (LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
    {
        if (juceEditor().port_event != nullptr)
            juceEditor().port_event (handle, port, size, format, buffer);
    }

    static const void* extensionData (const char* uri)
    {
        return uri != nullptr && juceEditor().extension_data != nullptr ? juceEditor().extension_data (uri) : nullptr;
    }

    static const LV2UI_Descriptor* descriptor()
    {
        static const LV2UI_Descriptor own { juceEditor().URI, open, close, portEvent, extensionData };
        return &own;
    }
};

// Editors as the host sees them, each passed on to the copy of its plug-in instance: the one the
// instance names when the host gives access to its extensions, this one otherwise, which refuses
// an instance it did not make.
class RoutedEditors
{
public:
    static LV2UI_Handle open (const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath,
                              LV2UI_Write_Function write, LV2UI_Controller controller,
                              LV2UI_Widget* widget, const LV2_Feature* const* features)
    {
        const auto* owner = ownerFor (features);
        auto* handle = owner->instantiate (owner, pluginUri, bundlePath, write, controller, widget, features);
        if (handle != nullptr)
        {
            const std::lock_guard<std::mutex> lock (mutex());
            owners()[handle] = owner;
        }
        return handle;
    }

    static void close (LV2UI_Handle handle)
    {
        const LV2UI_Descriptor* owner = nullptr;
        {
            const std::lock_guard<std::mutex> lock (mutex());
            const auto found = owners().find (handle);
            if (found == owners().end())
                return;
            owner = found->second;
            owners().erase (found);
        }
        owner->cleanup (handle);
    }

    static void portEvent (LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
    {
        if (const auto* owner = ownerOf (handle); owner != nullptr && owner->port_event != nullptr)
            owner->port_event (handle, port, size, format, buffer);
    }

    static const void* extensionData (const char* uri)
    {
        if (isUri (uri, LV2_UI__idleInterface))
            return &idle;
        if (isUri (uri, LV2_UI__resize))
            return &resize;
        if (isUri (uri, LV2_OPTIONS__interface))
            return &options;
        return OwnEditors::extensionData (uri);
    }

    static const LV2UI_Descriptor* descriptor()
    {
        static const LV2UI_Descriptor routed { juceEditor().URI, open, close, portEvent, extensionData };
        return &routed;
    }

private:
    static const LV2UI_Descriptor* ownerFor (const LV2_Feature* const* features)
    {
        const auto* access = static_cast<const LV2_Extension_Data_Feature*> (featureData (features, LV2_DATA_ACCESS_URI));
        if (access != nullptr && access->data_access != nullptr)
            if (const auto* owner = static_cast<const LV2UI_Descriptor*> (access->data_access (Lv2EditorRouter::ownerExtensionUri)))
                return owner;
        return OwnEditors::descriptor();
    }

    static const LV2UI_Descriptor* ownerOf (LV2UI_Handle handle)
    {
        const std::lock_guard<std::mutex> lock (mutex());
        const auto found = owners().find (handle);
        return found != owners().end() ? found->second : nullptr;
    }

    // The owner's own interface of this kind, or null.
    template <typename Interface>
    static const Interface* ownersInterface (LV2UI_Handle handle, const char* uri)
    {
        const auto* owner = ownerOf (handle);
        if (owner == nullptr || owner->extension_data == nullptr)
            return nullptr;
        return static_cast<const Interface*> (owner->extension_data (uri));
    }

    static constexpr int failed = 1;

    static inline const LV2UI_Idle_Interface idle { [] (LV2UI_Handle handle)
    {
        const auto* own = ownersInterface<LV2UI_Idle_Interface> (handle, LV2_UI__idleInterface);
        return own != nullptr && own->idle != nullptr ? own->idle (handle) : failed;
    } };

    static inline const LV2UI_Resize resize { nullptr, [] (LV2UI_Feature_Handle handle, int width, int height)
    {
        const auto* own = ownersInterface<LV2UI_Resize> (handle, LV2_UI__resize);
        return own != nullptr && own->ui_resize != nullptr ? own->ui_resize (handle, width, height) : failed;
    } };

    static inline const LV2_Options_Interface options {
        [] (LV2_Handle handle, LV2_Options_Option* requested) -> uint32_t
        {
            const auto* own = ownersInterface<LV2_Options_Interface> (handle, LV2_OPTIONS__interface);
            return own != nullptr && own->get != nullptr ? own->get (handle, requested) : (uint32_t) LV2_OPTIONS_ERR_UNKNOWN;
        },
        [] (LV2_Handle handle, const LV2_Options_Option* given) -> uint32_t
        {
            const auto* own = ownersInterface<LV2_Options_Interface> (handle, LV2_OPTIONS__interface);
            return own != nullptr && own->set != nullptr ? own->set (handle, given) : (uint32_t) LV2_OPTIONS_ERR_UNKNOWN;
        } };

    static std::mutex& mutex()
    {
        static std::mutex instance;
        return instance;
    }

    static std::map<LV2UI_Handle, const LV2UI_Descriptor*>& owners()
    {
        static std::map<LV2UI_Handle, const LV2UI_Descriptor*> instance;
        return instance;
    }
};

const void* pluginExtensionData (const char* uri)
{
    if (uri == nullptr)
        return nullptr;
    if (isUri (uri, Lv2EditorRouter::ownerExtensionUri))
        return OwnEditors::descriptor();
    return jucePlugin().extension_data != nullptr ? jucePlugin().extension_data (uri) : nullptr;
}
} // namespace

const LV2_Descriptor* Lv2EditorRouter::pluginDescriptor()
{
    static const LV2_Descriptor descriptor = []
    {
        auto own = jucePlugin();
        own.instantiate = OwnInstances::instantiate;
        own.cleanup = OwnInstances::cleanup;
        own.extension_data = pluginExtensionData;
        return own;
    }();
    return &descriptor;
}

const LV2UI_Descriptor* Lv2EditorRouter::editorDescriptor()
{
    return RoutedEditors::descriptor();
}
