/*
 * Stacks parsed JSON manifest documents and answers dotted-path queries by searching from the last
 * document added to the first, so a later document overrides an earlier one leaf by leaf. The
 * typed getters build on lookup() and fall back to a caller's default when a value is missing.
 * They cover layout rectangles, frame counts, the glyph order, knob angles and the design size.
 */
#include "kit/ArtManifest.h"

namespace vx
{

namespace
{
    // A layout entry is [x, y, width, height]; elements after the fourth are ignored.
    constexpr int rectangleElements = 4;
    // A UTF-8 byte-order mark is three bytes long.
    constexpr int byteOrderMarkSize = 3;

    bool isLayoutArray (const juce::var& value)
    {
        return value.isArray() && value.size() >= rectangleElements;
    }

    // Going through double lets both integer and floating JSON numbers convert.
    float toFloat (const juce::var& value)    { return (float) static_cast<double> (value); }
} // namespace

void ArtManifest::addDocument (const char* data, int size)
{
    if (data == nullptr || size <= 0)
        return;

    // Editors on some systems save JSON with a UTF-8 byte-order mark, which the parser rejects.
    if (size >= byteOrderMarkSize && juce::CharPointer_UTF8::isByteOrderMark (data))
    {
        data += byteOrderMarkSize;
        size -= byteOrderMarkSize;
    }

    auto parsed = juce::JSON::parse (juce::String::fromUTF8 (data, size));

    // var::isObject() holds for arrays too; only a JSON object is a manifest.
    if (parsed.getDynamicObject() != nullptr)
        documents.push_back (std::move (parsed));
}

juce::var ArtManifest::lookup (const juce::String& dottedPath) const
{
    // For example, "layout.content" becomes the tokens "layout" and "content".
    juce::StringArray tokens;
    tokens.addTokens (dottedPath, ".", "");

    // The search runs last to first, so the most recently added document that holds the path
    // answers.
    for (auto document = documents.rbegin(); document != documents.rend(); ++document)
    {
        auto value = *document;
        auto found = true;

        for (const auto& token : tokens)
        {
            auto* object = value.getDynamicObject();

            // An empty token names nothing: no manifest key is empty.
            if (object == nullptr || token.isEmpty() || ! object->hasProperty (juce::Identifier (token)))
            {
                found = false;
                break;
            }

            // Each token descends one object level; a non-object met before the last token ends
            // this document's search.
            value = object->getProperty (juce::Identifier (token));
        }

        // JSON null parses as void, so it lets an earlier document's value through.
        if (found && ! value.isVoid())
            return value;
    }

    return {};
}

juce::Rectangle<float> ArtManifest::layoutRect (const juce::String& name, juce::Rectangle<float> fallback) const
{
    const auto value = lookup ("layout." + name);

    if (! isLayoutArray (value))
        return fallback;

    // isLayoutArray() has already checked that indexes 0 to 3 exist.
    return { toFloat (value[0]), toFloat (value[1]), toFloat (value[2]), toFloat (value[3]) };
}

bool ArtManifest::hasLayout (const juce::String& name) const
{
    return isLayoutArray (lookup ("layout." + name));
}

int ArtManifest::frameCount (const juce::String& name, int fallback) const
{
    const auto value = lookup ("frames." + name);

    if (value.isVoid())
        return fallback;

    // A count of 0 or less becomes 1, so callers can divide by it.
    return juce::jmax (1, static_cast<int> (value));
}

juce::String ArtManifest::glyphOrder (const juce::String& fallback) const
{
    const auto value = lookup ("glyphs.order");
    // Any non-void value is converted with toString(), so a number comes back as its text.
    return value.isVoid() ? fallback : value.toString();
}

std::pair<float, float> ArtManifest::knobRange (std::pair<float, float> fallback) const
{
    const auto startDegrees = lookup ("knob.startDegrees");
    const auto endDegrees = lookup ("knob.endDegrees");

    if (startDegrees.isVoid() || endDegrees.isVoid())
        return fallback;

    constexpr auto degreesToRadians = (float) (juce::MathConstants<double>::pi / 180.0);
    const auto start = toFloat (startDegrees) * degreesToRadians;
    // The end is never before the start: a start of 225 degrees and an end of 135 give an empty
    // range at the start angle.
    const auto end = juce::jmax (toFloat (endDegrees) * degreesToRadians, start);
    return { start, end };
}

std::pair<int, int> ArtManifest::designSize (std::pair<int, int> fallback) const
{
    const auto width = lookup ("design.width");
    const auto height = lookup ("design.height");

    if (width.isVoid() || height.isVoid())
        return fallback;

    // A fractional size is truncated by the int conversion.
    return { static_cast<int> (width), static_cast<int> (height) };
}

} // namespace vx
