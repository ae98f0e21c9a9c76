/*
 * Extends the learning window with a two-state mode switch placed above the inherited controls. A
 * click on the switch is handled here and written straight to the caller's flag and state tree,
 * while other buttons go to the base class, which closes the box. The switch and the flag are
 * opposites: switch on means the flag is false.
 */
#include "gui/toolkit/VxMidiLearnWndw2.h"

VxMidiLearnWndw2::VxMidiLearnWndw2 (juce::ValueTree tree, int index, juce::Component* ownerComponent,
                                    juce::Component* flagOwnerComponent, bool& flag, const juce::String& id,
                                    juce::Colour bg, juce::Colour caption, juce::Colour button,
                                    juce::Colour buttonOn, juce::Colour buttonTextOff, juce::Colour buttonTextOn,
                                    const juce::String& controllerText)
    : VxMidiLearnWndw (ownerComponent, id, bg, caption, button, buttonOn, buttonTextOff, buttonTextOn,
                       controllerText),
      stateTree (tree), macroIndex (index), flagOwner (flagOwnerComponent), momentaryFlag (flag)
{
    addAndMakeVisible (modeCaption);
    modeCaption.setLookAndFeel (&labelLook.get());
    modeCaption.setJustificationType (juce::Justification::centred);
    modeCaption.setEditable (false);
    modeCaption.setColour (juce::Label::backgroundColourId, bg);
    modeCaption.getProperties().set ("fontsize", 0.85);
    modeCaption.getProperties().set ("fontface", "Medium");
    modeCaption.setColour (juce::Label::textColourId, juce::Colour (0xffcccccc));

    addAndMakeVisible (modeToggle);
    modeToggle.setLookAndFeel (&toggleLook.get());
    modeToggle.setClickingTogglesState (true);
    modeToggle.setTooltip ("Selects the button mode");
    modeToggle.getProperties().set ("bgcolor", juce::String::toHexString ((int) bg.getARGB()));
    modeToggle.getProperties().set ("choice1", "Momentary");
    modeToggle.getProperties().set ("choice2", "Toggle");
    modeToggle.getProperties().set ("fontsize", 0.57);
    modeToggle.setColour (juce::TextButton::buttonColourId, bg.darker (0.9f));
    modeToggle.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    modeToggle.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff707070));
    modeToggle.setColour (juce::TextButton::textColourOnId, bg);
    // The state is set silently and before the listener is added, so opening the window writes
    // nothing back.
    modeToggle.setToggleState (! flag, juce::dontSendNotification);
    modeToggle.addListener (this);
}

VxMidiLearnWndw2::~VxMidiLearnWndw2()
{
    // Runs before the base destructor, which detaches only its own controls, so these two have to
    // drop their looks here.
    modeToggle.removeListener (this);
    modeToggle.setLookAndFeel (nullptr);
    modeCaption.setLookAndFeel (nullptr);
}

void VxMidiLearnWndw2::resized()
{
    const int W = getWidth(), H = getHeight();
    // With a height of 210 the margin is 8 and 194 remain: 54 go to the mode block, two gaps take
    // 11 and 10, and the base class lays out the last 119. The second gap is smaller because it is
    // 8% of what the first one left.
    auto inner = getLocalBounds().reduced ((int) (0.07f * (float) W), (int) (0.04f * (float) H));
    auto block = inner.removeFromTop ((int) (0.28f * (float) inner.getHeight()));
    for (int gap = 0; gap < 2; ++gap)
        inner.removeFromTop ((int) (0.08f * (float) inner.getHeight()));

    modeCaption.setBounds (block.removeFromTop ((int) (0.4f * (float) block.getHeight())).reduced (1));
    block.removeFromTop (1);
    modeToggle.setBounds (block.reduced (1));

    layoutLearnControls (inner);
}

void VxMidiLearnWndw2::buttonClicked (juce::Button* button)
{
    if (button != &modeToggle)
    {
        VxMidiLearnWndw::buttonClicked (button);
        return;
    }

    // The button has already flipped when this runs. Switch on stores false in the flag and 1 in
    // the tree, under "macrobutton_mode1" for index 0; the tree is still written when the flag's
    // owner is gone. The null undo manager keeps the change out of undo.
    const bool toggle = modeToggle.getToggleState();
    if (flagOwner != nullptr)
        momentaryFlag = ! toggle;
    if (stateTree.isValid())
        stateTree.setProperty ("macrobutton_mode" + juce::String (macroIndex + 1), toggle ? 1 : 0, nullptr);
}
