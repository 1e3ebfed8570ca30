#pragma once

#include "kit/ArtSet.h"
#include "kit/ArtStore.h"

#include "FakeArtSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Art for the kit's controls: layers whose frames are solid colours, so a sampled pixel says
// which frame was drawn, and an optional common manifest.
namespace striptest
{
inline const juce::Colour red { 0xffff0000 };
inline const juce::Colour green { 0xff00ff00 };
inline const juce::Colour blue { 0xff0000ff };
inline const juce::Colour yellow { 0xffffff00 };
inline const juce::Colour magenta { 0xffff00ff };
inline const juce::Colour cyan { 0xff00ffff };

// Owns its table and store; the art set it hands out lives as long as it does.
class StripArt
{
public:
    StripArt& layer (const juce::String& name, std::initializer_list<juce::Colour> frames)
    {
        table.addImage (name + "_png", stripImage (cellSize, cellSize, frames));
        return *this;
    }

    /** A layer of these bytes as they stand, damaged or not. */
    StripArt& rawLayer (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        table.add (name + "_png", bytes);
        return *this;
    }

    StripArt& manifest (const juce::String& json)
    {
        table.addText ("common_json", json);
        return *this;
    }

    const vx::ArtSet& artSet()
    {
        if (store == nullptr)
        {
            store = std::make_unique<vx::ArtStore> (table.source());
            set = store->makeArtSet();
        }

        return set;
    }

private:
    static constexpr int cellSize = 4;

    FakeArtSource table;
    std::unique_ptr<vx::ArtStore> store;
    vx::ArtSet set;
};

// Paints into a transparent image of the component's size.
template <typename PaintFunction>
juce::Image renderWith (juce::Component& component, PaintFunction&& paintFunction)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    paintFunction (g);
    return image;
}

inline juce::Image render (juce::Component& component)
{
    return renderWith (component, [&component] (juce::Graphics& g) { component.paint (g); });
}
} // namespace striptest
