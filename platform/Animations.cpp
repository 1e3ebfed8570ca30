/*
 * Answers whether window animations are off. A process-wide override is used when one is set;
 * otherwise the platform is asked. The override is atomic, so it can be set and read from
 * different threads.
 */
#include "platform/Animations.h"

#include <juce_core/juce_core.h>

#include <atomic>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace
{
enum class Override
{
    none,
    enabled,
    disabled
};

std::atomic<Override> overrideAnswer { Override::none };

bool platformAnimationsDisabled()
{
   #if JUCE_WINDOWS
    BOOL enabled = TRUE;
    // A failed query leaves the answer as on: only a successful call that reports FALSE counts as
    // disabled.
    return SystemParametersInfoW (SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0) != 0 && enabled == FALSE;
   #else
    return false;
   #endif
}
} // namespace

bool animationsDisabled()
{
    switch (overrideAnswer.load())
    {
        case Override::enabled:  return false;
        case Override::disabled: return true;
        case Override::none:     break;
    }

    return platformAnimationsDisabled();
}

void overrideAnimationsDisabled (std::optional<bool> answer)
{
    overrideAnswer = ! answer.has_value() ? Override::none
                                          : (*answer ? Override::disabled : Override::enabled);
}
