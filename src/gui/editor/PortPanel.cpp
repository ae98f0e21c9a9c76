/*
 * Runs a knob and a mode switch that share one reading: the knob's text function looks at the
 * switch each time it is called, so a click only has to ask the knob to redo its text. resized()
 * computes tilePath, which both paint() and the drawables of backgroundLayer then use. A theme
 * change sets the colours again and rebuilds those drawables without a new layout.
 */
#include "gui/editor/PortPanel.h"
#include "gui/laf/GuiColourPalette.h"

#include <cmath>
#include <sstream>

#include "dsp/tables/SharedCurveTables.h"
#include "gui/editor/TileDrawing.h"
#include "gui/toolkit/VxButtonAttachment.h"

namespace
{
constexpr int portamentoTimeCurve = 7;

// Up to six significant digits, no trailing zeros.
juce::String shortNumber (double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

} // namespace

PortPanel::PortPanel()
{
    addAndMakeVisible (backgroundLayer);
    backgroundLayer.toBack();
    // The layer spans the whole panel, so it must not take clicks itself.
    backgroundLayer.setInterceptsMouseClicks (false, false);
    panelColour = themeColour (30).getARGB();

    addAndMakeVisible (knob);
    knob.setCaption ("Portamento");
    knob.setCaptionFontSize (1.0);
    knob.setTooltip ("Controls the portamento time");

    addAndMakeVisible (modeButton);
    modeButton.setLookAndFeel (&modeLook.get());
    modeButton.setClickingTogglesState (true);
    modeButton.setTooltip ("Selects the portamento mode");
    // Switching the mode leaves the knob's value as it was, so the text has to be refreshed by
    // hand to change its unit.
    modeButton.onClick = [this] { knob.mainKnob.updateText(); };

    applyColours();
}

PortPanel::~PortPanel()
{
    modeAttachment.reset();
    modeButton.setLookAndFeel (nullptr);
    // A DrawableComposite deletes the children it still holds, but these are members of the panel,
    // so they are detached first.
    backgroundLayer.removeAllChildren();
}

juce::String PortPanel::portamentoText (double value, bool timeMode)
{
    // NaN and infinities read as 0, and other values are clamped to 0..1 before the table lookup.
    // In Rate mode 0.509 becomes 50.9 and is cut to "50 %".
    const double x = std::isfinite (value) ? juce::jlimit (0.0, 1.0, value) : 0.0;
    if (! timeMode)
        return juce::String ((int) std::floor (x * 100.0)) + " %";

    // Static, so the shared tables stay loaded from the first Time reading onwards.
    static const juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    const double t = (double) curves->lookup (portamentoTimeCurve, (float) x);
    // The looked-up time is in seconds and is cut, not rounded, to two decimals of the shown unit:
    // 0.012345 gives 1234, then "12.34 ms"; 2.567 gives 256, then "2.56 sec".
    if (t < 1.0)
        return shortNumber (std::floor (t * 100000.0) * 0.01) + " ms";
    return shortNumber (std::floor (t * 100.0) * 0.01) + " sec";
}

void PortPanel::applyColours()
{
    const auto role29 = themeColour (29), role24 = themeColour (24);
    knob.setBackgroundColour (role29);
    knob.setTextColour (role24);
    knob.mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, role24.withAlpha ((juce::uint8) 0x4c));
    knob.mainKnob.setColour (juce::Slider::thumbColourId, role24);
    knob.setOutlineColour (role24.withAlpha ((juce::uint8) 0x59));

    modeButton.getProperties().set ("bgcolor", role29.toString());
    modeButton.setColour (juce::TextButton::buttonColourId, role29);
    modeButton.setColour (juce::TextButton::buttonOnColourId, role29);
    modeButton.setColour (juce::TextButton::textColourOffId, GuiColourPalette::towardsWhite (role29, 1.0f / 1.3f));
    modeButton.setColour (juce::TextButton::textColourOnId, GuiColourPalette::towardsWhite (role24, 1.0f / 1.1f));
}

void PortPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // The switch is bound ahead of the knob's text function, which reads the switch's state.
    modeAttachment = std::make_unique<VxButtonAttachment> (state, "synth_portmode", modeButton);
    modeButton.setParameterId ("synth_portmode");
    knob.attachToParameters (state, "synth_port");
    knob.mainKnob.textFromValueFunction = [this] (double v) { return portamentoText (v, modeButton.getToggleState()); };
    knob.mainKnob.updateText();
}

void PortPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (30));
    // The path is empty until the first resized().
    if (tilePath.isEmpty())
        return;
    g.setColour (themeColour (29));
    g.fillPath (tilePath);
    g.setColour (juce::Colour (0xff000000));
    g.strokePath (tilePath, juce::PathStrokeType (1.5f));
    g.setColour (juce::Colour (0x1affffff));
    g.strokePath (tilePath, juce::PathStrokeType (0.5f));
}

void PortPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    backgroundLayer.setBounds (getLocalBounds());
    tilePath = TileDrawing::tileFor (W, H);

    const int ih = juce::jmax (H - 4, 0), iw = juce::jmax (W - 4, 0);
    // Cuts the inner area into a knob part of 77 % and a button part, with gaps taken from each.
    // At height 114 the inner 110 gives ka 84 and g 6, so the knob is 78 high at y 8; r 26, o 23
    // and s 3 put a button 20 high at y 89.
    const int ka = juce::jmin (ih, (int) (0.77f * (float) ih));
    const int g = juce::jmin (ka, (int) (0.08f * (float) ka));
    const int p = (int) (0.21f * (float) iw);
    knob.setBounds (2 + p, 2 + g, juce::jmax (iw - 2 * p, 0), ka - g);

    const int r = ih - ka;
    const int o = juce::jmin (r, (int) (0.9f * (float) r));
    const int s = juce::jmin (o, (int) (0.15f * (float) o));
    const int q = (int) (0.1f * (float) iw);
    modeButton.setBounds (2 + q, 2 + ka + r - o, juce::jmax (iw - 2 * q, 0), juce::jmax (o - s, 0));

    // Has to follow the new tilePath, since the drawables are built from it.
    rebuildTile();
}

void PortPanel::rebuildTile()
{
    TileDrawing::rebuild (backgroundLayer, tileFill, tileFrame, tileEdge, tilePath, themeColour (29));
}

void PortPanel::applyColourTheme()
{
    panelColour = themeColour (30).getARGB();
    applyColours();
    rebuildTile();
    repaint();
}
