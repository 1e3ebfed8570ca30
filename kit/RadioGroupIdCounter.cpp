/*
 * Keeps one process-wide counter, so every caller draws distinct ids.
 */
#include "kit/RadioGroupIdCounter.h"

namespace vx
{

namespace
{
    RadioGroupIdCounter processCounter;
} // namespace

int nextRadioGroupId()
{
    return processCounter.next();
}

} // namespace vx
