#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_PortModeButton.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"
#include "gui/toolkit/VxButtonAttachment.h"

// The portamento tile: a modulatable amount knob and the Rate / Time switch.
class PortPanel : public VxGuiBase
{
public:
    using PortModeButtonLook = VxCLAF_PortModeButton;

    PortPanel();
    ~PortPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override { knob.setValuePopupEnabled (on); }
    // Binds "synth_portmode" to the switch and "synth_port" with its two slots to the knob.
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    // The knob's text: "<n> %" in Rate mode, a time in ms or sec in Time mode.
    static juce::String portamentoText (double value, bool timeMode);

    const juce::Path& getTilePath() const noexcept { return tilePath; }

    juce::SharedResourcePointer<PortModeButtonLook> modeLook;
    VxModulatableKnob knob { 2 };
    MappableButton modeButton;
    juce::DrawableComposite backgroundLayer;
    juce::DrawablePath tileFill, tileFrame, tileEdge;

private:
    void applyColours();
    void rebuildTile();

    juce::Path tilePath;
    std::unique_ptr<VxButtonAttachment> modeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PortPanel)
};
