/*
 * Paints a flat tab in two passes: the background pass lays down the "bgcolor" fill, the face and
 * the hover frame, and the text pass then writes the caption on top. Nothing is kept between
 * paints; each pass reads the button's state and colours afresh. A disabled button gets no face
 * and no caption.
 */
#include "gui/laf/VxCLAF_ParamPageButton.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_ParamPageButton::VxCLAF_ParamPageButton() = default;

void VxCLAF_ParamPageButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool isHighlighted, bool isDown)
{
    const float w = (float) button.getWidth();
    const float h = (float) button.getHeight();
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));

    const bool on = button.getToggleState();
    auto face = button.findColour (isDown || on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId,
                                   false);
    if (isHighlighted)
        face = face.darker (0.3f);

    // Half-pixel and one-pixel margins keep the tab inside the button: 100 x 20 gives 98 x 19. The
    // clamp to zero stops a tiny button from yielding a negative size.
    const juce::Rectangle<float> tab (1.0f, 0.5f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 1.0f));
    if (on && button.isEnabled())
    {
        g.setColour (face);
        g.fillRect (tab);
    }
    if (isHighlighted)
    {
        // The cast selects the 0 to 255 overload of withAlpha, so 204 means 80 % opacity.
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId, false).withAlpha ((juce::uint8) 204));
        g.drawRect (tab, 0.8f);
    }
}

void VxCLAF_ParamPageButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! button.isEnabled())
        return;
    const bool pressed = button.getState() == juce::Button::buttonDown;
    const auto colour = button.findColour (pressed || button.getToggleState() ? juce::TextButton::textColourOnId
                                                                              : juce::TextButton::textColourOffId,
                                           false);
    // The margin is truncated to whole pixels: a height of 25 gives 2, an area 21 high and a point
    // height of 20.58.
    const int b = (int) (0.1f * (float) button.getHeight());
    const juce::Rectangle<float> area ((float) b, (float) b, (float) juce::jmax (0, button.getWidth() - 2 * b),
                                       (float) juce::jmax (0, button.getHeight() - 2 * b));
    fillFittedText (g, button.getButtonText(), makeFont ("Medium", 1.0f).withPointHeight (0.98f * area.getHeight()),
                    area, juce::Justification::centred, 0.3f, colour);
}
