#include "gui/toolkit/ColourSteps.h"

namespace ColourSteps
{
juce::Colour towardsWhite (juce::Colour colour, float factor) noexcept
{
    // With factor 0.5, 155 becomes 255 - 100 x 0.5 = 205. Keep factor within 0 to 1, as the result
    // is not clamped to a byte.
    auto step = [factor] (juce::uint8 c) { return (juce::uint8) (255.0f - (255.0f - (float) c) * factor); };
    return juce::Colour (step (colour.getRed()), step (colour.getGreen()), step (colour.getBlue()), colour.getAlpha());
}

juce::Colour scaled (juce::Colour colour, float factor) noexcept
{
    // With factor 0.5, 101 gives 50.5 and is cut to 50.
    auto step = [factor] (juce::uint8 c) { return (juce::uint8) ((float) c * factor); };
    return juce::Colour (step (colour.getRed()), step (colour.getGreen()), step (colour.getBlue()), colour.getAlpha());
}
} // namespace ColourSteps
