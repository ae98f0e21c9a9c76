#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Combo box look of the rating selectors: the box and its popup items show
// their number 0..5 as a row of five stars, the first N filled.
class VxCLAF_StarFlatMenu : public VxCLAF_Base
{
public:
    VxCLAF_StarFlatMenu();

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    // The star glyph: a closed five-pointed star, non-zero winding.
    static juce::Path createStar();
    // Five star slots in `area`; the first `filled` are filled, the rest outlined.
    static void drawStarRow (juce::Graphics& g, const juce::Path& star, juce::Rectangle<float> area, int filled,
                             juce::Colour colour);

    juce::Path star;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_StarFlatMenu)
};
