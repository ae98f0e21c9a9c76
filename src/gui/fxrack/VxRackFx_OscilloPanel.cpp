/*
 * Hosts a live scope above a single zoom knob. The scope exists only when both the data source and
 * its thread are given; otherwise the panel works without it, so each use checks the pointer. Knob
 * changes go through onValueChange, set up in attachParameters, to the scope's vertical zoom.
 * Resizing sets scopeArea first and then draws the scope's background into a cached image, which
 * paint copies under the scope component.
 */
#include "gui/fxrack/VxRackFx_OscilloPanel.h"

#include <cmath>

#include "gui/laf/VxStyleProperties.h"

// Passes no data model to the base, so the zoom parameter and its saved state are handled in this
// class.
VxRackFx_OscilloPanel::VxRackFx_OscilloPanel (ScopeData* scopeData, juce::TimeSliceThread* scopeThread)
    : VxRackFx_UnitPanel (nullptr, "Scope", "fx_scope_", 1.02667)
{
    if (scopeData != nullptr && scopeThread != nullptr)
        scope = std::make_unique<TriggeredScope> (*scopeData, *scopeThread);

    // Shares one Value between the scope and the minimise button, so a toggle reaches the scope
    // without a listener here.
    if (scope != nullptr)
        scope->getEnableValue().referTo (minimiseButton.getToggleStateValue());

    addAndMakeVisible (zoomKnob);
    zoomKnob.setName ("Zoom");
    zoomKnob.setTooltip ("Sets the zoom factor");
    zoomKnob.setLookAndFeel (&knobLook.get());
    zoomKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    VxStyleProperties::writeFlag (zoomKnob, "barflag", true);
    zoomKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    zoomKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    VxStyleProperties::writeNumber (zoomKnob, "maxval", 4.0);
    zoomKnob.setRange (0.0, 4.0);
    zoomKnob.setValue (1.0, juce::dontSendNotification);
    zoomKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
    zoomKnob.textFromValueFunction = [] (double v) { return zoomText (v); };

    addAndMakeVisible (zoomLabel);
    zoomLabel.setLookAndFeel (&labelLook.get());
    zoomLabel.setText ("Zoom", juce::dontSendNotification);
    zoomLabel.setJustificationType (juce::Justification::centredLeft);
    zoomLabel.setEditable (false, false);
    VxStyleProperties::writeNumber (zoomLabel, "fontsize", 0.93);
    // A starting colour only; applyColourTheme replaces it with the entry for the current theme.
    zoomLabel.setColour (juce::Label::backgroundColourId, juce::Colour (palette->getEntry (837)));
    zoomLabel.setColour (juce::Label::textColourId, juce::Colour (0xffaaaaaa));

    if (scope != nullptr)
    {
        addAndMakeVisible (*scope);
        // Lets mouse clicks over the scope fall through to the panel.
        scope->setInterceptsMouseClicks (false, false);
    }
}

VxRackFx_OscilloPanel::~VxRackFx_OscilloPanel()
{
    // The attachment listens to the knob, so it goes while the knob still exists. The shared
    // look-and-feels are taken off for the same reason: no component may keep pointing at one that
    // is destroyed.
    zoomAttachment.reset();
    zoomKnob.setLookAndFeel (nullptr);
    zoomLabel.setLookAndFeel (nullptr);
    if (scope != nullptr)
    {
        removeChildComponent (scope.get());
        // Ends the sharing with the minimise button's Value before either side is destroyed.
        scope->getEnableValue().referTo (juce::Value());
    }
}

juce::String VxRackFx_OscilloPanel::zoomText (double value)
{
    if (! std::isfinite (value))
        return "x0";
    // Cut to hundredths: 1.237 reads x1.23.
    return "x" + juce::String (std::floor (value * 100.0) * 0.01);
}

void VxRackFx_OscilloPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    parameterState = &state;
    attachPowerButton (state, "fx_scope_onoff");
    // The old attachment is removed before a new one binds, so that two never drive the knob at
    // once. If the state has no such parameter, the knob stays usable but unattached.
    zoomAttachment.reset();
    if (auto* p = state.getParameter ("fx_scope_zoom"))
        zoomAttachment = std::make_unique<juce::SliderParameterAttachment> (*p, zoomKnob, state.undoManager);
    zoomKnob.onValueChange = [this]
    {
        if (scope != nullptr)
            scope->setVerticalZoom ((float) zoomKnob.getValue());
    };
    // Called by hand to pass the current zoom to the scope, since binding need not have changed
    // the knob's value.
    zoomKnob.onValueChange();
    // Set again because the slider attachment installs its own text function when it is created.
    zoomKnob.textFromValueFunction = [] (double v) { return zoomText (v); };
    setUnitEnabled (powerButton.getToggleState());
}

void VxRackFx_OscilloPanel::layoutBody()
{
    // Cleared before the minimised check, so that paint finds an empty path and draws no frame for
    // a minimised unit.
    knobFrame.clear();
    if (minimiseButton.getToggleState())
        return;

    const auto body = bodyArea.toNearestInt();
    const int X = body.getX(), Y = body.getY(), W = body.getWidth(), H = body.getHeight();
    const int my = juce::jlimit (2, 10, (int) (0.022 * H));
    const int mx = juce::jlimit (2, 10, (int) (0.031 * W));
    const int h0 = juce::jmax (H - 2 * my, 0), w0 = juce::jmax (W - 2 * mx, 0);
    const int w1 = w0 - juce::jmin (w0, 1);
    const int x1 = X + mx + juce::jmin (w0, 1);
    // The zoom section takes 30% of the inner height including the gap above it. For a 300 by 200
    // body, h0 is 192, kH is 57, gap is 3 and the section starts 142 pixels down with k3 = 54.
    const int kH = juce::jmin (h0, (int) (0.3 * h0));
    const int gap = juce::jmin (kH, (int) (0.06 * kH));
    const int y2 = Y + my + (h0 - kH) + gap;
    const int k3 = (kH - gap) - juce::jmin (kH - gap, (int) (0.007 * (kH - gap)));

    scopeArea = juce::Rectangle<int> (x1 + juce::jmin (w1, 1), Y + my, w1 - juce::jmin (w1, 1),
                                      (h0 - kH) - juce::jmin (h0 - kH, 1)).toFloat();
    if (scope != nullptr)
        scope->setBounds (scopeArea.toNearestInt());

    knobFrame.addRoundedRectangle ((float) (x1 + 1), (float) (y2 + 1), (float) juce::jmax (w1 - 2, 0),
                                   (float) juce::jmax (k3 - 2, 0), 2.0f);

    // Negative, so subtracting it moves the top down while adding it twice shrinks the height: k3
    // = 54 gives m = -8 and hk = 38.
    const int m = (int) (-0.15 * k3);
    const int yk = y2 - m;
    const int hk = juce::jmax (k3 + 2 * m, 0);
    const int kw = juce::jmax ((int) (0.39 * w1), 0);
    // Centres a pair of columns of width kw with a gap of 0.3 kw between them; label and knob are
    // stacked in the left one. For w1 = 281, kw is 109 and xk lies 15 pixels right of x1.
    const int xk = x1 - (int) (-0.5 * (w1 - 2 * kw - (int) (0.3 * kw)));
    const int lh = juce::jmin (hk, (int) (0.41 * hk));
    zoomLabel.setBounds (xk, yk, kw, lh - juce::jmin (lh, (int) (0.15 * lh)));
    zoomKnob.setBounds (xk, yk + lh, kw, hk - lh);
}

void VxRackFx_OscilloPanel::resized()
{
    layoutHeader();
    layoutBody();
    renderScopeFrame();
}

void VxRackFx_OscilloPanel::renderScopeFrame()
{
    // An image needs a positive size; until there is one, the previous frame is kept.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    // As large as the whole panel, so scopeArea can be used unchanged both here and as the source
    // area in paint.
    juce::Image image (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (palette->getEntry (818 + themeIndex)));
    g.setColour (juce::Colour (palette->getEntry (970 + themeIndex)));
    g.fillRoundedRectangle (scopeArea, 6.0f);
    g.setColour (juce::Colour (0xff000000));
    g.drawRoundedRectangle (scopeArea, 6.0f, 1.0f);
    frameImage = image;
}

void VxRackFx_OscilloPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette->getEntry (818 + themeIndex)));
    paintBackground (g);
    if (! knobFrame.isEmpty())
    {
        g.setColour (juce::Colour (palette->getEntry (837 + themeIndex)));
        g.fillPath (knobFrame);
    }
    if (frameImage.isValid() && ! minimiseButton.getToggleState())
    {
        // Clipping to the image keeps the source rectangle inside it if the two sizes differ.
        const auto area = scopeArea.toNearestInt().getIntersection (frameImage.getBounds());
        g.drawImage (frameImage, area.getX(), area.getY(), area.getWidth(), area.getHeight(), area.getX(), area.getY(),
                     area.getWidth(), area.getHeight());
    }
    // Comes last so that it lies over everything else painted here.
    paintDragHighlight (g);
}

void VxRackFx_OscilloPanel::applyColourTheme()
{
    if (scope != nullptr)
        scope->setColourScheme (themeIndex);
    // The entries for one colour lie next to each other, one per theme, so the theme index is
    // added to the base.
    auto entry = [this] (int base) { return juce::Colour (palette->getEntry (base + themeIndex)); };
    zoomKnob.setColour (juce::Slider::backgroundColourId, entry (837));
    zoomKnob.setColour (juce::Slider::textBoxTextColourId, entry (875));
    zoomKnob.setColour (juce::Slider::textBoxBackgroundColourId, entry (951));
    zoomKnob.setColour (juce::Slider::thumbColourId, entry (456).withAlpha ((juce::uint8) 0x26));
    zoomKnob.setColour (juce::Slider::trackColourId, entry (951));
    zoomKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff000000));
    zoomKnob.setColour (juce::Slider::textBoxHighlightColourId, entry (456));
    zoomLabel.setColour (juce::Label::backgroundColourId, entry (837));
    zoomLabel.setColour (juce::Label::textColourId, entry (1008));
    applyHeaderColours();
    repaint();
}

void VxRackFx_OscilloPanel::initialiseUnit()
{
    minimiseButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    // Asynchronous, so the scope receives the new zoom shortly after this method returns, unlike
    // the two button changes.
    zoomKnob.setValue (1.0, juce::sendNotificationAsync);
}

void VxRackFx_OscilloPanel::saveUnitState (juce::ValueTree& parent)
{
    // The type name goes into the saved tree exactly as spelt, so changing it changes the stored
    // format.
    juce::ValueTree tree ("AudioFX_Oscilo");
    tree.setProperty (powerStateKey, powerButton.getToggleState(), nullptr);
    tree.setProperty (minimisedKey, minimiseButton.getToggleState(), nullptr);
    tree.setProperty ("fx_scope_zoom", zoomKnob.getValue(), nullptr);
    parent.appendChild (tree, nullptr);
}

void VxRackFx_OscilloPanel::loadUnitState (const juce::ValueTree& state)
{
    if (! state.isValid())
        return;
    restoreHeaderState (state);
    if (state.hasProperty ("fx_scope_zoom"))
    {
        // Parsed from text, so both a stored number and a stored string work. A missing or
        // non-finite value leaves the zoom alone, and the synchronous notification updates the
        // scope before returning.
        const double v = state.getProperty ("fx_scope_zoom").toString().getDoubleValue();
        if (std::isfinite (v))
            zoomKnob.setValue (v, juce::sendNotificationSync);
    }
}

// Touches only the knob and the scope, so the power and minimise buttons stay usable while the
// unit is off.
void VxRackFx_OscilloPanel::setUnitEnabled (bool on)
{
    zoomKnob.setEnabled (on);
    if (scope != nullptr)
        scope->setEnabled (on);
}
