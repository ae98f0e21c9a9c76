/*
 * Declares the envelope selector for one filter unit, a choice button group that owns its look and
 * its backdrop shapes.
 */
#pragma once

#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/toolkit/ChoiceButtonBase.h"

// Envelope source of one filter unit: "Env1" .. "Env4" in a column.
class FiltEnvSrcButton : public ChoiceButtonBase
{
public:
    FiltEnvSrcButton();
    ~FiltEnvSrcButton() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, int unit);
    void resized() override;
    void applyColourTheme() override;
    void updateBackground();

    // Follows unitIndex, which stays 0 until attachToParameter sets it, so an unattached selector
    // shows the first unit's colour.
    juce::Colour unitColour() const noexcept { return themeColour (unitIndex == 0 ? 24 : 25); }
    static juce::Colour offTextGrey (int theme) noexcept;
    static juce::Colour outlineFor (juce::Colour unit, int theme) noexcept;

    juce::SharedResourcePointer<VxCLAF_FlatButton> look;
    int unitIndex = 0;
    juce::DrawablePath face, frame;
    // Declared after its children, so it is destroyed first and the destructor has to empty it
    // beforehand.
    juce::DrawableComposite backgroundGroup;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltEnvSrcButton)
};
