#include "platform/lv2/Lv2Logger.h"

#include <cstdarg>
#include <string>

Lv2Logger::Lv2Logger (const LV2_Log_Log* log, const LV2_URID_Map* map)
{
    // LV2's logger takes both as writable, though it only calls them.
    lv2_log_logger_init (&logger, const_cast<LV2_URID_Map*> (map), const_cast<LV2_Log_Log*> (log));
}

void Lv2Logger::warning (const char* format, ...)
{
    const auto line = std::string (JucePlugin_Name ": ") + format + "\n";
    va_list arguments;
    va_start (arguments, format);
    lv2_log_vprintf (&logger, logger.Warning, line.c_str(), arguments);
    va_end (arguments);
}
