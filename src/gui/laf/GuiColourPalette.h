#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>

// The one colour table of the editor: 55 roles in 19 themes, one float entry
// and 30 fixed colours. Role r of theme t is entry 19 r + t for r < 28 and
// 533 + 19 (r - 28) + t from 28 on; entry 532 is the float 0.0 (a corner
// radius); entries 1046 to 1075 are the fixed colours. Immutable after
// construction; shared through juce::SharedResourcePointer.
class GuiColourPalette
{
public:
    static constexpr int numEntries = 1076;
    static constexpr int numThemes = 19;
    static constexpr int numRoles = 55;
    static constexpr int cornerRadiusEntry = 532;
    static constexpr int firstFixedEntry = 1046;
    static constexpr int numFixedColours = 30;

    GuiColourPalette();

    static int entryIndex (int role, int theme) noexcept;
    static int clampTheme (int theme) noexcept { return juce::jlimit (0, numThemes - 1, theme); }
    static juce::String themeName (int theme);

    juce::uint32 getEntry (int index) const noexcept;
    juce::Colour getColour (int role, int theme) const noexcept;
    juce::Colour getFixedColour (int index) const noexcept; // entry 1046..1075
    float getCornerRadius() const noexcept;

    // Each channel moved towards white, keeping `keep` of its distance from
    // 255 (truncated); the alpha stays. Worked in the precision of `keep`.
    static juce::Colour towardsWhite (juce::Colour c, float keep) noexcept;
    static juce::Colour towardsWhite (juce::Colour c, double keep) noexcept;

private:
    std::array<juce::uint32, numEntries> entries {};

    JUCE_DECLARE_NON_COPYABLE (GuiColourPalette)
};
