#pragma once

#include <lv2/urid/urid.h>

#include <map>
#include <mutex>
#include <string>

// The host's URI-to-number map, which plug-in instances and editors share and may call from any
// thread.
class UridMap
{
public:
    UridMap();

    UridMap (const UridMap&) = delete;
    UridMap& operator= (const UridMap&) = delete;

    LV2_URID map (const char* uri);
    const LV2_URID_Map* feature() const { return &mapFeature; }

private:
    std::mutex mutex;
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map mapFeature;
};
