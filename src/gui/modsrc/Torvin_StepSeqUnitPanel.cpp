/*
 * Builds and lays out the page of one sequencer unit, with two groups of controls sharing the area
 * above the control strip. setMode picks the visible group by number, while updateModeVisibility
 * re-reads the power button and the mode and adjusts enablement alone. The two thumbs of the range
 * slider become a half-open step range, which applyRange hands to the step editor and
 * transformActiveSteps uses for edits. attachParameters binds the controls to the plugin state and
 * then applies range and mode again, because the constructor set both from fixed defaults.
 */
#include "gui/modsrc/Torvin_StepSeqUnitPanel.h"

#include "gui/toolkit/ColourSteps.h"
#include "params/ParameterIds.h"

namespace
{
// Truncates towards zero, so a negative offset such as -1.62 becomes -1.
int t (float v) { return (int) v; }
// A negative width or height becomes 0, so a very small panel yields empty boxes.
juce::Rectangle<int> box (int x, int y, int w, int h) { return { x, y, juce::jmax (0, w), juce::jmax (0, h) }; }
} // namespace

// unitIndex is clamped to 0..2 and declared ahead of the children built from it, so they receive
// the clamped value. The cast on 89 selects the byte overload of withAlpha, giving an alpha of
// 89/255, about 0.35.
Torvin_StepSeqUnitPanel::Torvin_StepSeqUnitPanel (StepSeqData* data, juce::ValueTree mpenvMaster, int unit)
    : unitIndex (juce::jlimit (0, 2, unit)),
      stepEditor (unitIndex),
      controlPanel (unitIndex),
      stepLights (data, unitIndex, ColourSteps::towardsWhite (palette->getFixedColour (1068), 1.0f / 1.2f), StepSeqStepPosLed::steps),
      envelopeEditor (data, mpenvMaster, unitIndex),
      envelopeLights (data, unitIndex, palette->getFixedColour (1068).withAlpha ((juce::uint8) 89), StepSeqStepPosLed::positions)
{
    for (auto* c : std::initializer_list<juce::Component*> { &stepEditor, &controlPanel, &stepLights, &envelopeEditor, &envelopeLights })
        addAndMakeVisible (c);
    stepLights.setInterceptsMouseClicks (false, false);
    envelopeLights.setInterceptsMouseClicks (false, false);

    const auto Y = palette->getFixedColour (1068), K = palette->getFixedColour (1070);
    addAndMakeVisible (rangeSlider);
    rangeSlider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    rangeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    rangeSlider.setRange (0.0, 31.0, 1.0);
    rangeSlider.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    rangeSlider.setLookAndFeel (&rangeLook.get());
    rangeSlider.setColour (juce::Slider::backgroundColourId, K);
    rangeSlider.setColour (juce::Slider::rotarySliderOutlineColourId, ColourSteps::towardsWhite (K, 1.0f / 1.16f));
    rangeSlider.setColour (juce::Slider::thumbColourId, Y);
    rangeSlider.setColour (juce::Slider::trackColourId, ColourSteps::scaled (Y, 0.4f));
    rangeSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    // Set silently and before the handler exists; the applyRange call further down passes the
    // initial range on.
    rangeSlider.setMinAndMaxValues (0.0, 15.0, juce::dontSendNotification);
    rangeSlider.onValueChange = [this] { applyRange(); };

    addAndMakeVisible (grid);
    // The grid was added last and would otherwise cover the envelope editor, which has the same
    // bounds.
    grid.toBack();
    applyRange();
    setMode (0);
}

Torvin_StepSeqUnitPanel::~Torvin_StepSeqUnitPanel()
{
    // The attachment listens to the slider, so it goes first; the slider then lets go of the
    // shared look while both still exist.
    rangeAttachment.reset();
    rangeSlider.setLookAndFeel (nullptr);
}

void Torvin_StepSeqUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    stepEditor.attachParameters (state);
    controlPanel.attachParameters (state);
    envelopeEditor.attachSustainParameter (state);
    const auto prefix = ParameterIds::stepSequencer (unitIndex + 1, "");
    // An earlier attachment is dropped before a new one is made, so two never listen to the slider
    // at once.
    rangeAttachment.reset();
    if (state.getParameter (prefix + "_strt") != nullptr && state.getParameter (prefix + "_end") != nullptr)
        rangeAttachment = std::make_unique<TwoValueSliderAttachment> (state, prefix + "_strt", prefix + "_end", rangeSlider);
    // Needed even after attaching, since no change callback fires when the slider already held the
    // parameter values.
    applyRange();
    setMode (controlPanel.getCurrentMode());
    updateModeVisibility();
}

void Torvin_StepSeqUnitPanel::applyRange()
{
    const int first = (int) rangeSlider.getMinValue();
    // The upper thumb names the last active step, while the range passed on ends one past it:
    // thumbs at 4 and 7 give 4 and 8, which is four steps.
    const int end = juce::jmax ((int) rangeSlider.getMaxValue() + 1, first);
    stepEditor.setActiveRange (first, end);
}

// Mode 0 shows the step group and mode 1 the envelope group; any other value hides both. The
// visible group is enabled only while the unit's power is on.
void Torvin_StepSeqUnitPanel::setMode (int mode)
{
    controlPanel.updateRetrigDependents();
    const bool on = controlPanel.power.getToggleState();
    for (auto* c : std::initializer_list<juce::Component*> { &stepEditor, &stepLights, &rangeSlider })
    {
        c->setVisible (mode == 0);
        c->setEnabled (mode == 0 && on);
    }
    for (auto* c : std::initializer_list<juce::Component*> { &envelopeEditor, &envelopeLights, &grid })
    {
        c->setVisible (mode == 1);
        c->setEnabled (mode == 1 && on);
    }
    envelopeEditor.updateSustainMarker();
}

// Visibility stays as setMode left it, so switching groups needs setMode; this suits a change of
// power within the current mode.
void Torvin_StepSeqUnitPanel::updateModeVisibility()
{
    const bool on = controlPanel.power.getToggleState();
    controlPanel.setControlsEnabled (on);
    const int mode = controlPanel.getCurrentMode();
    for (auto* c : std::initializer_list<juce::Component*> { &stepEditor, &stepLights, &rangeSlider })
        c->setEnabled (on && mode == 0);
    for (auto* c : std::initializer_list<juce::Component*> { &envelopeEditor, &envelopeLights, &grid })
        c->setEnabled (on && mode == 1);
}

void Torvin_StepSeqUnitPanel::transformActiveSteps (int op)
{
    const int first = (int) rangeSlider.getMinValue();
    const int end = juce::jmax ((int) rangeSlider.getMaxValue() + 1, first);
    stepEditor.transformSteps (op, first, end);
}

void Torvin_StepSeqUnitPanel::resized()
{
    const int W = getWidth(), H = getHeight();

    // The strip takes the bottom 37 percent. For 500 by 310, ctrlH is 114 and rest 196; with q = 2
    // and s = 5 the control panel starts at y = 203 and is 105 high, ending 2 above the bottom.
    const int ctrlH = juce::jmin (H, t (0.37f * (float) H));
    const int rest = H - ctrlH;
    const int p = juce::jlimit (2, 28, t (0.015f * (float) W));
    const int q = t (0.02f * (float) ctrlH);
    const int inner = juce::jmax (ctrlH - 2 * q, 0);
    const int s = juce::jmin (inner, t (0.05f * (float) inner));
    controlPanel.setBounds (box (p, rest + q + s, W - 2 * p, inner - s));

    const int a = juce::jmin (rest, t (0.12f * (float) rest));
    const int e0 = rest - a;
    const int g = juce::jmin (e0, juce::jmax (7, t (0.07f * (float) e0)));
    const int e = e0 - g;
    const int m = juce::jlimit (2, 15, t (0.025f * (float) e));
    const int r = juce::jlimit (2, 28, t (0.015f * (float) W));
    stepEditor.setBounds (box (r, a + m, W - 2 * r, e - 2 * m));

    // Read after the step editor has its bounds. The step edges count from the editor's left side,
    // so r is added to line up the slider and the lights with the bars.
    const int lo = juce::jmin (stepEditor.getFirstStepX(), stepEditor.getLastStepRight());
    const int hi = stepEditor.getLastStepRight();
    const int c = juce::jmin (a, t (0.39f * (float) a));
    rangeSlider.setBounds (box (r + lo, c, hi - lo, a - c));
    const int lg = juce::jmax (g - 2, 0);
    stepLights.setBounds (box (r + lo, a + e + 1, hi - lo, lg - juce::jmin (1, lg)));
    stepLights.setStepRects (stepEditor.getStepRects());

    const int J = juce::jmin (rest, t (0.05f * (float) rest));
    const int G = rest - J;
    const int L = juce::jlimit (2, 15, t (0.025f * (float) G));
    const int M = juce::jlimit (2, 28, t (0.01f * (float) W));
    envelopeEditor.setBounds (box (M, L, W - 2 * M, G - 2 * L));
    grid.setBounds (envelopeEditor.getBounds());
    // Q and R are negative, so subtracting them insets the light strip: with W = 500 and J = 9
    // they are -9 and -1, giving x = 9, width 482 and height 7.
    const int Q = t (-0.0198f * (float) W), R = t (-0.18f * (float) J);
    envelopeLights.setBounds (box (-Q, G - R, W + 2 * Q, J + 2 * R));
}
