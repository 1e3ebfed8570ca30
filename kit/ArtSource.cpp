#include "kit/ArtSource.h"

namespace vx
{

namespace
{
    // Length of a trailing "Nx" or "_Nx" scale suffix, 0 when there is none. The generator drops
    // the "@" of "knob@2x"; a bare "2x" is a name, not a suffix.
    int scaleSuffixLength (const juce::String& name)
    {
        const auto length = name.length();

        if (length < 2 || name[length - 1] != 'x' || name[length - 2] < '1' || name[length - 2] > '3')
            return 0;

        if (length >= 3 && name[length - 3] == '_')
            return 3;

        return length > 2 ? 2 : 0;
    }
} // namespace

bool parseResourceName (const juce::String& resourceName,
                        juce::String& base,
                        int& scale,
                        juce::String& extension)
{
    const auto separator = resourceName.lastIndexOfChar ('_');

    if (separator <= 0)
        return false;

    extension = resourceName.substring (separator + 1).toLowerCase();
    base = resourceName.substring (0, separator);
    scale = 1;

    if (const auto suffix = scaleSuffixLength (base); suffix > 0)
    {
        scale = (int) (base[base.length() - 2] - '0');
        base = base.dropLastCharacters (suffix);
    }

    return base.isNotEmpty();
}

} // namespace vx
