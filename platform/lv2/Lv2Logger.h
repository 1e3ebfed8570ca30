#pragma once

#include <lv2/log/logger.h>

// One line for the host's log: through LV2's log feature when the host gives one, on the standard
// error stream otherwise, as LV2's own logger does.
class Lv2Logger
{
public:
    Lv2Logger (const LV2_Log_Log* log, const LV2_URID_Map* map);

    // A warning: the line, with the product's name before it and a line end after.
    void warning (const char* format, ...) LV2_LOG_FUNC (2, 3);

private:
    LV2_Log_Logger logger {};
};
