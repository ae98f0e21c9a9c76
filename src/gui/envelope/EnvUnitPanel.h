#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "gui/envelope/EnvDispBg.h"
#include "gui/envelope/EnvGraphComp.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_PnameNumbBox.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxModulatableKnob.h"
#include "gui/toolkit/VxSliderAttachment.h"

// One envelope: A, D, S, R knobs with two modulation slots each, the Vel, AS
// and DRS number boxes and the envelope's picture. Any value change redraws
// the picture 10 ms later (one redraw per burst).
class EnvUnitPanel : public juce::Component,
                     public juce::Timer
{
public:
    EnvUnitPanel();
    ~EnvUnitPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, int unit);
    void setColourTheme (int theme);
    void initialiseValues();
    void resized() override;
    void timerCallback() override;

    // Parameter id of control `suffix` ("_atk" ...) for this unit.
    juce::String parameterId (const juce::String& suffix) const;
    juce::String formatTime (double value, bool attackTable) const;
    static juce::String formatTime (float seconds);
    static juce::String percentText (double value);

    juce::Colour colour (int role) const noexcept { return palette->getColour (role, themeIndex); }

    int unitIndex = 0;
    int themeIndex = 0;
    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::SharedResourcePointer<VxCLAF_PnameNumbBox> numbBoxLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::Label title;
    VxModulatableKnob knobs[4] { VxModulatableKnob (2), VxModulatableKnob (2), VxModulatableKnob (2), VxModulatableKnob (2) };
    FxKnob boxes[3];
    EnvDispBg backdrop;
    EnvGraphComp graph;
    juce::dsp::LookupTableTransform<float> attackTimeTable, decayReleaseTimeTable;
    float minTime = 0.002f, maxTime = 20.0f;
    double boxVelocityOffset = 0.033;
    std::vector<std::unique_ptr<VxSliderAttachment>> attachments;

    VxModulatableKnob& attackKnob() noexcept { return knobs[0]; }
    VxModulatableKnob& decayKnob() noexcept { return knobs[1]; }
    VxModulatableKnob& sustainKnob() noexcept { return knobs[2]; }
    VxModulatableKnob& releaseKnob() noexcept { return knobs[3]; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvUnitPanel)
};
