/*
 * Draws text as cells cut from a glyph sheet, one cell per character in the manifest's order, each
 * stretched to the area's height. When there is no sheet, the image for the scale is null or the
 * cells would be empty, it draws with the plain font instead.
 */
#include "kit/GlyphText.h"

#include "kit/Fonts.h"

namespace vx
{

namespace
{
    const char* const defaultGlyphOrder = "0123456789.-+ ";

    // Tries the character as given and then in upper case, so a lower-case letter can find an
    // upper-case cell; returns -1 when neither is present.
    int findGlyph (const juce::String& order, juce::juce_wchar c)
    {
        const auto index = order.indexOfChar (c);
        return index >= 0 ? index : order.indexOfChar (juce::CharacterFunctions::toUpperCase (c));
    }

    float drawPlainText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                         juce::Justification justification, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (plainFont (area.getHeight()));
        g.drawText (text, area, justification, false);
        // Returns the whole area's width, not the text's measured width.
        return area.getWidth();
    }
} // namespace

float drawGlyphText (juce::Graphics& g,
                     const ArtSet& art,
                     const juce::String& text,
                     juce::Rectangle<float> area,
                     juce::Justification justification,
                     float pixelScale,
                     juce::Colour fallbackColour)
{
    if (art.glyphs == nullptr || text.isEmpty())
        return drawPlainText (g, text, area, justification, fallbackColour);

    const auto order = art.manifest.glyphOrder (defaultGlyphOrder);
    const auto& image = art.glyphs->imageForScale (pixelScale);

    if (image.isNull() || order.isEmpty())
        return drawPlainText (g, text, area, justification, fallbackColour);

    // The sheet divides evenly into one cell per order character: a 280-pixel sheet over the
    // 14-character default order gives 20-pixel cells, and integer division drops any remainder.
    const auto cellWidth = image.getWidth() / order.length();
    const auto cellHeight = image.getHeight();

    if (cellWidth <= 0 || cellHeight <= 0)
        return drawPlainText (g, text, area, justification, fallbackColour);

    // Each glyph keeps its cell's aspect ratio, so a 20x40 cell in a 24-pixel-high area advances
    // 12 pixels.
    const auto advance = area.getHeight() / (float) cellHeight * (float) cellWidth;
    const auto totalWidth = (float) text.length() * advance;

    auto x = area.getX();

    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x += (area.getWidth() - totalWidth) / 2.0f;
    else if (justification.testFlags (juce::Justification::right))
        x += area.getWidth() - totalWidth;

    const juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // A character with no cell leaves a blank one advance wide.
    for (const auto c : text)
    {
        if (const auto index = findGlyph (order, c); index >= 0)
            g.drawImage (image.getClippedImage ({ index * cellWidth, 0, cellWidth, cellHeight }),
                         { x, area.getY(), advance, area.getHeight() },
                         juce::RectanglePlacement::stretchToFit);

        x += advance;
    }

    return totalWidth;
}

} // namespace vx
