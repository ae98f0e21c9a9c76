/*
 * Runs the rotary motion section: a power switch, direction, start phase, speed with a multiplier,
 * and width. The constructor styles the controls, and attachParameters binds each one to its
 * vec_rotm parameter. The power switch's toggle state governs visibility: updateEnabledState reads
 * it after attaching and on each click, and hides everything but the switch and the main caption
 * when it is off. Speed and width are RotKnob objects that bind, lay out and colour themselves
 * when this panel calls them.
 */
#include "gui/vecosc/RotMotionPanel.h"

#include <cmath>
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

RotMotionPanel::RotMotionPanel()
{
    // Each entry pairs a label with its text and font size factor, so the four captions share one
    // setup loop.
    const std::pair<juce::Label*, std::pair<const char*, double>> captions[] = {
        { &caption, { "RM", 0.78 } }, { &phaseCaption, { "Phase", 0.78 } },
        { &speedCaption, { "Speed", 0.73 } }, { &widthCaption, { "Width", 0.73 } },
    };
    for (const auto& [label, setup] : captions)
    {
        addAndMakeVisible (*label);
        label->setText (setup.first, juce::dontSendNotification);
        label->setLookAndFeel (&labelLook.get());
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->getProperties().set ("bgcolor", "ff262626");
        label->getProperties().set ("fontsize", setup.second);
        label->getProperties().set ("fontface", "Medium");
        label->setColour (juce::Label::backgroundColourId, juce::Colour (backgroundColour));
        label->setColour (juce::Label::textColourId, juce::Colour (0xff959595));
    }

    addAndMakeVisible (powerSwitch);
    powerSwitch.setButtonText ("Power");
    powerSwitch.setTooltip ("Rotary Motion On/Off");
    powerSwitch.setClickingTogglesState (true);
    powerSwitch.setLookAndFeel (&powerLook.get());
    powerSwitch.getProperties().set ("reducefactor", 0.0);
    powerSwitch.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff));
    powerSwitch.setColour (juce::TextButton::buttonColourId, juce::Colour (backgroundColour));
    powerSwitch.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff444444));
    powerSwitch.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
    powerSwitch.setParameterId ("vec_rotm_onoff");
    // Also called for changes made in code with a notification, so resetToDefaults needs no
    // visibility step of its own.
    powerSwitch.onClick = [this] { updateEnabledState(); };

    addAndMakeVisible (direction);
    addAndMakeVisible (speed);
    addAndMakeVisible (width);
    // The first pair spells out its type so that the second can be a bare brace list. Both boxes
    // work on 0 to 1, the range that phaseText and multiplierText expect.
    for (auto [box, tip] : { std::pair<FxKnob*, const char*> { &phase, "Sets the phase start position" },
                             { &speedMultiplier, "Multiplies the time" } })
    {
        addAndMakeVisible (*box);
        box->setName ({});
        box->setLookAndFeel (&boxLook.get());
        box->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box->setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        box->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        box->setTooltip (tip);
        box->setRange (0.0, 1.0);
        box->getProperties().set ("barflag", 1);
        box->getProperties().set ("dispbipolar", 1);
        box->getProperties().set ("maxval", 1.0);
        box->getProperties().set ("fontsize", 0.75);
        box->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff262626));
        box->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
        box->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff606060));
    }
}

RotMotionPanel::~RotMotionPanel()
{
    // Detach the callback first, then the attachments, and only then the looks, so no click
    // reaches a panel that is being taken apart.
    powerSwitch.onClick = nullptr;
    powerAttachment.reset();
    phaseAttachment.reset();
    multiplierAttachment.reset();
    for (auto* l : { &caption, &speedCaption, &widthCaption, &phaseCaption })
        l->setLookAndFeel (nullptr);
    powerSwitch.setLookAndFeel (nullptr);
    phase.setLookAndFeel (nullptr);
    speedMultiplier.setLookAndFeel (nullptr);
}

// Only an exact 0 means random. Just above it the text is "0", as 0.001 gives 0.36 and is rounded
// down; 0.25 reads "90" and 1.0 reads "360".
juce::String RotMotionPanel::phaseText (double v)
{
    return v == 0.0 ? juce::String ("Rnd") : juce::String ((int) std::floor (v * 360.0));
}

// Maps 0 to 1 onto a factor of 1 to 20 in steps of 0.01. A value of 0.5 gives 950 steps, so 9.5 +
// 1 reads "x 10.5".
juce::String RotMotionPanel::multiplierText (double v)
{
    return "x " + juce::String (std::floor (v * 1900.0) * 0.01 + 1.0);
}

void RotMotionPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Gives an empty pointer when the parameter does not exist, which leaves that box unattached.
    // Capturing state by reference is fine here because the lambda is not kept beyond this call.
    auto sliderAttachment = [&state] (const char* id, juce::Slider& s)
    {
        return state.getParameter (id) != nullptr
                   ? std::make_unique<VxSliderAttachment> (state, id, s)
                   : nullptr;
    };
    powerAttachment.reset();
    if (state.getParameter ("vec_rotm_onoff") != nullptr)
        powerAttachment = std::make_unique<VxButtonAttachment> (state, "vec_rotm_onoff", powerSwitch);
    powerSwitch.setParameterId ("vec_rotm_onoff");

    phaseAttachment = sliderAttachment ("vec_rotm_ph", phase);
    phase.setParameterId ("vec_rotm_ph");
    // Assigned after the attachment for the same reason as the multiplier's below: a text function
    // set by the attachment must not win.
    phase.textFromValueFunction = [] (double v) { return phaseText (v); };

    direction.attachToParameter (state, "vec_rotm_dir");
    speed.attachParameters (state, "vec_rotm_fspd");

    multiplierAttachment = sliderAttachment ("vec_rotm_spdmul", speedMultiplier);
    speedMultiplier.setParameterId ("vec_rotm_spdmul");
    speedMultiplier.textFromValueFunction = [] (double v) { return multiplierText (v); };

    width.attachParameters (state, "vec_rotm_wid");
    // Needed even if the switch did not change while attaching, since no click is sent then and
    // the constructor has made all controls visible.
    updateEnabledState();
}

// Changes visibility only; values and attachments of the hidden controls stay as they are.
void RotMotionPanel::updateEnabledState()
{
    const bool on = powerSwitch.getToggleState();
    // The list type is written out because pointers to different classes would not deduce a common
    // one. A new control that should vanish with the power off has to be added here.
    for (auto* c : std::initializer_list<juce::Component*> { &direction, &speed, &speedMultiplier, &width, &phase,
                                                           &speedCaption, &widthCaption, &phaseCaption })
        c->setVisible (on);
}

void RotMotionPanel::resetToDefaults()
{
    direction.select (0);
    // When the switch was on, this hides the controls before the next line runs. The values that
    // follow still reach them, since a hidden slider accepts setValue.
    powerSwitch.setToggleState (false, juce::sendNotificationSync);
    phase.setValue (0.0, juce::sendNotificationSync);
    speed.knob.setValue (0.3, juce::sendNotificationSync);
    for (auto& s : speed.slots.slots)
        s.clearSlot();
    // 0.2111 * 1900 is 401.09, rounded down to 401, so the default reads "x 5.01".
    speedMultiplier.setValue (0.2111, juce::sendNotificationSync);
    width.knob.setValue (0.3, juce::sendNotificationSync);
    for (auto& s : width.slots.slots)
        s.clearSlot();
}

void RotMotionPanel::resized()
{
    // Sizes in the top row follow the row height RH, and the caption takes what is left. With W
    // 160 and H 300, RH is 42, the switch 38 wide and the direction 88, so the caption gets 32 and
    // the row ends at 161, one pixel inside the panel.
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (getHeight() - 2, 0);
    const int RH = (int) (0.14f * (float) H);
    const int G = (int) (0.2f * (float) RH);
    const int bw = (int) (0.91f * (float) RH);
    powerSwitch.setBounds (1, 1, bw, RH);
    const int DW = (int) (2.1f * (float) RH);
    const int CW = juce::jmax ((W - bw - 2) - DW, 0);
    caption.setBounds (bw + 3, 1, CW, RH);
    direction.setBounds (bw + 3 + CW, 1, DW, RH);

    // The phase row sits two gaps below the top row. In the same example G is 8, so y is 59; the
    // caption is 76 wide and the box runs from 79 to 161. The next block then starts from y 109.
    int y = 1 + RH + 2 * G;
    const int half = (int) (0.48f * (float) W);
    phaseCaption.setBounds (1, y, half, juce::jmax (RH - 1, 0));
    phase.setBounds (half + 3, y, juce::jmax (W - half - 2, 0), juce::jmax (RH - 1, 0));
    y += RH + G;

    // What remains is split into a speed and a width block. R is 191 in the example and M 185, so
    // the 6 spare pixels go above and Y is 115. The speed block is A, 88 high: a 39 pixel caption
    // row, one pixel of space and 48 for the knob.
    const int R = juce::jmax (H - y, 0);
    const int M = (int) (0.97f * (float) R);
    const int Y = y + (R - M);
    const int A = (int) (0.48f * (float) M);
    const int LH = (int) (0.45f * (float) A);
    const int SW = (int) (0.43f * (float) W);
    const int g3 = (int) (0.3f * (float) (W - SW));
    speedCaption.setBounds (1, Y, SW, LH);
    speedMultiplier.setBounds (SW + 1 + g3, Y, juce::jmax ((W - SW) - g3, 0), LH);
    speed.setBounds (1, Y + LH + 1, W, juce::jmax (A - LH - 1, 0));

    // The width block gets the same height as the speed block, and the rounding remainder becomes
    // the space between them. Here M - A is 97, so WB is 88 and Yw is 115 + 88 + 9, or 212; the
    // width knob then ends at 300, equal to H.
    const int WB = juce::jmin (A, M - A);
    const int Yw = Y + A + (M - A - WB);
    const int WH = (int) (0.45f * (float) WB);
    widthCaption.setBounds (1, Yw, W / 2, WH);
    width.setBounds (1, Yw + WH + 1, W, juce::jmax (WB - WH - 1, 0));
}

void RotMotionPanel::applyColourTheme()
{
    // The list names the base class because the children differ in type. Each child gets the theme
    // index before it is asked to colour itself.
    for (VxGuiBase* child : std::initializer_list<VxGuiBase*> { &direction, &speed, &width })
    {
        child->themeIndex = themeIndex;
        child->applyColourTheme();
    }
    powerSwitch.setColour (juce::TextButton::textColourOffId, themeColour (24).withAlpha ((juce::uint8) 76));
    powerSwitch.setColour (juce::TextButton::textColourOnId, themeColour (24).brighter (0.05f));
    for (auto* box : { &phase, &speedMultiplier })
    {
        // Alpha 0 keeps thumb and track transparent in each theme, so only the background,
        // highlight, text and outline colours can show.
        box->setColour (juce::Slider::thumbColourId, themeColour (24).withAlpha ((juce::uint8) 0));
        box->setColour (juce::Slider::trackColourId, themeColour (50).withAlpha ((juce::uint8) 0));
        box->setColour (juce::Slider::textBoxHighlightColourId, themeColour (24));
        box->setColour (juce::Slider::textBoxBackgroundColourId, themeColour (50));
    }
    repaint();
}
