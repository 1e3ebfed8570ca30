#pragma once

#include <lv2/core/lv2.h>
#include <lv2/log/log.h>

#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

// The host's log, as LV2's log feature gives it to plug-ins and editors: it keeps each line, from
// whichever thread it comes.
class HostLog
{
public:
    HostLog();

    HostLog (const HostLog&) = delete;
    HostLog& operator= (const HostLog&) = delete;

    const LV2_Feature* feature() const { return &logFeature; }
    std::vector<std::string> lines() const;
    // Every line, one after another.
    std::string text() const;

    // What the log functions the plug-in calls do with a line.
    static HostLog& fromHandle (LV2_Log_Handle handle) { return *static_cast<HostLog*> (handle); }
    int add (const char* format, va_list arguments);

private:

    mutable std::mutex mutex;
    std::vector<std::string> received;
    LV2_Log_Log log;
    LV2_Feature logFeature;
};
