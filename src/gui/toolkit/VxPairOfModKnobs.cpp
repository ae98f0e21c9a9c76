/*
 * Gives one parameter's two modulation slots equal halves of the component and passes colours and
 * parameter ids on to both. resized refreshes slotAreas through updateLayout before placing the
 * slots, so the areas match the current size.
 */
#include "gui/toolkit/VxPairOfModKnobs.h"

#include "gui/laf/VxStyleProperties.h"
#include "params/ParameterIds.h"

VxPairOfModKnobs::VxPairOfModKnobs()
{
    for (auto& slot : slots)
    {
        addAndMakeVisible (slot);
        slot.setBackgroundColour (themeColour (3));
        VxStyleProperties::writeNumber (slot.amountKnob, "fontsize", 0.73);
    }
}

VxPairOfModKnobs::~VxPairOfModKnobs() = default;

void VxPairOfModKnobs::attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    parameterId = id;
    // The ids count slots from 1 and the array from 0, hence n - 1.
    for (int n = 1; n <= 2; ++n)
        slots[n - 1].attachToParameters (state, ParameterIds::modSource (id, n), ParameterIds::modDepth (id, n));
}

void VxPairOfModKnobs::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    for (auto& slot : slots)
        slot.setBackgroundColour (colour);
    repaint();
}

void VxPairOfModKnobs::setOutlineColour (juce::Colour colour)
{
    for (auto& slot : slots)
        slot.setOutlineColour (colour);
    repaint();
}

void VxPairOfModKnobs::updateLayout()
{
    const int W = getWidth();
    const int H = getHeight();
    // The margin is 5 % of the shorter side: 200 x 40 gives p = 2 and two 96 x 36 slots, at x 2
    // and 102.
    const int b = juce::jmin (W, H);
    const int p = (int) ((float) b * 0.05f);
    const int half = W / 2;
    const int w = juce::jmax (0, half - 2 * p);
    const int h = juce::jmax (0, b - 2 * p);
    slotAreas.clearQuick();
    slotAreas.add ({ p, p, w, h });
    slotAreas.add ({ half + p, p, w, h });
}

void VxPairOfModKnobs::resized()
{
    updateLayout();
    for (int i = 0; i < 2; ++i)
        slots[i].setBounds (i < slotAreas.size() ? slotAreas[i] : juce::Rectangle<int>());
}
