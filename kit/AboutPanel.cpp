/*
 * Builds the about overlay: three centred labels, a button that opens the maker's site and a
 * button that hides the panel. resized stacks these in a fixed-height column centred in the panel,
 * and every show or hide is reported to the enclosing EditorBase.
 */
#include "kit/AboutPanel.h"

#include "kit/Fonts.h"
#include "kit/Footnote.h"
#include "kit/Palette.h"

namespace vx
{

namespace
{
// The maker's site comes from the plug-in's generic build settings; the button shows its host.
const juce::String webAddress { JucePlugin_ManufacturerWebsite };

juce::String webHost()
{
    return juce::URL (webAddress).getDomain();
}

constexpr int columnWidth = 300;
constexpr int columnMargin = 12;
constexpr int nameHeight = 38;
constexpr int lineHeight = 28;
constexpr int buttonHeight = 28;
constexpr int gapAboveLink = 12;
constexpr int gapBetweenButtons = 4;
// Comes to 166 pixels: 38 + 2·28 + 12 + 28 + 4 + 28, used to centre the column vertically.
constexpr int blockHeight = nameHeight + 2 * lineHeight + gapAboveLink + buttonHeight + gapBetweenButtons + buttonHeight;
constexpr int accentBarHeight = 3;

void styleLabel (juce::Label& label, const juce::String& text, const juce::Font& font, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centred);
}
} // namespace

EditorBase::AboutPanel::AboutPanel()
    : webButton (webHost()),
      closeButton ("Close")
{
    setOpaque (true);
    setLookAndFeel (&lookAndFeel);

    styleLabel (nameLabel, JucePlugin_Name, boldFont (26.0f), Palette::cream);
    styleLabel (versionLabel, "Version " JucePlugin_VersionString, plainFont (13.0f), Palette::muted);
    styleLabel (taglineLabel, "Free, from " JucePlugin_Manufacturer ".", plainFont (14.0f), Palette::muted);

    for (auto* label : { &nameLabel, &versionLabel, &taglineLabel })
        addAndMakeVisible (*label);

    closeButton.onClick = [this] { setVisible (false); };
    webButton.onClick = [] { juce::URL (webAddress).launchInDefaultBrowser(); };
    webButton.setTitle ("Open " + webHost());

    addAndMakeVisible (webButton);
    addAndMakeVisible (closeButton);
}

EditorBase::AboutPanel::~AboutPanel()
{
    // Unset here, before the member look-and-feel is destroyed, because JUCE requires that a
    // look-and-feel still in use by a component is not deleted.
    setLookAndFeel (nullptr);
}

void EditorBase::AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (Palette::ink);

    g.setColour (Palette::accentDeep);
    // Clamped so that a panel shorter than the bar fills only its own height.
    g.fillRect (0, 0, getWidth(), juce::jmin (accentBarHeight, getHeight()));

    drawFootnote (g, getLocalBounds(), Palette::muted);
}

void EditorBase::AboutPanel::visibilityChanged()
{
    // This also fires when the close button hides the panel; outside an EditorBase nobody is told.
    if (auto* editor = findParentComponentOfClass<EditorBase>())
        editor->aboutVisibilityChanged();
}

void EditorBase::AboutPanel::resized()
{
    // The column is 300 wide unless the panel is narrower: at width 200 it is 176 wide at x 12. A
    // panel shorter than 166 gives a negative y, which clips the top and bottom rows.
    const auto width = juce::jmin (getWidth() - 2 * columnMargin, columnWidth);
    const auto x = (getWidth() - width) / 2;
    auto y = (getHeight() - blockHeight) / 2;

    const auto place = [&] (juce::Component& row, int height, int gapAfter)
    {
        row.setBounds (x, y, width, height);
        y += height + gapAfter;
    };

    place (nameLabel, nameHeight, 0);
    place (versionLabel, lineHeight, 0);
    place (taglineLabel, lineHeight, gapAboveLink);
    place (webButton, buttonHeight, gapBetweenButtons);
    place (closeButton, buttonHeight, 0);
}

} // namespace vx
