#pragma once

#include "kit/EditorBase.h"

namespace vx
{

/** The opaque overlay the logo badge opens: product name, version, tagline, a link to the maker's
    web site and a button that hides it again. Its own look-and-feel has no art, so the buttons
    keep the kit's vector drawing.
*/
class EditorBase::AboutPanel : public juce::Component
{
public:
    AboutPanel();
    ~AboutPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

private:
    LookAndFeel lookAndFeel;
    juce::Label nameLabel;
    juce::Label versionLabel;
    juce::Label taglineLabel;
    juce::TextButton webButton;
    juce::TextButton closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};

} // namespace vx
