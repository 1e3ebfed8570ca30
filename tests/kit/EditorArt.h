#pragma once

#include "FakeArtSource.h"
#include "kit/EditorBase.h"

// Art tables and a minimal derived editor for the editor base's tests. A table must outlive the
// editors made from it.
namespace editorart
{
// Written out rather than copied from juce::Colours, whose values may not be set yet while these
// are initialised: the order between translation units is open.
inline const juce::Colour panelColour { 0xffff0000 };
inline const juce::Colour logoColour { 0xff0000ff };
inline const juce::Colour backdropColour { 0xff608040 };
inline const juce::Colour letteringColour { 0xff8080c0 };

// Shaped like the product's art, with the logo placed by the manifest.
inline vx::ArtSource productArt (FakeArtSource& table)
{
    addProductShapedArt (table, R"({ "layout": { "logo": [910, 804, 44, 44] } })");
    return table.source();
}

// No panel: the title band, with the badge beside it.
inline vx::ArtSource logoOnlyArt (FakeArtSource& table)
{
    table.addImage ("logo1x_png", solidImage (4, 4, logoColour));
    return table.source();
}

inline vx::ArtSource backdropArt (FakeArtSource& table)
{
    table.addImage ("backdrop1x_png", solidImage (4, 4, backdropColour))
        .addImage ("lettering1x_png", solidImage (8, 8, letteringColour))
        .addImage ("panel1x_png", solidImage (8, 8, panelColour));
    return table.source();
}

class TestEditor final : public vx::EditorBase
{
public:
    using vx::EditorBase::EditorBase;

    void layoutContent (juce::Rectangle<int> area) override { laidOut = area; }
    void artReleased() override { ++releases; }

    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics g (image);
        paint (g);
        return image;
    }

    template <typename ChildType>
    ChildType* findChild() const
    {
        for (auto* child : getChildren())
            if (auto* found = dynamic_cast<ChildType*> (child))
                return found;

        return nullptr;
    }

    juce::Rectangle<int> laidOut;
    int releases = 0;
};
} // namespace editorart
