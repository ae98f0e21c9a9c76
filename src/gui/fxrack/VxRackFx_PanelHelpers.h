#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VxGuiBase;
class VxModulatableNumbBox2;

// Styling, restoring and value texts shared by the audio-effect unit panels.
// Stateless; every control stays owned by its panel. Message thread only.
class VxRackFx_PanelHelpers
{
public:
    // Adds the box to the panel as a visible child with the rack's number-box
    // style. fontSize <= 0 leaves the look's own size.
    static void addStyledNumbBox (VxGuiBase& panel, VxModulatableNumbBox2& box, const juce::String& tooltip,
                                  bool bipolar, double fontSize = 0.0);
    static void applyNumbBoxTextStyle (VxModulatableNumbBox2& box, float size, const juce::String& face,
                                       juce::Justification justification, juce::Colour background, juce::Colour text);
    static void applyRackControlColours (VxModulatableNumbBox2& box, int themeIndex);
    static void addRackToggleButton (VxGuiBase& panel, juce::Button& button, const juce::String& text,
                                     const juce::String& tooltip, juce::LookAndFeel& look);
    static void setupSyncComboBox (VxGuiBase& panel, juce::ComboBox& combo, juce::LookAndFeel& look);

    // Restore helpers: a missing key changes nothing.
    static void restoreModControlFromTree (const juce::ValueTree& tree, const juce::String& key,
                                           VxModulatableNumbBox2& box);
    static void restoreComboBoxFromTree (const juce::ValueTree& tree, const juce::String& key, juce::ComboBox& combo);
    static void restoreToggleFromTree (const juce::ValueTree& tree, const juce::String& key, juce::Button& button);

    // Value texts.
    static juce::String percentToText (double value);
    static juce::String dryWetToText (double value);
    static juce::String signedAmountToText (double value);
    // Nearest integer, halves to even.
    static int roundHalfEven (double value);
};
