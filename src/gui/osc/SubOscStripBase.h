#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_ChoiseButton.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/OscOctButton2.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxButtonAttachment.h"

// The sub-oscillator strip that several oscillator modes show: title, a
// tri/rect waveform button, an octave selector and a master selector, all
// bound to the one sub oscillator's parameters. The subclasses set the
// title, fonts, colours and layout constants of each mode.
class SubOscStripBase : public VxGuiBase
{
public:
    // Vertical layout constants, fractions of the space still free.
    struct VerticalLayout
    {
        int contentKind = 0;     // 0: 2OSC, 1: PD OSC, 2: Mod OSC content area
        float titleRow = 0.19f, titleInsetX = 0.08f, titleInsetY = 0.19f;
        float titleGap = 0.048f, bottomMargin = 0.048f;
        float waveRow = 0.20f, waveInsetX = 0.05f, waveInsetY = 0.15f;
        float blockGap = 0.12f;
        bool fullWidthLabels = false;
        float selectorInset = 0.05f;
    };

    SubOscStripBase (const juce::String& title, const juce::String& waveTooltip, bool outlinedWaveButton, bool pluckColours);
    ~SubOscStripBase() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // Waveform off, octave button `octaveIndex` on, master "---" on, with notification.
    void resetToDefaults (int octaveIndex);

    void resized() override;
    void applyColourTheme() override;
    void rebuildBackground();

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_ChoiseButton> choiceLook;
    juce::Rectangle<float> backgroundArea;
    MappableButton waveButton;
    juce::Label titleLabel, octaveLabel, masterLabel;
    OscOctButton2 octaveSelector, masterSelector;
    juce::DrawablePath bodyPath, outlinePath;
    juce::DrawableComposite background;
    std::vector<std::unique_ptr<VxButtonAttachment>> attachments;

protected:
    void setLabelFonts (double titleSize, const juce::String& titleFace, double captionSize);
    void layoutVertical (const VerticalLayout& l);
    void layoutHorizontal();

    bool horizontal = false;
    VerticalLayout vertical;
    const bool pluckColours;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubOscStripBase)
};
