#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableNumbBox.h"

// The VIBRATO strip: rate, delay, fade and the depth for each oscillator in
// one row of number boxes beside a "VIBRATO" tab. Osc3 and Osc4 show only
// for the vector oscillator (type index 4).
class Torvin_2VcoVibPanel : public VxGuiBase
{
public:
    static constexpr int numBoxes = 7;

    Torvin_2VcoVibPanel();
    ~Torvin_2VcoVibPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void resized() override;
    void applyColourTheme() override;
    void updateBackgroundImage();

    static juce::String rateText (double v);
    static juce::String timeText (double v);
    static juce::String percentText (double v);
    static juce::Colour captionColour (int theme, juce::Colour role24) noexcept;

    // The oscillator type index (0 .. 5), written by the owner before it lays
    // the strip out; -1 while unknown (laid out as for any type but 4).
    int oscillatorTypeIndex = -1;

    juce::DrawableImage backgroundImage;
    VxModulatableNumbBox rate { "Rate", 0.28f, false };
    VxModulatableNumbBox delay { "Delay", 0.28f, true };
    VxModulatableNumbBox fade { "Fade", 0.28f, true };
    VxModulatableNumbBox osc1 { "Osc1", 0.28f, true };
    VxModulatableNumbBox osc2 { "Osc2", 0.28f, true };
    VxModulatableNumbBox osc3 { "Osc3", 0.28f, true };
    VxModulatableNumbBox osc4 { "Osc4", 0.28f, true };
    VxModulatableNumbBox* boxes[numBoxes] { &rate, &delay, &fade, &osc1, &osc2, &osc3, &osc4 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_2VcoVibPanel)
};
