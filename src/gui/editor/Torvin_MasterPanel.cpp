/*
 * Builds the master section from two sub-panels, a rotary volume knob and two toggles set in a
 * drawn well. The constructor only styles the controls; attachParameters then binds them to the
 * parameter state, dropping this panel's old attachments first so that a repeat call doesn't bind
 * a control twice. resized divides the width into three columns and derives the well and its
 * buttons from the middle one.
 */
#include "gui/editor/Torvin_MasterPanel.h"

#include "gui/laf/VxStyleProperties.h"

#include <cmath>
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

Torvin_MasterPanel::Torvin_MasterPanel()
{
    panelColour = themeColour (2).getARGB();

    addAndMakeVisible (transpFinePanel);
    addAndMakeVisible (voicePanel);
    addAndMakeVisible (wellFill);
    addAndMakeVisible (wellOutline);
    wellFill.setFill (juce::FillType (juce::Colour (0xff151515)));
    wellOutline.setFill (juce::FillType (juce::Colour (0xff777777)));
    wellFill.setInterceptsMouseClicks (false, false);
    wellOutline.setInterceptsMouseClicks (false, false);

    setupVolumeKnob();
    setupToggleButton (limitButton, "Limit", "Toggles the limiter on/off");
    setupToggleButton (boostButton, "Boost", "Boosts the output signal by 6dB");

    wellFill.toBack();
}

void Torvin_MasterPanel::setupVolumeKnob()
{
    addAndMakeVisible (volumeKnob);
    volumeKnob.setName ("Master");
    volumeKnob.setLookAndFeel (&knobLook.get());
    volumeKnob.getProperties().set ("iscenter", 1);
    VxStyleProperties::writeNumber (volumeKnob, "fontsize", 1.0);
    volumeKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    volumeKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // JUCE measures these angles clockwise from the top, so the knob sweeps 252 degrees, from 234
    // to 486, and its midpoint at 2 pi points straight up. The true stops a drag at either end.
    volumeKnob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    volumeKnob.setTooltip ("Controls the volume of the master output");
    volumeKnob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (18));
    volumeKnob.setColour (juce::Slider::backgroundColourId, themeColour (2));
    volumeKnob.setColour (juce::Slider::thumbColourId, themeColour (15));
    volumeKnob.setColour (juce::Slider::trackColourId, themeColour (15));
    volumeKnob.setColour (juce::Slider::textBoxTextColourId, themeColour (17));
}

void Torvin_MasterPanel::setupToggleButton (MappableButton& button, const juce::String& text, const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.getProperties().set ("bgcolor", themeColour (2).toString());
    VxStyleProperties::writeNumber (button, "fontsize", 0.78);
    button.setLookAndFeel (&buttonLook.get());
    // Without this a click would be momentary and the button wouldn't hold an on state.
    button.setClickingTogglesState (true);
    button.setTooltip (tooltip);
    button.setColour (juce::TextButton::buttonColourId, themeColour (2).darker (0.1f));
    button.setColour (juce::TextButton::buttonOnColourId, themeColour (24));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
}

Torvin_MasterPanel::~Torvin_MasterPanel()
{
    // The attachments refer to the knob and buttons, so they are released while those still exist.
    volumeAttachment.reset();
    buttonAttachments.clear();
    // JUCE asserts when a look-and-feel is destroyed while a component still uses it, so the
    // controls let go of theirs here.
    volumeKnob.setLookAndFeel (nullptr);
    limitButton.setLookAndFeel (nullptr);
    boostButton.setLookAndFeel (nullptr);
}

juce::String Torvin_MasterPanel::volumeText (double value)
{
    // Maps 0 to 1 onto -100 to +100, rounding down: 0 gives -100, 0.5 gives 0 and 0.75 gives +50.
    // Just below the centre, 0.499 already shows -1, while 0.502 shows +0 because the sign is
    // chosen from the unrounded value.
    const auto whole = (juce::int64) std::floor (value * 200.0 - 100.0);
    return (value > 0.5 ? "+" : "") + juce::String (whole);
}

void Torvin_MasterPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    transpFinePanel.attachParameters (state);
    voicePanel.attachParameters (state);

    volumeAttachment.reset();
    // If the parameter doesn't exist the knob stays unbound, but it still gets its id and text
    // function.
    if (state.getParameter ("synth_mastervol") != nullptr)
        volumeAttachment = std::make_unique<VxSliderAttachment> (state, "synth_mastervol", volumeKnob);
    volumeKnob.setParameterId ("synth_mastervol");
    // Set after the attachment is made, so this formatter is the one left in place; updateText
    // then applies it to the current value.
    volumeKnob.textFromValueFunction = [] (double v) { return volumeText (v); };
    volumeKnob.updateText();

    buttonAttachments.clear();
    // The buttons follow the knob's rule: no attachment for a missing parameter, but the id is set
    // either way.
    for (auto [button, id] : { std::pair<MappableButton*, const char*> { &limitButton, "synth_masterlim" },
                               { &boostButton, "synth_masterboost" } })
    {
        if (state.getParameter (id) != nullptr)
            buttonAttachments.add (new VxButtonAttachment (state, id, *button));
        button->setParameterId (id);
    }
}

void Torvin_MasterPanel::resized()
{
    auto r = [] (float v) { return juce::roundToInt (v); };
    auto rect = [&r] (float x, float y, float w, float h) { return juce::Rectangle<int> (r (x), r (y), r (w), r (h)); };

    // For a panel of 402 by 102, W is 400 and H 100, which gives columns of 268, about 70 and
    // about 62 for the sub-panels, the well and the knob.
    const float W = (float) juce::jmax (getWidth() - 2, 0), H = (float) juce::jmax (getHeight() - 2, 0);
    const float left = W * 0.67f;
    const float middle = (W - left) * 0.53f;
    const float right = W - left - middle;

    volumeKnob.setBounds (rect (1.0f + left + middle + right * 0.05f, 1.0f, right * 0.9f, H * 0.96f));

    const float L = juce::jmax (left * 0.94f - 2.0f, 0.0f);
    const float y2 = 1.0f + H * 0.02f, H2 = H * 0.96f;
    transpFinePanel.setBounds (rect (2.0f, y2, L * 0.48f, H2));
    // Both sub-panels take 48 percent of L, the second aligned to its right end, so a gap of 4
    // percent stays between them. With L at 249.9 they are 120 wide and start at x 2 and 132.
    const float v = juce::jmin (L - L * 0.48f, L * 0.48f);
    voicePanel.setBounds (rect (2.0f + L - v, y2, v, H2));

    const juce::Rectangle<float> well (1.0f + left, y2 + H2 * 0.05f, middle * 0.82f, H2 * 0.9f);
    wellBounds = rect (well.getX(), well.getY(), well.getWidth(), well.getHeight());
    juce::Path wellPath;
    // An empty well leaves an empty path, so nothing is drawn at very small sizes.
    if (! wellBounds.isEmpty())
        wellPath.addRoundedRectangle (wellBounds.toFloat(), 1.5f);
    wellFill.setPath (wellPath);
    // The outline is the stroke itself turned into a shape, which is why its colour is set as a
    // fill in the constructor.
    juce::Path stroked;
    juce::PathStrokeType (0.5f).createStrokedPath (stroked, wellPath);
    wellOutline.setPath (stroked);

    // The margin comes from the well's height, so a narrow well could end up with a negative
    // width; the clamps below prevent that. At a height of 86.4, d is about 3.5 and the buttons
    // come out 48 by 37.
    const float d = 0.04f * well.getHeight();
    auto inner = well.reduced (d, 1.2f * d);
    inner.setWidth (juce::jmax (inner.getWidth(), 0.0f));
    inner.setHeight (juce::jmax (inner.getHeight(), 0.0f));
    auto top = inner.removeFromTop (inner.getHeight() * 0.5f).reduced (1.0f);
    auto bottom = inner.reduced (1.0f);
    limitButton.setBounds (rect (top.getX(), top.getY(), juce::jmax (top.getWidth(), 0.0f), juce::jmax (top.getHeight(), 0.0f)));
    boostButton.setBounds (rect (bottom.getX(), bottom.getY(), juce::jmax (bottom.getWidth(), 0.0f), juce::jmax (bottom.getHeight(), 0.0f)));
}

void Torvin_MasterPanel::applyColourTheme()
{
    panelColour = themeColour (2).getARGB();
    for (VxGuiBase* child : std::initializer_list<VxGuiBase*> { &transpFinePanel, &voicePanel })
    {
        child->themeIndex = themeIndex;
        child->applyColourTheme();
    }

    // These colours are fixed and replace the palette entries used by the setup methods, so they
    // are the same for any themeIndex.
    volumeKnob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff707070));
    volumeKnob.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff757575));
    volumeKnob.setColour (juce::Slider::thumbColourId, juce::Colour (0xff383838));
    volumeKnob.setColour (juce::Slider::trackColourId, juce::Colour (0xffb0b0b0));
    volumeKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffb0b0b0));
    for (auto* button : { &limitButton, &boostButton })
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff202020));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffd0d0d0));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff595959));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    }
    repaint();
}

void Torvin_MasterPanel::setValuePopupEnabled (bool on)
{
    // The popup appears on both dragging and hovering; with no parent given it opens in its own
    // desktop window, and 2000 is the hover timeout in milliseconds.
    volumeKnob.setPopupDisplayEnabled (on, on, nullptr, 2000);
}
