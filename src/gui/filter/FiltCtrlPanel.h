/*
 * Declares the knobs and number boxes of one filter unit, with the unit chosen once by the
 * constructor flag. That constant flag decides the unit's number, index and theme colour, so one
 * class serves both units.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "gui/laf/VxCLAF_PnameNumbBox.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The sound controls of one filter unit: Cutoff (three modulation slots),
// Reso (two), and the Drive and Key number boxes. Unit 2 is unit 1's mirror.
class FiltCtrlPanel : public VxGuiBase
{
public:
    explicit FiltCtrlPanel (bool isFirstUnit);
    ~FiltCtrlPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void resetToDefaults();
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    int unitNumber() const noexcept { return isFirstUnit ? 1 : 2; }
    // Zero-based, while unitNumber is one-based: the first unit gives 0 here and 1 there.
    int unitIndex() const noexcept { return isFirstUnit ? 0 : 1; }
    juce::Colour unitColour() const noexcept { return themeColour (isFirstUnit ? 24 : 25); }

    juce::String cutoffText (double v) const;
    static juce::String resoText (double v);
    static juce::String numberBoxText (double v);

    const bool isFirstUnit;
    // Declared ahead of the knobs, so this hold on the shared look lasts until they are destroyed.
    juce::SharedResourcePointer<VxCLAF_PnameNumbBox> numbBoxLook;
    VxModulatableKnob cutoff { 3 };
    VxModulatableKnob reso { 2 };
    FxKnob drive, key;
    // Members are destroyed in reverse order, so these attachments go before the knobs declared
    // above them.
    std::vector<std::unique_ptr<VxSliderAttachment>> attachments;
    juce::dsp::LookupTableTransform<float> cutoffTable;

private:
    void setUpKnob (VxModulatableKnob& knob, const juce::String& name, double fontSize, int thumbRole, const juce::String& tip);
    void setUpNumberBox (FxKnob& box, const juce::String& name, const juce::String& tip);
    void notifyPoleRule();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltCtrlPanel)
};
