#pragma once

#include "harness/PluginRenderer.h"

namespace zorbel::host
{
// Our plug-in as hosts know it, from the build that makes it (see harness/CMakeLists.txt), never
// read back from the bundle under test: a bundle that holds another plug-in cannot pass for ours.
inline PluginIdentity zorbelIdentity()
{
    return { ZORBEL_LV2_URI, ZORBEL_PLUGIN_NAME, ZORBEL_MANUFACTURER_NAME };
}
} // namespace zorbel::host
