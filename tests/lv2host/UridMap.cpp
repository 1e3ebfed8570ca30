/*
 * Gives each URI a number under a mutex and wraps map in the C callback that plug-ins call.
 */
#include "lv2host/UridMap.h"

UridMap::UridMap()
    : mapFeature { this, [] (LV2_URID_Map_Handle handle, const char* uri)
      {
          return static_cast<UridMap*> (handle)->map (uri);
      } }
{
}

LV2_URID UridMap::map (const char* uri)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // emplace keeps an existing entry, and a new URI gets size + 1, so numbers start at 1 and
    // never 0.
    return ids.emplace (uri, (LV2_URID) ids.size() + 1).first->second;
}
