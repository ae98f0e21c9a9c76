/*
 * Handles a strip of eight toggle buttons as one mouse surface. The buttons ignore the mouse, so
 * this component finds the button under the pointer and toggles it with a notification, through
 * which an attached parameter learns of the change. The handlers share target, the button last
 * under the pointer, and paintState, the value that a drag spreads. Button positions come from
 * setStepRects.
 */
#include "gui/midifxunits/NoteEcho_Buttonx16.h"

#include "gui/midifxunits/VxMidiFX_UnitPanel.h"

NoteEcho_Buttonx16::NoteEcho_Buttonx16()
{
    setTooltip ("Sets the step on/off");
    for (int i = 0; i < 8; ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        b.setButtonText (juce::String (i + 1));
        b.setLookAndFeel (&buttonLook.get());
        b.setClickingTogglesState (true);
        // Without this a button would capture the press and the drag could not move on to its
        // neighbours.
        b.setInterceptsMouseClicks (false, false);
        b.setTooltip ("Step On/Off: ");
        b.setToggleState (true, juce::dontSendNotification);
        b.setColour (juce::TextButton::textColourOffId, themeColour (36).darker (0.3f));
        b.setColour (juce::TextButton::textColourOnId, themeColour (36));
    }
    applyColourTheme();
}

NoteEcho_Buttonx16::~NoteEcho_Buttonx16()
{
    // The attachments are tied to the buttons and parameters, so they go first.
    attachments.clear();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void NoteEcho_Buttonx16::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    // Old attachments are removed before new ones are made, so a button is not bound twice. A step
    // whose parameter does not exist is skipped and its button stays unattached.
    attachments.clear();
    for (int n = 1; n <= 8; ++n)
    {
        const auto id = "fx_necho_steponoff" + juce::String (n);
        if (state.getParameter (id) != nullptr)
            attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, buttons[n - 1]));
    }
}

void NoteEcho_Buttonx16::restoreFromTree (const juce::ValueTree& tree)
{
    for (int n = 1; n <= 8; ++n)
        VxMidiFX_UnitPanel::restoreToggle (buttons[n - 1], tree, "fx_necho_steponoff" + juce::String (n));
}

void NoteEcho_Buttonx16::setStepRects (const juce::Array<juce::Rectangle<int>>& rects)
{
    stepRects = rects;
    resized();
}

void NoteEcho_Buttonx16::resized()
{
    // The first rectangle sets the width for all buttons. juce::Array returns an empty rectangle
    // for an index past its end, so missing steps land at x = 0.
    const int w = stepRects.isEmpty() ? 0 : stepRects[0].getWidth();
    for (int i = 0; i < 8; ++i)
        buttons[i].setBounds (stepRects[i].getX(), 0, w, getHeight());
}

void NoteEcho_Buttonx16::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (38));
}

void NoteEcho_Buttonx16::applyColourTheme()
{
    // Theme 2 replaces the base colour for both states; theme 11 changes only the on colour.
    const auto a = themeIndex == 2 ? themeColour (24) : themeColour (36);
    const auto on = themeIndex == 11 ? themeColour (24).darker (0.2f) : a;
    for (auto& b : buttons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, on);
        b.setColour (juce::TextButton::buttonColourId, a.darker (0.9f));
        b.getProperties().set ("bgcolor", juce::String::toHexString ((int) themeColour (38).getARGB()));
    }
    repaint();
}

juce::TextButton* NoteEcho_Buttonx16::buttonAt (juce::Point<int> position)
{
    for (auto& b : buttons)
        if (b.isEnabled() && b.getBounds().contains (position))
            return &b;
    return nullptr;
}

void NoteEcho_Buttonx16::setOver (juce::TextButton* button, bool over)
{
    if (button != nullptr)
        button->setState (over ? juce::Button::buttonOver : juce::Button::buttonNormal);
}

void NoteEcho_Buttonx16::mouseDown (const juce::MouseEvent& e)
{
    target = buttonAt (e.getPosition());
    if (target == nullptr)
        return;
    // The state is read back after the toggle: pressing a step that is on stores false, and
    // dragging over the next steps switches them off too.
    target->setToggleState (! target->getToggleState(), juce::sendNotification);
    paintState = target->getToggleState();
}

void NoteEcho_Buttonx16::mouseDrag (const juce::MouseEvent& e)
{
    // The buttons start at y = 0, so testing there lets the pointer drift up or down during a
    // drag.
    auto* found = buttonAt ({ e.x, 0 });
    setOver (target, false);
    // Acts only on entering another button, so moving within one sends no repeated notifications.
    if (found != nullptr && found != target)
        found->setToggleState (paintState, juce::sendNotification);
    target = found;
}

void NoteEcho_Buttonx16::mouseUp (const juce::MouseEvent&)
{
    target = nullptr;
}

void NoteEcho_Buttonx16::mouseMove (const juce::MouseEvent& e)
{
    // The old button loses its highlight before the new one gets it, which also works when both
    // are the same.
    setOver (target, false);
    target = buttonAt (e.getPosition());
    setOver (target, true);
}

void NoteEcho_Buttonx16::mouseEnter (const juce::MouseEvent& e)
{
    target = buttonAt (e.getPosition());
    setOver (target, true);
    if (target != nullptr)
        target->repaint();
}

void NoteEcho_Buttonx16::mouseExit (const juce::MouseEvent&)
{
    setOver (target, false);
    target = nullptr;
}
