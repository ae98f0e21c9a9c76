/*
 * Offers three modes as a button row styled and laid out by SeqDirButton's static helpers, and
 * passes mode changes on to a callback.
 */
#include "gui/modsrc/StepMpeSlfoModeButton.h"

#include "gui/modsrc/SeqDirButton.h"

StepMpeSlfoModeButton::StepMpeSlfoModeButton() : ChoiceButtonBase (3, true)
{
    setUpButtons ({ "StpSEQ", "MPenv", "----" }, look.get());
    joinEdges (false);
    SeqDirButton::styleButtons (*this);
}

StepMpeSlfoModeButton::~StepMpeSlfoModeButton()
{
    // The look is released before the base's buttons are, so they drop it here.
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void StepMpeSlfoModeButton::resized()
{
    SeqDirButton::layoutCentredRow (*this, 0.33f);
}

void StepMpeSlfoModeButton::attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    bindTo (state, parameterId);
    // Set only after binding, so changes made during bindTo() do not reach onModeChange.
    bound = true;
}

int StepMpeSlfoModeButton::getSelectedIndex() const
{
    const double v = hiddenSlider.getValue();
    // The index is kept within the existing buttons, whatever the slider holds.
    return v < 0.0 ? 0 : juce::jlimit (0, getNumButtons() - 1, (int) v);
}

void StepMpeSlfoModeButton::sliderValueChanged (juce::Slider* slider)
{
    ChoiceButtonBase::sliderValueChanged (slider);
    if (bound && onModeChange != nullptr)
        onModeChange (getSelectedIndex());
}
