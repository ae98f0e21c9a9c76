/*
 * Switches the path timing between one global control and five segment rows that share the same
 * area. The toggle state of indivSwitch is the only record of the mode: updateTimingMode reads it
 * and shows one set or the other. attachParameters binds the switch and all time controls, then
 * brings the visibility in line. setPathMode further decides whether the last segment is shown.
 */
#include "gui/vecosc/PathTimePanel.h"
#include "gui/toolkit/VxButtonAttachment.h"

PathTimePanel::PathTimePanel()
{
    addAndMakeVisible (caption);
    caption.setText ("Time", juce::dontSendNotification);
    caption.setLookAndFeel (&labelLook.get());
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false);
    caption.getProperties().set ("bgcolor", "ff262626");
    caption.getProperties().set ("fontsize", 0.85);
    caption.getProperties().set ("fontface", "Medium");
    caption.setColour (juce::Label::backgroundColourId, juce::Colour (backgroundColour));
    caption.setColour (juce::Label::textColourId, juce::Colour (0xff959595));

    addAndMakeVisible (indivSwitch);
    indivSwitch.setTooltip ("Indivisual timing");
    indivSwitch.setClickingTogglesState (true);
    indivSwitch.setLookAndFeel (&switchLook.get());
    indivSwitch.getProperties().set ("reducefactor", 0.0);
    indivSwitch.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff));
    indivSwitch.setColour (juce::TextButton::buttonColourId, juce::Colour (backgroundColour));
    indivSwitch.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff444444));
    indivSwitch.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
    // Runs on user clicks and also when setToggleState changes the state with a notification,
    // which resetToDefaults relies on.
    indivSwitch.onClick = [this] { updateTimingMode(); };

    addAndMakeVisible (global);
    for (auto& s : segments)
        addAndMakeVisible (s);
}

PathTimePanel::~PathTimePanel()
{
    // The callback is cleared first, so nothing later in the teardown can run updateTimingMode.
    indivSwitch.onClick = nullptr;
    switchAttachment.reset();
    // JUCE asserts if a look-and-feel is deleted while a component still refers to it, so the
    // references are dropped here.
    caption.setLookAndFeel (nullptr);
    indivSwitch.setLookAndFeel (nullptr);
}

void PathTimePanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    switchAttachment.reset();
    if (state.getParameter ("vec_path_tindiv") != nullptr)
        switchAttachment = std::make_unique<VxButtonAttachment> (state, "vec_path_tindiv", indivSwitch);
    global.attachParameters (state, "vec_path_gtime");
    // Passes the zero-based index; the row itself adds 1 to form ids vec_path_itime1 to
    // vec_path_itime5.
    for (int i = 0; i < 5; ++i)
        segments[i].attachParameters (state, "vec_path_itime", i);
    // Called directly because a switch whose state did not change sends no click, and the
    // constructor has made both sets visible.
    updateTimingMode();
}

// Exactly one set is visible afterwards, which matters because resized places the global control
// and the rows over each other.
void PathTimePanel::updateTimingMode()
{
    const bool indiv = indivSwitch.getToggleState();
    for (auto& s : segments)
        s.setVisible (indiv);
    global.setVisible (! indiv);
}

// Does nothing in global mode, where showing a row would put it on top of the global control. In
// individual mode the closing "4-0" row is shown for mode 1 only.
void PathTimePanel::setPathMode (int mode)
{
    if (indivSwitch.getToggleState())
        segments[4].setVisible (mode == 1);
}

void PathTimePanel::resetToDefaults()
{
    global.timeKnob.setValue (0.785, juce::sendNotificationSync);
    global.multiplierKnob.setValue (0.0, juce::sendNotificationSync);
    for (auto& slot : global.slots.slots)
        slot.clearSlot();
    // If the switch was on, this synchronous notification runs updateTimingMode before the call
    // returns, so the global control is back in view. The rows below take their values even though
    // they are now hidden.
    indivSwitch.setToggleState (false, juce::sendNotificationSync);
    for (auto& s : segments)
    {
        s.timeKnob.setValue (0.785, juce::sendNotificationSync);
        s.multiplierKnob.setValue (0.0, juce::sendNotificationSync);
    }
}

void PathTimePanel::resized()
{
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (getHeight() - 2, 0);
    const int hh = (int) (0.13f * (float) H);
    const int cw = (int) (0.45f * (float) W);
    caption.setBounds (1, 1, cw, hh);
    const int r = W - cw;
    const int g = (int) (0.15f * (float) r);
    indivSwitch.setBounds (cw + 1 + g, 1, juce::jmax (r - g, 0), hh);

    const int R = H - hh;
    const int top = (int) (0.12f * (float) R);
    global.setBounds (1, hh + 1 + top, W, juce::jmax ((int) (0.4f * (float) (R - top)), 0));

    // Five rows and four one-pixel gaps are centred in what the header leaves. For H of 210, hh is
    // 27, R 183, gap2 9 and kh 33; the spare (174 - 165 - 4) / 2 is 2, so the rows start at 39 and
    // step by 34, the last one ending at 208.
    const int gap2 = juce::jlimit (2, 12, (int) (0.05f * (float) R));
    const int kh = juce::jmax ((int) (0.195f * (float) (R - gap2)), 0);
    int y = hh + 1 + gap2 + (R - gap2 - 5 * kh - 4) / 2;
    for (auto& s : segments)
    {
        s.setBounds (1, y, W, kh);
        y += kh + 1;
    }
}

void PathTimePanel::applyColourTheme()
{
    // The index is handed over first, so the child already has this panel's theme when it picks
    // its colours.
    global.themeIndex = themeIndex;
    global.applyColourTheme();
    indivSwitch.setColour (juce::TextButton::buttonOnColourId, themeColour (24));
    indivSwitch.setColour (juce::TextButton::buttonColourId, juce::Colour (backgroundColour));
    indivSwitch.setColour (juce::TextButton::textColourOffId, themeColour (24).darker (0.5f));
    indivSwitch.setColour (juce::TextButton::textColourOnId, juce::Colour (backgroundColour));
    for (auto& s : segments)
    {
        s.themeIndex = themeIndex;
        s.applyColourTheme();
    }
    repaint();
}
