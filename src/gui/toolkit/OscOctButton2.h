#pragma once

#include "gui/toolkit/IndexSelectorButtons.h"

// Three flat radio buttons on a painted background that set an index 0..2 of
// one parameter: the sub oscillator's octave ("0", "-1", "-2") or, relabelled,
// the master oscillator ("---", "Osc1", "Osc2").
class OscOctButton2 : public IndexSelectorButtons<3>
{
public:
    OscOctButton2();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setFocusColour (juce::Colour colour);
    void setOutlineColour (juce::Colour colour);
    void setBgColour (juce::Colour colour);
    void setTextColourOn (juce::Colour colour);
    void setTextColourOff (juce::Colour colour);
    void setButtonOnColour (juce::Colour colour);
    void setButtonColour (juce::Colour colour);
    void setFontSize (float size);
    void makeMasterOscSelector();

    juce::StringArray labels { "0", "-1", "-2" };
    juce::Colour backgroundColour;

private:
    void setButtonColours (float textOnFactor);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscOctButton2)
};
