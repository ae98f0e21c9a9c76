#pragma once

#include <juce_graphics/juce_graphics.h>

// Per-channel colour steps of the section panels. Each truncates and keeps
// the alpha byte.
namespace ColourSteps
{
// Each of R, G, B becomes 255 - (255 - c) x factor: a step towards white.
juce::Colour towardsWhite (juce::Colour colour, float factor) noexcept;
// Each of R, G, B becomes c x factor.
juce::Colour scaled (juce::Colour colour, float factor) noexcept;
} // namespace ColourSteps
