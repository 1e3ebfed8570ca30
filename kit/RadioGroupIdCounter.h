#pragma once

#include <atomic>

namespace vx
{

/** Hands out radio-group ids, each once. Ids start high so they stay clear of the small ids an
    editor may give its own radio buttons.
*/
class RadioGroupIdCounter
{
public:
    static constexpr int firstId = 0x9B00;

    int next() noexcept { return value.fetch_add (1); }

private:
    std::atomic<int> value { firstId };
};

// The process-wide counter's next id; every button group takes one.
int nextRadioGroupId();

} // namespace vx
