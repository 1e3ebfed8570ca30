/*
 * Collects log lines from LV2 plug-ins: both C entry points recover the HostLog from the handle
 * stored in the log struct and pass their arguments to add, which formats the line and stores it
 * under a mutex.
 */
#include "lv2host/HostLog.h"

#include <cstdarg>
#include <cstdio>

namespace
{
int printLine (LV2_Log_Handle handle, LV2_URID, const char* format, ...)
{
    va_list arguments;
    va_start (arguments, format);
    const auto written = HostLog::fromHandle (handle).add (format, arguments);
    va_end (arguments);
    return written;
}

int printLineFromList (LV2_Log_Handle handle, LV2_URID, const char* format, va_list arguments)
{
    return HostLog::fromHandle (handle).add (format, arguments);
}
} // namespace

HostLog::HostLog()
    : log { this, printLine, printLineFromList }, logFeature { LV2_LOG__log, &log }
{
}

std::vector<std::string> HostLog::lines() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return received;
}

std::string HostLog::text() const
{
    std::string all;
    for (const auto& line : lines())
        all += line;
    return all;
}

int HostLog::add (const char* format, va_list arguments)
{
    // vsnprintf consumes a va_list, so the length is measured on a copy and the original is kept
    // for the second, writing pass.
    va_list measuring;
    va_copy (measuring, arguments);
    const auto length = std::vsnprintf (nullptr, 0, format, measuring);
    va_end (measuring);
    // A negative length from a bad format stores an empty line and is returned as it is.
    std::string line (length > 0 ? (size_t) length : 0, '\0');
    if (length > 0)
        std::vsnprintf (line.data(), line.size() + 1, format, arguments);

    const std::lock_guard<std::mutex> lock (mutex);
    received.push_back (std::move (line));
    return length;
}
