/*
 * Builds a row of six direction buttons on top of ChoiceButtonBase, which holds the buttons and
 * the hidden slider. The styling and row layout are static, so other selectors of the same base
 * can share them.
 */
#include "gui/modsrc/SeqDirButton.h"

#include "gui/laf/GuiColourPalette.h"

SeqDirButton::SeqDirButton() : ChoiceButtonBase (6, true)
{
    setUpButtons ({ ">", "<", "><1", "><2", "R1", "R2" }, look.get());
    joinEdges (false);
    styleButtons (*this);
    for (auto* b : buttons)
        b->setTooltip ("Selects the running direction");
    hiddenSlider.setName ("Seq Dir");
}

SeqDirButton::~SeqDirButton()
{
    // The look is a member of this class and is released before the base's buttons, so they must
    // let go of it first.
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void SeqDirButton::styleButtons (ChoiceButtonBase& selector)
{
    juce::SharedResourcePointer<GuiColourPalette> palette;
    const auto on = palette->getFixedColour (1068);
    for (auto* b : selector.buttons)
    {
        b->getProperties().set ("bgcolor", "0");
        b->setColour (juce::TextButton::buttonOnColourId, on);
        // The off state uses the on colour at alpha 89 of 255, about 35 percent.
        b->setColour (juce::TextButton::buttonColourId, on.withAlpha ((juce::uint8) 89));
        b->setColour (juce::TextButton::textColourOffId, on);
        b->setColour (juce::TextButton::textColourOnId, palette->getFixedColour (1070));
    }
}

void SeqDirButton::layoutCentredRow (ChoiceButtonBase& selector, float fraction)
{
    const int w = juce::jmax (selector.getWidth() - 2, 0), h = juce::jmax (selector.getHeight() - 2, 0);
    const int n = selector.getNumButtons();
    // Width 212 with six buttons at 0.16 gives w = 210, bw = 33 and x0 = (210 - 198) / 2 + 1 = 7;
    // the pixels lost to truncation are split between both sides.
    const int bw = (int) (fraction * (float) w);
    const int x0 = (w - n * bw) / 2 + 1;
    for (int i = 0; i < n; ++i)
        selector.getButton (i).setBounds (x0 + i * bw, 1, juce::jmax (bw, 0), h);
}

void SeqDirButton::resized()
{
    layoutCentredRow (*this, 0.16f);
}

void SeqDirButton::attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    bindTo (state, parameterId);
}
