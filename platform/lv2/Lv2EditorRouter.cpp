#include "platform/lv2/Lv2EditorRouter.h"

#include <juce_events/juce_events.h>

#include <lv2/data-access/data-access.h>
#include <lv2/options/options.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

// JUCE's own entry points, renamed where JUCE's LV2 client is compiled.
extern "C" const LV2_Descriptor* zorbelJuceLv2Descriptor (uint32_t index);
extern "C" const LV2UI_Descriptor* zorbelJuceLv2uiDescriptor (uint32_t index);

namespace
{
const LV2UI_Descriptor& juceEditor()
{
    return *zorbelJuceLv2uiDescriptor (0);
}

// Editors this copy runs, each holding this copy's JUCE initialised. Hosts create and delete
// editors on their UI thread, but two hosts in one process may each have one.
class OwnEditors
{
public:
    static LV2UI_Handle open (const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath,
                              LV2UI_Write_Function write, LV2UI_Controller controller,
                              LV2UI_Widget* widget, const LV2_Feature* const* features)
    {
        auto initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        auto* handle = juceEditor().instantiate (&juceEditor(), pluginUri, bundlePath, write, controller,
                                                 widget, features);
        if (handle != nullptr)
        {
            const std::lock_guard<std::mutex> lock (mutex());
            initialisers()[handle] = std::move (initialiser);
        }
        return handle;
    }

    // The initialiser goes last: with the last editor of a copy that runs no plug-in, JUCE stops
    // the timer thread, windows and message manager it started for it.
    static void close (LV2UI_Handle handle)
    {
        juceEditor().cleanup (handle);
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
        {
            const std::lock_guard<std::mutex> lock (mutex());
            const auto found = initialisers().find (handle);
            if (found == initialisers().end())
                return;
            initialiser = std::move (found->second);
            initialisers().erase (found);
        }
    }

    static void portEvent (LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
    {
        if (juceEditor().port_event != nullptr)
            juceEditor().port_event (handle, port, size, format, buffer);
    }

    static const void* extensionData (const char* uri)
    {
        return juceEditor().extension_data != nullptr ? juceEditor().extension_data (uri) : nullptr;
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

    static std::map<LV2UI_Handle, std::unique_ptr<juce::ScopedJuceInitialiser_GUI>>& initialisers()
    {
        static std::map<LV2UI_Handle, std::unique_ptr<juce::ScopedJuceInitialiser_GUI>> instance;
        return instance;
    }
};

// Editors as the host sees them, each passed on to the copy that runs it: that of its plug-in
// instance when the host gives access to it, this one otherwise (or where the plug-in's copy
// predates the extension).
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
        if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
            return &idle;
        if (std::strcmp (uri, LV2_UI__resize) == 0)
            return &resize;
        if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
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
        for (auto* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        {
            if (std::strcmp ((*feature)->URI, LV2_DATA_ACCESS_URI) != 0 || (*feature)->data == nullptr)
                continue;
            const auto* access = static_cast<const LV2_Extension_Data_Feature*> ((*feature)->data);
            if (access->data_access == nullptr)
                break;
            if (const auto* owner = static_cast<const LV2UI_Descriptor*> (access->data_access (Lv2EditorRouter::ownerExtensionUri)))
                return owner;
            break;
        }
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
    if (std::strcmp (uri, Lv2EditorRouter::ownerExtensionUri) == 0)
        return OwnEditors::descriptor();
    const auto* juce = zorbelJuceLv2Descriptor (0);
    return juce->extension_data != nullptr ? juce->extension_data (uri) : nullptr;
}
} // namespace

const LV2_Descriptor* Lv2EditorRouter::pluginDescriptor()
{
    static const LV2_Descriptor descriptor = []
    {
        auto withOwner = *zorbelJuceLv2Descriptor (0);
        withOwner.extension_data = pluginExtensionData;
        return withOwner;
    }();
    return &descriptor;
}

const LV2UI_Descriptor* Lv2EditorRouter::editorDescriptor()
{
    return RoutedEditors::descriptor();
}
