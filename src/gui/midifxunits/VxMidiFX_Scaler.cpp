/*
 * Combines a map editor with a column holding two preset arrows, a root knob and a root shift
 * button. A change of the root knob is passed on to the map editor, so both show the same root.
 * The arrows step through presets using the current file and folder kept by the panel. A loaded
 * tree reaches the map as text, while a reset clears header, title, knob, button and map in turn.
 * attachParameters must follow construction to bind the knob and the button.
 */
#include "gui/midifxunits/VxMidiFX_Scaler.h"

#include "gui/midifxunits/MidiFxUnitTexts.h"

VxMidiFX_Scaler::VxMidiFX_Scaler (juce::ValueTree scaleTree, MidiFxScaleData* model)
    : VxMidiFX_UnitPanel (model, MidiFxScaleData::stateType), mapEditor (scaleTree, model)
{
    setIdentity ("Scale", ".midifxscale", 1.4843040);

    addAndMakeVisible (mapEditor);

    addAndMakeVisible (rootKnob);
    rootKnob.knob.setName ("Root");
    rootKnob.backgroundColour = themeColour (33);
    rootKnob.knob.setColour (juce::Slider::backgroundColourId, themeColour (33));
    rootKnob.repaint();
    rootKnob.knob.setColour (juce::Slider::thumbColourId, themeColour (39));
    rootKnob.knob.setTooltip ("Sets the root key");
    // Installed before attachParameters binds the knob, so a value change caused by binding
    // already reaches the map editor.
    rootKnob.knob.onValueChange = [this] { onRootChanged(); };

    setupRootShiftButton();
    setupPresetStepButton (0, "<");
    setupPresetStepButton (1, ">");
    applyColourTheme();
}

VxMidiFX_Scaler::~VxMidiFX_Scaler()
{
    // The attachment goes while its button still exists, and the buttons then let go of the shared
    // looks.
    rootShiftAttachment.reset();
    rootShiftButton.setLookAndFeel (nullptr);
    for (auto& b : stepButtons)
        b.setLookAndFeel (nullptr);
}

void VxMidiFX_Scaler::setupRootShiftButton()
{
    addAndMakeVisible (rootShiftButton);
    rootShiftButton.setButtonText ("Root\nShift");
    rootShiftButton.setLookAndFeel (&rootShiftLook.get());
    rootShiftButton.setClickingTogglesState (true);
    rootShiftButton.setTooltip ("Transpose the incoming notes with root value then applys the scale filter");
    // Marks all four sides as joined to neighbours, a hint that a JUCE look and feel can read to
    // draw square corners.
    rootShiftButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                       | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
}

void VxMidiFX_Scaler::setupPresetStepButton (int index, const juce::String& text)
{
    auto& b = stepButtons[index];
    addAndMakeVisible (b);
    b.setButtonText (text);
    b.setLookAndFeel (&arrowLook.get());
    b.setTooltip ("Cycle through all saved presets");
    // The index is captured by value because the callback outlives this call.
    b.onClick = [this, index] { onPresetStepClicked (index); };
}

void VxMidiFX_Scaler::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachPowerButton (state, "fx_scale_onoff");
    rootKnob.attachToParameter (state, "fx_scale_root");
    rootKnob.knob.textFromValueFunction = [] (double v) { return rootValueText (v); };
    rootKnob.knob.updateText();
    // Frees the old binding before a new one is built, so the button never has two at once, and
    // leaves none if the parameter is missing.
    rootShiftAttachment.reset();
    if (state.getParameter ("fx_scale_rootshft") != nullptr)
        rootShiftAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, "fx_scale_rootshft", rootShiftButton);
    rootShiftButton.setParameterId ("fx_scale_rootshft");
    // Passes the root on explicitly, since the knob's callback stays silent when binding does not
    // change its value.
    mapEditor.setRoot (MidiFxUnitTexts::rootIndex (rootKnob.knob.getValue()));
    setUnitEnabled (powerButton.getToggleState());
    unitId = scalerUnit;
}

// Replaces the panel's title text without notifying listeners. initialiseUnit uses it to put back
// the default title.
void VxMidiFX_Scaler::setScaleLabel (const juce::String& text)
{
    titleLabel.setText (text, juce::dontSendNotification);
}

juce::String VxMidiFX_Scaler::rootValueText (double value)
{
    return MidiFxUnitTexts::rootName (value);
}

void VxMidiFX_Scaler::onRootChanged()
{
    mapEditor.setRoot (MidiFxUnitTexts::rootIndex (rootKnob.knob.getValue()));
}

// Index 1 is the ">" button and passes true as the direction; index 0 is "<" and passes false.
void VxMidiFX_Scaler::onPresetStepClicked (int index)
{
    stepUnitPreset (index == 1, currentPresetFile, presetFolder);
}

// Gives the map a square at the left when the body is at least as wide as it is high, and fills
// the remaining column from the top with arrows, knob and shift button. Sizes are truncated to
// whole pixels and clamped at zero, so a tiny panel yields empty rather than negative sizes.
void VxMidiFX_Scaler::resized()
{
    layoutHeader();
    wellPath.clear();
    if (minimiseButton.getToggleState())
        return;

    auto tr = [] (int v, float k) { return (int) ((float) v * k); };
    const int X = (int) bodyArea.getX(), Y = (int) bodyArea.getY();
    const int W = (int) bodyArea.getWidth(), H = (int) bodyArea.getHeight();

    // With W 400 and H 210, s is 210 and m is 10, so the map is 190 by 190 and R lies 200 pixels
    // into the body. That leaves w0 at 200 for the column.
    const int s = juce::jmin (W, H);
    const int m = juce::jmax (4, tr (H, 0.05f));
    const juce::Rectangle<int> mapBounds (X + m, Y + m, juce::jmax (0, s - 2 * m), juce::jmax (0, H - 2 * m));
    const int R = mapBounds.getRight();

    const int x0 = juce::jmin (X + W, R);
    // In a body narrower than it is high, s equals W and the column shrinks to the map's right
    // margin.
    const int w0 = juce::jmax (0, X + W - R);
    const int dx = tr (w0, 0.1f), dy = tr (H, 0.03f);
    const int cx = x0 + dx, cy = Y + dy;
    const int cw = juce::jmax (0, w0 - 2 * dx), ch = juce::jmax (0, H - 2 * dy);

    // T is the height of the arrow strip and b a small part of it that the knob is allowed to move
    // up into. Continuing the example, ch 198 gives T 35 and b 3.
    const int T = juce::jmin (ch, tr (ch, 0.18f));
    const int rw = cw - juce::jmin (cw, tr (cw, 0.05f));
    const int b = juce::jmin (T, tr (T, 0.1f));

    const int kh = juce::jmax (0, tr (H, 0.475f));
    const int kw = tr (kh, 0.65f);
    // Centres the knob in the column. The example has cw 160 and kw 64, which puts the knob's left
    // edge at 268 and its centre at 300.
    const int kx = cx + cw / 2 - kw / 2;
    const int ky = cy + (T - b) + tr (T - b, 0.28f);

    const int bh = juce::jmax (0, T - 2 * tr (T, 0.15f));
    const int by = cy + tr (T, 0.15f);
    const int bw = juce::jmax (0, rw - 2 * tr (rw, 0.1f));
    // Centred on the knob rather than on the column, so the arrows stay aligned with it.
    const int bx = kx + kw / 2 - bw / 2;
    // Each arrow takes 45 percent of bw and the rest is the gap between them: bw 122 gives two
    // arrows of 54 and a gap of 14.
    const int lw = juce::jmin (bw, tr (bw, 0.45f));
    const int rw2 = juce::jmin (bw - lw, lw);

    // The shift button uses what is left between the knob's lower edge and the bottom of the body.
    // In the example t0 is 146 and b0 is 209, so h0 is 63, sy is 155 and the button becomes 39
    // high.
    const int t0 = ky + kh + 1, b0 = Y + H - 1;
    const int h0 = juce::jmax (0, b0 - t0);
    const int sy = juce::jmin (b0, t0) + tr (h0, 0.15f);
    const int h1 = juce::jmax (0, h0 - 2 * tr (h0, 0.15f));

    stepButtons[0].setBounds (bx, by, lw, bh);
    stepButtons[1].setBounds (bx + bw - rw2, by, rw2, bh);
    mapEditor.setBounds (mapBounds);
    rootKnob.setBounds (kx, ky, kw, kh);
    rootShiftButton.setBounds (kx + 2, sy, juce::jmax (0, juce::jmax (0, kw - 2) - 2), h1 - juce::jmin (h1, tr (h1, 0.15f)));

    const auto PW = (float) getWidth(), PH = (float) getHeight();
    // The well covers the space from the map's right edge to the panel's edge, measured on the
    // whole panel instead of the body. With aw 200 it is inset by 14 on each side and is 172 wide.
    const float aw = juce::jmax (0.0f, PW - (float) R);
    wellPath.addRoundedRectangle (juce::jmin (PW, (float) R) + 0.07f * aw, 0.025f * PH,
                                  juce::jmax (0.0f, aw - 2.0f * 0.07f * aw), juce::jmax (0.0f, PH - 2.0f * 0.025f * PH),
                                  2.0f);
}

void VxMidiFX_Scaler::applyButtonColours()
{
    const auto r32 = themeColour (32);
    rootShiftButton.setColour (juce::TextButton::buttonOnColourId, r32.brighter (2.0f));
    rootShiftButton.setColour (juce::TextButton::textColourOnId, r32.darker (0.5f));
    rootShiftButton.setColour (juce::TextButton::buttonColourId, r32.darker (1.5f));
    rootShiftButton.setColour (juce::TextButton::textColourOffId, r32.brighter (0.3f));
    for (auto& b : stepButtons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, r32.brighter (0.7f));
        b.setColour (juce::TextButton::buttonColourId, themeColour (33));
        b.setColour (juce::TextButton::textColourOffId, r32.brighter (1.0f));
        b.setColour (juce::TextButton::textColourOnId, r32.darker (1.0f));
    }
    // These four themes replace some of the colours set above with fixed greys, so this block has
    // to stay last. Colours it does not mention, such as the shift button's on-text, keep their
    // theme-derived values.
    if (themeIndex == 5 || themeIndex == 8 || themeIndex == 9 || themeIndex == 10)
    {
        for (auto& b : stepButtons)
            b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffcccccc));
        rootShiftButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
        rootShiftButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff101010));
        rootShiftButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff707070));
    }
}

void VxMidiFX_Scaler::applyColourTheme()
{
    applyTitleColours();
    rootKnob.backgroundColour = themeColour (33);
    rootKnob.knob.setColour (juce::Slider::backgroundColourId, themeColour (33));
    rootKnob.repaint();
    rootKnob.knob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (40));
    rootKnob.knob.setColour (juce::Slider::thumbColourId, themeColour (39));
    applyButtonColours();
    // Hand over the index first, because the editor recolours itself separately.
    mapEditor.themeIndex = themeIndex;
    mapEditor.applyColourTheme();
    applyHeaderColours();
    repaint();
}

void VxMidiFX_Scaler::initialiseUnit()
{
    resetHeader();
    setScaleLabel ("Scale");
    setToDefault (rootKnob.knob, 0.0);
    // Notifies, so an attached parameter is switched off together with the button.
    rootShiftButton.setToggleState (false, juce::sendNotification);
    mapEditor.resetMap();
}

void VxMidiFX_Scaler::loadUnitState (const juce::ValueTree& state)
{
    restoreHeaderState (state);
    // A tree without this property leaves the current map untouched.
    if (state.hasProperty ("fx_scale_table"))
        mapEditor.setMapFromText (state.getProperty ("fx_scale_table").toString());
}

// The preset arrows are left out, so switching the unit off does not disable them here.
void VxMidiFX_Scaler::setUnitEnabled (bool on)
{
    mapEditor.setEnabled (on);
    mapEditor.repaint();
    rootKnob.setEnabled (on);
    rootShiftButton.setEnabled (on);
}
