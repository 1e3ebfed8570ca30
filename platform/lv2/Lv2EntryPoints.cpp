// The only symbols this library exports as an LV2 bundle.

#include "platform/lv2/Lv2EditorRouter.h"

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    return index == 0 ? Lv2EditorRouter::pluginDescriptor() : nullptr;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    return index == 0 ? Lv2EditorRouter::editorDescriptor() : nullptr;
}
