#include "kit/Selector.h"

#include "kit/ArtSet.h"
#include "kit/Palette.h"

namespace vx
{

Selector::Selector (const juce::String& title, int mode)
    : clickMode (mode)
{
    setTitle (title);
    setDescription (title);
}

Selector::~Selector() = default;

void Selector::setArt (const ArtSet* newArt, const juce::String& key)
{
    art = newArt;
    artKey = key;
    setColour (juce::ComboBox::textColourId, hasArtLayer() ? juce::Colours::transparentBlack : Palette::cream);
    repaint();
}

bool Selector::hasArtLayer() const
{
    return art != nullptr && art->findLayer (artKey) != nullptr;
}

void Selector::mouseDown (const juce::MouseEvent& e)
{
    const auto numItems = getNumItems();

    // Mouse events still reach a disabled component; like the combo box, it must not change then.
    if (clickMode == stepOnClick && isEnabled() && ! e.mods.isRightButtonDown() && numItems > 0)
    {
        // Without a selection the index is -1, so the first click lands on item 0.
        setSelectedItemIndex ((getSelectedItemIndex() + 1) % numItems, juce::sendNotificationSync);
        return;
    }

    juce::ComboBox::mouseDown (e);
}

void Selector::paint (juce::Graphics& g)
{
    if (! drawArt (g))
        juce::ComboBox::paint (g);
}

bool Selector::drawArt (juce::Graphics& g)
{
    auto* layer = art != nullptr ? art->findLayer (artKey) : nullptr;

    if (layer == nullptr)
        return false;

    const auto frames = art->manifest.frameCount (artKey, juce::jmax (getNumItems(), 1));
    const auto frame = juce::jmin (juce::jmax (getSelectedItemIndex(), 0), frames - 1);

    return layer->drawFrame (g, getLocalBounds().toFloat(), art->pixelScale (g), frame, frames);
}

} // namespace vx
