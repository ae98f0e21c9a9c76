/*
 * Runs a row of step toggles in which the row, not the buttons, handles the mouse. Presses, drags,
 * restores, resets and shifts all end in setToggleState with a synchronous notification, which
 * also carries the change to an attached parameter. Button state changes start a short timer that
 * gathers a burst into one onStepsChanged call. The layout depends on setStepRects and
 * setNumVisibleSteps agreeing on the number of steps before resized runs.
 */
#include "gui/arp/Arp_Buttonx16.h"

#include "gui/arp/ArpColours.h"

Arp_Buttonx16::Arp_Buttonx16 (int unit) : unitIndex (unit)
{
    for (auto& b : buttons)
    {
        addAndMakeVisible (b);
        b.setButtonText ("OnOff");
        b.setClickingTogglesState (true);
        b.setLookAndFeel (&look.get());
        // With the buttons deaf to the mouse, events reach the row, which lets one drag cross
        // several steps.
        b.setInterceptsMouseClicks (false, false);
        // Starting a running timer again restarts its wait, so shifting 16 steps leads to one
        // callback. Hover changes count as state changes too and also start it.
        b.onStateChange = [this]
        {
            if (onStepsChanged)
                startTimer (0, 50);
        };
    }
    const auto u = ArpColours::unitColour (*palette, unitIndex, 0);
    const auto b = palette->getColour (42, 0);
    for (auto& btn : buttons)
    {
        btn.setColour (juce::TextButton::buttonOnColourId, ArpColours::brighter (u, 0.7f));
        btn.setColour (juce::TextButton::buttonColourId, ArpColours::brighter (u, 0.5f));
        btn.setColour (juce::TextButton::textColourOffId, ArpColours::brighter (b, 1.0f));
        btn.setColour (juce::TextButton::textColourOnId, b);
    }
    setNumVisibleSteps (16);
}

Arp_Buttonx16::~Arp_Buttonx16()
{
    // Attachments let go of the buttons first, then the buttons drop their pointer to the shared
    // look before this row releases its hold on it.
    stopTimer (0);
    attachments.clear();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void Arp_Buttonx16::timerCallback (int timerId)
{
    if (timerId != 0)
        return;
    // The timer would repeat every 50 ms, so stopping it here makes it fire once per burst.
    stopTimer (0);
    if (onStepsChanged)
        onStepsChanged();
}

void Arp_Buttonx16::applyColourTheme()
{
    const auto u = ArpColours::unitColour (*palette, unitIndex, themeIndex);
    const auto b = themeColour (42);
    for (auto& btn : buttons)
    {
        btn.setColour (juce::TextButton::buttonOnColourId, u);
        btn.setColour (juce::TextButton::buttonColourId, b);
        btn.setColour (juce::TextButton::textColourOffId, ArpColours::darker (u, 0.6f));
        btn.setColour (juce::TextButton::textColourOnId, b);
    }
    repaint();
}

void Arp_Buttonx16::setStepButtonText (const juce::String& text)
{
    for (auto& b : buttons)
        b.setButtonText (text);
}

void Arp_Buttonx16::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                                      bool defaultOn)
{
    // Old attachments go first, so that a button never follows two parameters at once.
    attachments.clear();
    // Parameter names count from 1: button 0 uses the prefix plus "1". A step without a parameter
    // stays unattached but still works as a toggle.
    for (int i = 0; i < numSteps; ++i)
        if (auto* p = state.getParameter (prefix + juce::String (i + 1)))
            attachments.add (new juce::ButtonParameterAttachment (*p, buttons[i], state.undoManager));
    defaultState = defaultOn;
}

// A step whose key is absent keeps its present state. Values are read as text and then as numbers,
// so "1.0" turns a step on and "0.0" turns it off.
void Arp_Buttonx16::restoreFromTree (const juce::ValueTree& tree, const juce::String& prefix)
{
    for (int i = 0; i < numSteps; ++i)
    {
        const juce::Identifier id (prefix + juce::String (i + 1));
        if (tree.hasProperty (id))
            buttons[i].setToggleState (tree.getProperty (id).toString().getDoubleValue() > 0.5, juce::sendNotificationSync);
    }
}

// Resets all 32 steps, hidden ones included, to the default given to attachParameters, or to off
// before that call.
void Arp_Buttonx16::resetToDefault()
{
    for (auto& b : buttons)
        b.setToggleState (defaultState, juce::sendNotificationSync);
}

void Arp_Buttonx16::setNumVisibleSteps (int count)
{
    // Hidden steps keep their state and show it again when the count grows.
    visibleSteps = juce::jlimit (0, numSteps, count);
    for (int i = 0; i < numSteps; ++i)
        buttons[i].setVisible (i < visibleSteps);
}

void Arp_Buttonx16::setStepsEnabled (const juce::Array<bool>& enabled)
{
    // An array shorter than the row leaves the remaining steps as they were.
    for (int i = 0; i < juce::jmin (numSteps, enabled.size()); ++i)
        buttons[i].setEnabled (enabled[i]);
}

juce::Array<bool> Arp_Buttonx16::getStepStates (int count) const
{
    juce::Array<bool> states;
    for (int i = 0; i < juce::jlimit (0, numSteps, count); ++i)
        states.add (buttons[i].getToggleState());
    return states;
}

void Arp_Buttonx16::setStepRects (const juce::Array<juce::Rectangle<int>>& rects)
{
    stepRects = rects;
}

// Rotates the first count steps and leaves later ones alone. With four steps on, off, off, off,
// direction 0 gives off, off, off, on, and another direction gives off, on, off, off. States are
// copied beforehand because setting buttons in place would overwrite values still to be read.
void Arp_Buttonx16::shiftSteps (int direction, int count)
{
    const int n = juce::jlimit (0, numSteps, count);
    if (n < 2)
        return;
    auto states = getStepStates (n);
    juce::Array<bool> moved;
    for (int i = 0; i < n; ++i)
        moved.add (direction == 0 ? states[(i + 1) % n] : states[(i + n - 1) % n]);
    for (int i = 0; i < n; ++i)
        buttons[i].setToggleState (moved[i], juce::sendNotificationSync);
}

void Arp_Buttonx16::resized()
{
    const int n = stepRects.size();
    // While the rectangles and the visible count disagree, the buttons keep their old bounds.
    // setStepRects only stores the rectangles, so a resized call has to follow it.
    if (n == 0 || n != visibleSteps)
        return;
    const int x0 = stepRects[0].getX(), w0 = stepRects[0].getWidth();
    // Only the first rectangle sets the spacing, so equal column widths are assumed: with x 10 and
    // width 20, button 3 starts at 70.
    for (int i = 0; i < n; ++i)
        buttons[i].setBounds (x0 + i * w0, 0, w0, juce::jmax (getHeight(), 0));
    dragHitHeight = getHeight() / 2;
}

juce::TextButton* Arp_Buttonx16::buttonAt (juce::Point<int> p)
{
    // Hidden or disabled steps are never returned, so neither hover nor clicks nor drags can reach
    // them.
    for (auto& b : buttons)
        if (b.getBounds().contains (p) && b.isVisible() && b.isEnabled() && isEnabled())
            return &b;
    return nullptr;
}

void Arp_Buttonx16::mouseMove (const juce::MouseEvent& e)
{
    if (current != nullptr)
        current->setState (juce::Button::buttonNormal);
    current = buttonAt (e.getPosition());
    if (current != nullptr)
        current->setState (juce::Button::buttonOver);
}

void Arp_Buttonx16::mouseEnter (const juce::MouseEvent& e)
{
    mouseMove (e);
}

void Arp_Buttonx16::mouseExit (const juce::MouseEvent&)
{
    if (current != nullptr)
        current->setState (juce::Button::buttonNormal);
    current = nullptr;
}

void Arp_Buttonx16::mouseDown (const juce::MouseEvent& e)
{
    current = buttonAt (e.getPosition());
    if (current == nullptr)
        return;
    current->setToggleState (! current->getToggleState(), juce::sendNotificationSync);
    // Read after the flip, so a drag spreads the new state and not the old one.
    dragState = current->getToggleState();
}

void Arp_Buttonx16::mouseDrag (const juce::MouseEvent& e)
{
    // The row's middle height replaces the pointer's own, so a drag that slips above or below the
    // row still finds its step.
    auto* found = buttonAt ({ e.x, dragHitHeight });
    if (current != nullptr)
        current->setState (juce::Button::buttonNormal);
    // Skipping the current button avoids setting the same step again on each small movement.
    if (found != nullptr && found != current)
        found->setToggleState (dragState, juce::sendNotificationSync);
    if (found != nullptr || current != nullptr)
        current = found;
}

void Arp_Buttonx16::mouseUp (const juce::MouseEvent&)
{
    current = nullptr;
}
