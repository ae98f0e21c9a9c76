/*
 * Builds the pop-up body that starts or clears the MIDI assignment of one parameter and routes the
 * click to the editor's services. A click goes through buttonClicked to servicesOfOwner, which
 * looks for the receiver by way of the owner component, and afterwards the surrounding call-out
 * box is dismissed. The owner is held weakly, so it may be deleted while the window is still open.
 */
#include "gui/toolkit/VxMidiLearnWndw.h"

#include "gui/laf/VxCLAF_Base.h"

VxMidiLearnWndw::VxMidiLearnWndw (juce::Component* ownerComponent, const juce::String& id, juce::Colour bg,
                                  juce::Colour, juce::Colour button, juce::Colour buttonOn, juce::Colour buttonTextOff,
                                  juce::Colour buttonTextOn, const juce::String& controllerText)
    : owner (ownerComponent), parameterId (id), background (bg)
{
    for (auto* b : { &startButton, &deleteButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (&buttonLook.get());
        b->getProperties().set ("bgcolor", juce::String::toHexString ((int) bg.getARGB()));
        b->getProperties().set ("outlinecolor", juce::String::toHexString ((int) bg.brighter (0.5f).getARGB()));
        b->getProperties().set ("corner", 4.0);
        b->setColour (juce::TextButton::buttonOnColourId, buttonOn);
        b->setColour (juce::TextButton::buttonColourId, button.darker (0.1f));
        b->setColour (juce::TextButton::textColourOffId, buttonTextOff);
        b->setColour (juce::TextButton::textColourOnId, buttonTextOn);
        b->addListener (this);
    }

    controllerLabel.setText (controllerText, juce::dontSendNotification);
    for (auto* label : { &assignedCaption, &controllerLabel })
    {
        addAndMakeVisible (label);
        label->setLookAndFeel (&labelLook.get());
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->setColour (juce::Label::backgroundColourId, bg);
        label->getProperties().set ("fontsize", 0.85);
        label->getProperties().set ("fontface", "Medium");
    }
    assignedCaption.setColour (juce::Label::textColourId, juce::Colour (0xff777777));
    controllerLabel.setColour (juce::Label::textColourId, juce::Colour (0xffcccccc));
}

VxMidiLearnWndw::~VxMidiLearnWndw()
{
    startButton.removeListener (this);
    deleteButton.removeListener (this);
    // The shared looks are declared after these controls and so are destroyed before them; each
    // control has to let go of its look first.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &startButton, &deleteButton, &assignedCaption,
                                                                       &controllerLabel })
        c->setLookAndFeel (nullptr);
    if (owner != nullptr)
        owner->repaint();
}

void VxMidiLearnWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void VxMidiLearnWndw::resized()
{
    const int W = getWidth(), H = getHeight();
    layoutLearnControls (getLocalBounds().reduced ((int) (0.07f * (float) W), (int) (0.1f * (float) H)));
}

// Each fraction is taken of the height still left, not of the whole. For an inner height of 80:
// start button 16, gap 9 of 64, delete button 16 of 55, gap 7 of 39, then two labels of 13 out of
// 32, the second pinned to the bottom with 6 between them.
void VxMidiLearnWndw::layoutLearnControls (juce::Rectangle<int> inner)
{
    const int buttonHeight = (int) (0.2f * (float) inner.getHeight());
    startButton.setBounds (inner.removeFromTop (buttonHeight));
    inner.removeFromTop (juce::jmin (inner.getHeight(), (int) (0.15f * (float) inner.getHeight())));
    deleteButton.setBounds (inner.removeFromTop (juce::jmin (inner.getHeight(), buttonHeight)));
    inner.removeFromTop (juce::jmin (inner.getHeight(), (int) (0.2f * (float) inner.getHeight())));
    const int captionHeight = (int) (0.43f * (float) inner.getHeight());
    assignedCaption.setBounds (inner.removeFromTop (captionHeight));
    controllerLabel.setBounds (inner.removeFromBottom (juce::jmin (inner.getHeight(), captionHeight)));
}

// Tries the owner itself, then its parents, then this window's own lookup. A deleted owner reads
// as null, which dynamic_cast accepts, so the search falls through to the last step; buttonClicked
// checks the result for null.
EditorServices* VxMidiLearnWndw::servicesOfOwner() const
{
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

    // The box is dismissed even if no services were found. Dismissal is posted as a message, so
    // this window isn't deleted inside its own click callback.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}
