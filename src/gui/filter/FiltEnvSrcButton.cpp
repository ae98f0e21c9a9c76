/*
 * Builds and colours the four-button column that picks a filter unit's envelope. The constructor
 * styles the buttons in the first unit's colour, attachToParameter then binds them and switches to
 * the real unit's colour, and applyColourTheme repeats the colouring for the current themeIndex. A
 * backdrop of two drawables sits behind the buttons and is rebuilt on each resize or theme change.
 */
#include "gui/filter/FiltEnvSrcButton.h"

#include "gui/laf/VxStyleProperties.h"

FiltEnvSrcButton::FiltEnvSrcButton() : ChoiceButtonBase (4, true)
{
    addAndMakeVisible (backgroundGroup);
    backgroundGroup.toBack();
    // Has to come before the styling loop below, which works on the buttons it sets up.
    setUpButtons ({ "Env1", "Env2", "Env3", "Env4" }, look.get());
    joinEdges (true);

    const auto base = themeColour (2).darker (0.2f);
    for (auto* b : buttons)
    {
        VxStyleProperties::writeNumber (*b, "fontsize", 0.89);
        VxStyleProperties::writeColour (*b, "bgcolor", base);
        VxStyleProperties::writeColour (*b, "outlinecolor", themeColour (24).darker (0.6f));
        b->setColour (juce::TextButton::buttonColourId, base);
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (24));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff555555));
        b->setColour (juce::TextButton::textColourOnId, themeColour (3));
        b->setTooltip ("Sets the source envelope");
    }
}

FiltEnvSrcButton::~FiltEnvSrcButton()
{
    // The look is this class's member and goes before the base's buttons.
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
    // DrawableComposite deletes its remaining children when destroyed. The face and frame are
    // members, not heap objects, so they must be detached first.
    backgroundGroup.removeAllChildren();
}

void FiltEnvSrcButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, int unit)
{
    // Set before the loop, because unitColour() reads it.
    unitIndex = unit;
    bindTo (state, parameterId);
    for (auto* b : buttons)
    {
        VxStyleProperties::writeColour (*b, "outlinecolor", unitColour().darker (0.7f));
        b->setColour (juce::TextButton::buttonOnColourId, unitColour());
    }
}

juce::Colour FiltEnvSrcButton::offTextGrey (int theme) noexcept
{
    switch (theme)
    {
        case 1: case 2: case 3: return juce::Colour (0xff7c7c7c);
        case 5: return juce::Colour (0xff959595);
        case 9: return juce::Colour (0xff707070);
        case 11: return juce::Colour (0xff202020);
        default: return juce::Colour (0xff505050);
    }
}

juce::Colour FiltEnvSrcButton::outlineFor (juce::Colour unit, int theme) noexcept
{
    switch (theme)
    {
        case 0: case 6: return unit.darker (0.75f);
        // The cast picks the 0 to 255 overload of withAlpha, since a plain int would be ambiguous
        // with the float one. 0x33 is 51 of 255, or 20 percent.
        case 1: case 2: case 3: return unit.withAlpha ((juce::uint8) 0x33);
        case 4: case 5: return unit.darker (1.2f);
        case 7: case 8: return unit.darker (0.33f);
        case 12: return unit.darker (0.4f);
        default: return unit.withAlpha ((juce::uint8) 0x2b);
    }
}

void FiltEnvSrcButton::applyColourTheme()
{
    const auto base = themeColour (2).darker (0.2f);
    // Theme 11 gets a lighter button fill, while the "bgcolor" property keeps the common base.
    const auto buttonColour = themeIndex == 11 ? themeColour (2).darker (0.05f) : base;
    for (auto* b : buttons)
    {
        VxStyleProperties::writeColour (*b, "bgcolor", base);
        VxStyleProperties::writeColour (*b, "outlinecolor", outlineFor (unitColour(), themeIndex));
        b->setColour (juce::TextButton::buttonColourId, buttonColour);
        b->setColour (juce::TextButton::buttonOnColourId, unitColour());
        b->setColour (juce::TextButton::textColourOffId, offTextGrey (themeIndex));
        b->setColour (juce::TextButton::textColourOnId, themeColour (3));
    }
    updateBackground();
    repaint();
}

void FiltEnvSrcButton::resized()
{
    layoutColumn (2, 0.25f);
    updateBackground();
}

void FiltEnvSrcButton::updateBackground()
{
    // Detaching first lets both shapes be added again in a fixed order, with the frame above the
    // face.
    backgroundGroup.removeAllChildren();

    const juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0));
    juce::Path rect;
    rect.addRectangle (r);
    face.setPath (rect);
    face.setFill (themeColour (2).darker (0.2f));

    juce::Path rounded, outline;
    rounded.addRoundedRectangle (r, 1.0f);
    // Turns the one pixel line into a closed shape, so the fill colours only the ring and leaves
    // the face visible inside it.
    juce::PathStrokeType (1.0f).createStrokedPath (outline, rounded);
    frame.setPath (outline);
    frame.setFill (juce::Colour (0xff202020));

    backgroundGroup.addAndMakeVisible (face);
    backgroundGroup.addAndMakeVisible (frame);
}
