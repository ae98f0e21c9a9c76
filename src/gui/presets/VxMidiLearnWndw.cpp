/*
 * Sends a parameter id to the editor services when one of its two buttons is clicked.
 * buttonClicked finds the services through servicesOfOwner, arms learning or clears the
 * assignment, and then dismisses the enclosing call-out box. The owner is held by a SafePointer,
 * so it may be deleted while the window is open.
 */
#include "gui/presets/VxMidiLearnWndw.h"

#include "gui/laf/VxCLAF_Base.h"

VxMidiLearnWndw::VxMidiLearnWndw (juce::Component* ownerComponent, const juce::String& id, juce::Colour bg,
                                  juce::Colour, juce::Colour buttonFace, juce::Colour buttonText,
                                  juce::Colour buttonOutline, juce::Colour buttonTextOn,
                                  const juce::String& controllerText)
    : owner (ownerComponent), parameterId (id), background (bg)
{
    for (auto* button : { &startButton, &deleteButton })
    {
        button->setColour (juce::TextButton::buttonColourId, buttonFace);
        // A pressed button takes the resting text colour as its face, so buttonTextOn has to
        // contrast with that.
        button->setColour (juce::TextButton::buttonOnColourId, buttonText);
        button->setColour (juce::TextButton::textColourOffId, buttonText);
        button->setColour (juce::TextButton::textColourOnId, buttonTextOn);
        button->setColour (juce::ComboBox::outlineColourId, buttonOutline);
        button->addListener (this);
        addAndMakeVisible (button);
    }

    assignedCaption.setColour (juce::Label::textColourId, juce::Colour (0xff777777));
    assignedCaption.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (assignedCaption);

    controllerLabel.setText (controllerText, juce::dontSendNotification);
    controllerLabel.setColour (juce::Label::textColourId, juce::Colour (0xffcccccc));
    controllerLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (controllerLabel);
}

VxMidiLearnWndw::~VxMidiLearnWndw()
{
    startButton.removeListener (this);
    deleteButton.removeListener (this);
}

void VxMidiLearnWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void VxMidiLearnWndw::resized()
{
    auto area = getLocalBounds().reduced (getWidth() / 16);
    // Integer division leaves a remainder that goes to the last label: a height of 83 gives rows
    // of 20, 20, 20 and 23.
    const int row = area.getHeight() / 4;
    const auto font = VxCLAF_Base::makeFont ("SemiBold", (float) row * 0.55f);
    assignedCaption.setFont (font);
    controllerLabel.setFont (font);

    startButton.setBounds (area.removeFromTop (row).reduced (0, 2));
    deleteButton.setBounds (area.removeFromTop (row).reduced (0, 2));
    assignedCaption.setBounds (area.removeFromTop (row));
    controllerLabel.setBounds (area);
}

EditorServices* VxMidiLearnWndw::servicesOfOwner() const
{
    // The owner may itself be the services, or sit below them; this window's own lookup comes
    // last, as a call-out box can live outside the editor's component tree. A deleted owner reads
    // as null and falls through.
    if (auto* services = dynamic_cast<EditorServices*> (owner.getComponent()))
        return services;
    if (owner != nullptr)
        if (auto* services = owner->findParentComponentOfClass<EditorServices>())
            return services;
    return findEditorServices();
}

void VxMidiLearnWndw::buttonClicked (juce::Button* button)
{
    if (button != &startButton && button != &deleteButton)
        return;

    if (auto* services = servicesOfOwner())
    {
        if (button == &startButton)
            services->armMidiLearn (parameterId);
        else
            services->clearMidiMapEntry (parameterId);
    }

    // Closes even when no services were found. dismiss only posts a message, so this window
    // outlives the call.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}
