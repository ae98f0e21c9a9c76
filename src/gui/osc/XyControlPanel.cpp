/*
 * Keeps the pad's handle and the X and Y knobs in step and passes the shape up to the enclosing
 * Torvin_PdOscPanel. A knob or multiplier change runs updatePadFromKnobs, which places the handle;
 * a drag comes back from the pad's timer through takePositionFromPad, which moves the knobs.
 * shownPosition holds what the pad last handed over and keeps the second path from feeding the
 * first. The knobs drive the pad only after attachParameters, which also sets the unit number used
 * in the reports.
 */
#include "gui/osc/XyControlPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/osc/Torvin_PdOscPanel.h"

#include <cmath>
#include <cstdio>
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
int tr (float v) { return (int) v; }
int nn (int v) { return juce::jmax (0, v); }

juce::String general (double v)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", v);
    return text;
}
} // namespace

XyControlPanel::XyControlPanel()
{
    addAndMakeVisible (frame);
    frame.toBack();
    addAndMakeVisible (pad);

    OscUnitControls::addUnitTitleLabel (*this, caption, "Phase Shape", labelLook.get(), 0.95);
    OscUnitControls::addUnitTitleLabel (*this, multiplierCaption, "Y-Axis Multiplier", labelLook.get(), 0.71);
    multiplierCaption.setColour (juce::Label::backgroundColourId, themeColour (2));
    multiplierCaption.setColour (juce::Label::textColourId, themeColour (10));

    for (auto* k : { &xKnob, &yKnob })
    {
        OscUnitControls::addUnitKnob (*this, *k, k == &xKnob ? "X" : "Y", {}, 1.3, 15);
        k->arrangement = 1;
    }

    addAndMakeVisible (multiplier);
    multiplier.setName ("Ymul");
    multiplier.setLookAndFeel (&boxLook.get());
    multiplier.setTooltip ("Sets the value of the y-axis multiplier");
    multiplier.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    multiplier.getProperties().set ("barflag", 1);
    multiplier.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    multiplier.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    multiplier.setRange (1.0, 5.0, 0.0);
    // These repeat the limits given to setRange, so a change of range has to be made in both
    // places.
    VxStyleProperties::writeNumber (multiplier, "minval", 1.0);
    VxStyleProperties::writeNumber (multiplier, "maxval", 5.0);
    VxStyleProperties::writeNumber (multiplier, "fontsize", 0.79);
    multiplier.onValueChange = [this] { updatePadFromKnobs(); };

    addAndMakeVisible (multiplierSlots);
    for (auto& s : multiplierSlots.slots)
        VxStyleProperties::writeNumber (s, "fontsize", 1.5);
    applyColourTheme();
}

XyControlPanel::~XyControlPanel()
{
    // The attachment goes while its slider is still whole, and the handlers that capture this are
    // cleared before the members are destroyed.
    multiplierAttachment.reset();
    multiplier.onValueChange = nullptr;
    xKnob.mainKnob.onValueChange = nullptr;
    yKnob.mainKnob.onValueChange = nullptr;
    multiplier.setLookAndFeel (nullptr);
    caption.setLookAndFeel (nullptr);
    multiplierCaption.setLookAndFeel (nullptr);
    // A DrawableComposite deletes the children it still holds when it is destroyed. The fill and
    // outline are members of the panel, so they must be detached first.
    frame.removeAllChildren();
}

juce::String XyControlPanel::axisText (double v)
{
    // Cuts to three decimals instead of rounding: 0.9996 becomes 999 and then 0.999.
    return general (std::floor (v * 1000.0) * 0.001);
}

juce::String XyControlPanel::multiplierText (double v)
{
    // 2.347 becomes 234 and then x2.34; %g drops trailing zeros, so 2.5 shows as x2.5.
    return "x" + general (std::floor (v * 100.0) * 0.01);
}

void XyControlPanel::attachParameters (juce::AudioProcessorValueTreeState& state, int unit)
{
    unitIndex = unit;
    // Units count from 0 but parameter ids from 1: unit 0 uses synth_pdosc_x1, synth_pdosc_y1 and
    // synth_pdosc1_yrange.
    const juce::String n (unit + 1);
    xKnob.attachToParameters (state, "synth_pdosc_x" + n);
    yKnob.attachToParameters (state, "synth_pdosc_y" + n);
    xKnob.mainKnob.onValueChange = [this]
    {
        // takePositionFromPad stores shownPosition before it sets the knob, so a value coming from
        // the pad stops here instead of placing the handle again.
        if ((float) xKnob.mainKnob.getValue() != shownPosition.x)
            updatePadFromKnobs();
    };
    yKnob.mainKnob.onValueChange = [this]
    {
        if ((float) yKnob.mainKnob.getValue() != shownPosition.y)
            updatePadFromKnobs();
    };
    xKnob.mainKnob.textFromValueFunction = [] (double v) { return axisText (v); };
    yKnob.mainKnob.textFromValueFunction = [] (double v) { return axisText (v); };

    const auto rangeId = "synth_pdosc" + n + "_yrange";
    // Released before the new one is made, so that two attachments never hold the slider at once.
    // If the state has no such parameter, the slider stays unattached.
    multiplierAttachment.reset();
    if (state.getParameter (rangeId) != nullptr)
        multiplierAttachment = std::make_unique<VxSliderAttachment> (state, rangeId, multiplier);
    multiplier.setParameterId (rangeId);
    multiplier.textFromValueFunction = [] (double v) { return multiplierText (v); };
    multiplierSlots.attachToParameters (state, rangeId);

    updatePadFromKnobs();
}

void XyControlPanel::resetToDefaults()
{
    xKnob.initialise (0.5f);
    yKnob.initialise (0.5f);
    // The slider clamps to its range, so 0.0 lands on the lower end, which is 1.0 with the range
    // set in the constructor.
    multiplier.setValue (0.0, juce::sendNotificationSync);
}

void XyControlPanel::updatePadFromKnobs()
{
    const float y = (float) yKnob.mainKnob.getValue();
    const float x = (float) xKnob.mainKnob.getValue();
    pad.placePoint (x, y);
    // Does nothing unless the handle is being dragged; then it reads the position back from the
    // handle and arms the hand-over.
    pad.updateNormalisedFromPoint();
    // Another change within 5 ms restarts the wait, so a burst of changes costs one rebuild of the
    // lines.
    pad.startTimer (XyPanel::redrawTimer, 5);
    reportShape (x, y);
}

void XyControlPanel::takePositionFromPad (juce::Point<float> position)
{
    shownPosition = position;
    xKnob.mainKnob.setValue (juce::jlimit (0.0f, 1.0f, position.x), juce::sendNotificationSync);
    yKnob.mainKnob.setValue (juce::jlimit (0.0f, 1.0f, position.y), juce::sendNotificationSync);
    reportShape (shownPosition.x, shownPosition.y);
}

void XyControlPanel::reportShape (float x, float y)
{
    if (auto* panel = findParentComponentOfClass<Torvin_PdOscPanel>())
        panel->updateDisplayShape (x, y, unitIndex);
}

//==============================================================================
void XyControlPanel::resized()
{
    const int w = nn (getWidth() - 2), h = nn (getHeight() - 2);
    // The height is shared out from the top. At 202 x 202, w and h are 200: the caption takes 23,
    // the gap 15, the bottom row 35 and the pad frame the remaining 127, starting at y2 = 39.
    const int t = tr (0.118f * (float) h);
    caption.setBounds (1, 1, w, t);
    const int g = juce::jmin (h - t, juce::jmax (2, tr (0.09f * (float) (h - t))));
    const int y2 = 1 + t + g;
    const int b = tr (0.22f * (float) (h - t - g));
    const int m = nn (h - t - g - b);
    // Square unless the panel is narrower than the height left over; the knobs get the width that
    // remains on the right.
    const int s = juce::jmin (w, m);
    framePath.clear();
    if (s > 0 && m > 0)
        framePath.addRoundedRectangle (1.0f, (float) y2, (float) s, (float) m, 3.0f);
    frame.setBounds (getLocalBounds());
    pad.setBounds (3, y2 + 2, nn (s - 4), nn (m - 4));
    const int g2 = juce::jmin (w - s, juce::jmax (2, tr (0.1f * (float) (w - s))));
    const int k = tr (0.495f * (float) m);
    // The Y knob ends level with the frame: at m = 127 both knobs are 62 high and 3 apart.
    const int k2 = juce::jmin (m - k, k);
    xKnob.setBounds (s + 1 + g2, y2, nn (w - s - g2), k);
    yKnob.setBounds (s + 1 + g2, y2 + m - k2, nn (w - s - g2), nn (k2));

    const int c = tr (0.3f * (float) b);
    const int y3 = y2 + m + c;
    const int a = tr (0.5f * (float) w);
    const int p = tr (0.43f * (float) (w - a));
    multiplierCaption.setBounds (3, y3, nn (a - 4), nn (b - c));
    multiplierSlots.setBounds (1 + a + (w - a - p), y3, nn (p), nn (b - c));
    const int rest = w - a - p;
    const int g3 = juce::jmin (rest, juce::jmax (2, tr (0.1f * (float) rest)));
    multiplier.setBounds (a + 3, y3, nn (rest - g3 - 4), nn (b - c));
    rebuildFrame();
}

void XyControlPanel::rebuildFrame()
{
    frame.removeAllChildren();
    if (framePath.isEmpty())
        return;
    frameFill.setFill (juce::Colour (0xff303030));
    frameFill.setPath (framePath);
    // The stroke becomes a path of its own, because the outline is drawn as a filled shape on top
    // of the fill.
    juce::Path stroked;
    juce::PathStrokeType (1.0f).createStrokedPath (stroked, framePath);
    frameOutline.setFill (juce::Colour (0xff080808));
    frameOutline.setPath (stroked);
    frame.addAndMakeVisible (frameFill);
    frame.addAndMakeVisible (frameOutline);
}

void XyControlPanel::applyColourTheme()
{
    // The pad themes itself from its own themeIndex, so that has to be set first.
    pad.themeIndex = themeIndex;
    pad.applyColourTheme();
    if (themeIndex == 11)
    {
        caption.setColour (juce::Label::backgroundColourId, themeColour (2).darker (0.95f));
        caption.setColour (juce::Label::textColourId, themeColour (24).darker (0.2f));
    }
    else
        OscUnitControls::themeValueLabel (*this, caption);
    multiplierCaption.setColour (juce::Label::backgroundColourId, themeColour (2));
    multiplierCaption.setColour (juce::Label::textColourId, themeColour (10));
    OscUnitControls::themeUnitKnob (*this, xKnob, 15);
    OscUnitControls::themeUnitKnob (*this, yKnob, 15);
    multiplier.setColour (juce::Slider::backgroundColourId, themeColour (2));
    multiplier.setColour (juce::Slider::textBoxTextColourId, themeColour (20));
    multiplier.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (2));
    multiplier.setColour (juce::Slider::thumbColourId, themeColour (21));
    multiplier.setColour (juce::Slider::trackColourId, themeColour (22));
    multiplier.setColour (juce::Slider::textBoxOutlineColourId, themeColour (19));
    multiplier.setColour (juce::Slider::textBoxHighlightColourId, themeColour (24));
    multiplierSlots.setBackgroundColour (themeColour (2));
    multiplierSlots.setOutlineColour (themeColour (26));
    rebuildFrame();
    repaint();
}

void XyControlPanel::setValuePopupEnabled (bool on)
{
    xKnob.setValuePopupEnabled (on);
    yKnob.setValuePopupEnabled (on);
}
