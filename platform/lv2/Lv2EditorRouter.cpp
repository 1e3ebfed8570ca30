#include "platform/lv2/Lv2EditorRouter.h"

#include <juce_events/juce_events.h>

#include <lv2/data-access/data-access.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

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

// Taken for every change of JUCE's initialisation count in this copy: plug-in instances made and
// freed (JUCE's instances initialise it themselves), and the editors' own hold on it.
std::mutex& lifetimeMutex()
{
    static std::mutex instance;
    return instance;
}

// The plug-in instances this copy made, so an editor can tell its instance is one of them.
class OwnInstances
{
public:
    static LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath,
                                   const LV2_Feature* const* features)
    {
        const std::lock_guard<std::mutex> lock (lifetimeMutex());
        auto* handle = jucePlugin().instantiate (&jucePlugin(), sampleRate, bundlePath, features);
        if (handle != nullptr)
            handles().insert (handle);
        return handle;
    }

    static void cleanup (LV2_Handle handle)
    {
        const std::lock_guard<std::mutex> lock (lifetimeMutex());
        handles().erase (handle);
        jucePlugin().cleanup (handle);
    }

    static bool contains (const void* handle)
    {
        const std::lock_guard<std::mutex> lock (lifetimeMutex());
        return handle != nullptr && handles().count (handle) != 0;
    }

private:
    static std::set<const void*>& handles()
    {
        static std::set<const void*> instance;
        return instance;
    }
};

// This copy's JUCE held initialised for one editor. The last hold to go, with no instance left,
// stops the timer thread, windows and message manager JUCE started for it.
class JuceHold
{
public:
    JuceHold()
    {
        const std::lock_guard<std::mutex> lock (lifetimeMutex());
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    ~JuceHold()
    {
        const std::lock_guard<std::mutex> lock (lifetimeMutex());
        initialiser.reset();
    }

    JuceHold (const JuceHold&) = delete;
    JuceHold& operator= (const JuceHold&) = delete;

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// Editors this copy runs, each for one of this copy's instances and each holding its JUCE. Hosts
// create and delete editors on their UI thread, but two hosts in one process may each have one.
class OwnEditors
{
public:
    static LV2UI_Handle open (const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath,
                              LV2UI_Write_Function write, LV2UI_Controller controller,
                              LV2UI_Widget* widget, const LV2_Feature* const* features)
    {
        if (! OwnInstances::contains (featureData (features, LV2_INSTANCE_ACCESS_URI)))
            return nullptr;

        auto hold = std::make_unique<JuceHold>();
        auto* handle = juceEditor().instantiate (&juceEditor(), pluginUri, bundlePath, write, controller,
                                                 widget, features);
        if (handle != nullptr)
        {
            const std::lock_guard<std::mutex> lock (mutex());
            holds()[handle] = std::move (hold);
        }
        return handle;
    }

    // The hold goes last, after the editor it kept JUCE up for.
    static void close (LV2UI_Handle handle)
    {
        std::unique_ptr<JuceHold> hold;
        {
            const std::lock_guard<std::mutex> lock (mutex());
            const auto found = holds().find (handle);
            if (found == holds().end())
                return;
            hold = std::move (found->second);
            holds().erase (found);
        }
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

private:
    static std::mutex& mutex()
    {
        static std::mutex instance;
        return instance;
    }

    static std::map<LV2UI_Handle, std::unique_ptr<JuceHold>>& holds()
    {
        static std::map<LV2UI_Handle, std::unique_ptr<JuceHold>> instance;
        return instance;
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
