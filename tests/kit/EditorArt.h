#pragma once

#include "kit/EditorBase.h"
#include "support/FakeArt.h"

// Art tables and a minimal derived editor shared by the editor base's tests.
namespace editorart
{
inline const juce::Colour panelColour { 0xff204060 };
inline const juce::Colour logoColour { 0xffd08020 };
inline const juce::Colour backdropColour { 0xff608040 };
inline const juce::Colour letteringColour { 0xff8080c0 };

// Like the product's: a panel, the logo at three scales and a layout for the logo.
inline vx::ArtSource productArt()
{
    static FakeArt art { { FakeArt::json ("art_json", R"({ "layout": { "logo": [910, 804, 44, 44] } })"),
                           FakeArt::png ("logo1x_png", 4, 4, logoColour),
                           FakeArt::png ("logo2x_png", 8, 8, logoColour),
                           FakeArt::png ("logo3x_png", 12, 12, logoColour),
                           FakeArt::png ("panel1x_png", 8, 8, panelColour) } };
    return art.source();
}

// No panel: the title band, with the badge beside it.
inline vx::ArtSource logoOnlyArt()
{
    static FakeArt art { { FakeArt::png ("logo1x_png", 4, 4, logoColour) } };
    return art.source();
}

inline vx::ArtSource backdropArt()
{
    static FakeArt art { { FakeArt::png ("backdrop1x_png", 4, 4, backdropColour),
                           FakeArt::png ("lettering1x_png", 8, 8, letteringColour),
                           FakeArt::png ("panel1x_png", 8, 8, panelColour) } };
    return art.source();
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
