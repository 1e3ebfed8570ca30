#include "lv2host/Lv2Editor.h"

#include <lv2/instance-access/instance-access.h>

#include <chrono>
#include <thread>

namespace
{
constexpr int idlePauseMs = 5;
// A host's UI thread goes on with its own events after it closes an editor. JUCE's message thread
// takes over again and delivers what closing the editor left pending; a copy that shut down before
// that would trip a check in JUCE's debug build (an update pending at shutdown), not a fault.
constexpr auto afterClosing = std::chrono::milliseconds (50);

void ignoreWrite (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}
} // namespace

Lv2Editor::Lv2Editor (const LV2UI_Descriptor& descriptor, const Lv2Instance& instance, bool withDataAccess,
                      void* parentWindow, UridMap& uris, const HostLog* log)
    : ui (descriptor)
{
    dataAccess.data_access = instance.descriptor().extension_data;
    featureList = { LV2_Feature { LV2_INSTANCE_ACCESS_URI, instance.handle() },
                    LV2_Feature { LV2_UI__parent, parentWindow },
                    LV2_Feature { LV2_URID__map, const_cast<LV2_URID_Map*> (uris.feature()) },
                    LV2_Feature { LV2_DATA_ACCESS_URI, &dataAccess } };
    const auto offered = withDataAccess ? featureList.size() : featureList.size() - 1;
    for (size_t i = 0; i < offered; ++i)
        features[i] = &featureList[i];
    features[offered] = log != nullptr ? log->feature() : nullptr;

    editor = ui.instantiate (&ui, instance.descriptor().URI, "", ignoreWrite, nullptr, &widget, features.data());
}

Lv2Editor::~Lv2Editor()
{
    if (editor == nullptr)
        return;
    ui.cleanup (editor);
    std::this_thread::sleep_for (afterClosing);
}

const void* Lv2Editor::code() const
{
    return editor != nullptr ? *static_cast<const void* const*> (editor) : nullptr;
}

void Lv2Editor::idleFor (int milliseconds)
{
    const auto* idle = ui.extension_data != nullptr
                           ? static_cast<const LV2UI_Idle_Interface*> (ui.extension_data (LV2_UI__idleInterface))
                           : nullptr;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    do
    {
        if (editor != nullptr && idle != nullptr)
            idle->idle (editor);
        std::this_thread::sleep_for (std::chrono::milliseconds (idlePauseMs));
    } while (std::chrono::steady_clock::now() < end);
}
