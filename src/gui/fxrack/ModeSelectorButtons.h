#pragma once

#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/laf/VxCLAF_FtypeButton.h"
#include "gui/toolkit/MappableButton.h"

// A column of radio buttons (three, or two) for a parameter valued 0 .. count
// - 1, bound through a hidden slider. The mode selectors of the rack units
// (filter type, vowel character, crusher mode, overdrive/distortion) differ
// only in texts, tooltip, count, proportions and background role.
class ModeSelectorButtons : public juce::Component
{
public:
    ModeSelectorButtons (const juce::StringArray& texts, const juce::String& tooltip, float heightFactor,
                         float gapFactor, int count = 3, int backgroundRole = 43);
    ~ModeSelectorButtons() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    void setColourTheme (int theme);
    // Sets the value as a restore does, then shows the matching button.
    void selectValue (float value);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // A click on button i (the framework has turned it on).
    void buttonClicked (int index);
    // The hidden slider's value changed.
    void followSlider();

    // Runs after every click.
    std::function<void()> onClickDone;

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::SharedResourcePointer<VxCLAF_FtypeButton> look;
    static constexpr int maxButtons = 3;
    const int numButtons;
    int selectedIndex = 0;
    int themeIndex = 0;
    MappableButton buttons[maxButtons];
    juce::Slider hiddenSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    void applyColours (int theme, bool construction);
    int sliderIndex() const;

    const float heightFactor, gapFactor;
    const int backgroundRole;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeSelectorButtons)
};
