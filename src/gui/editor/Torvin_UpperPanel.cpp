/*
 * Assembles the upper sections of the synth window over a plain background and passes theme, popup
 * and refresh calls on to them. The oscillator type steers the arrangement: a change goes through
 * oscillatorTypeChanged, which enables or disables sections and then calls resized, where the
 * rectangles from computeLayout are applied. The Vec OSC panel is made when first asked for. Until
 * then the forwarding loops skip it, and on creation it is given the current theme and popup
 * setting.
 */
#include "gui/editor/Torvin_UpperPanel.h"

Torvin_UpperPanel::Torvin_UpperPanel (juce::AudioProcessorValueTreeState& state, SynthGlobalData& globalData,
                                      OscData& oscData, FilterData& filterData, juce::ValueTree uiStateTree,
                                      juce::ValueTree vecBookmarksTree)
    : oscillatorSection (&globalData, &oscData, uiStateTree, vecBookmarksTree),
      filterSection (filterData),
      ampSection (uiStateTree),
      envelopeSection (state),
      parameterState (state),
      synthData (globalData),
      oscillatorData (oscData),
      vecBookmarks (vecBookmarksTree)
{
    background.fillColour = themeColour (1).getARGB();
    background.setOpaque (true);
    background.setInterceptsMouseClicks (false, false);
    panelColour = themeColour (1).getARGB();

    addAndMakeVisible (background);
    background.toBack();
    addAndMakeVisible (oscillatorSection);
    // Called for its side effect, as asking for the panel creates it. The callbacks are in place
    // before the parameters are attached, so a change during binding is not missed.
    oscillatorSection.onVecOscModeShown = [this] { vecOscPanel(); };
    oscillatorSection.resetVecOscControls = [this] { vecOscPanel().centre.resetToDefaults(); };
    oscillatorSection.onOscillatorTypeChanged = [this]
    {
        oscillatorType = oscillatorSection.modeBox.getSelectedItemIndex();
        oscillatorTypeChanged();
    };
    oscillatorSection.attachParameters (state);
    // Read again after binding, so the type is right even if no change callback came.
    oscillatorType = oscillatorSection.modeBox.getSelectedItemIndex();
    addAndMakeVisible (vibratoPanel);
    addAndMakeVisible (mixer);
    mixer.attachParameters (state);
    vibratoPanel.attachParameters (state);
    addAndMakeVisible (filterSection);
    filterSection.attachParameters (state);
    addAndMakeVisible (ampSection);
    ampSection.attachParameters (state);
    addAndMakeVisible (envelopeSection);

    oscillatorTypeChanged();
}

Torvin_UpperPanel::~Torvin_UpperPanel() = default;

// Works from its arguments alone. Each column is a share of what the previous ones left, and the
// last takes the rest, so truncation loses no pixel: a width of 1012 gives W = 1010 and columns of
// 366, 110, 261 and 273.
Torvin_UpperPanel::Layout Torvin_UpperPanel::computeLayout (int width, int height, int oscillatorType)
{
    auto part = [] (int v, float f) { return (int) ((float) v * f); };
    auto take = [] (int n, int m) { return juce::jmin (n, m); };

    Layout l;
    const int W = juce::jmax (width - 2, 0), H = juce::jmax (height - 2, 0);
    l.gap = juce::jlimit (2, 10, part (W, 0.003f));
    l.header = part (width, 0.022f);

    const int c1 = take (part (W, 0.363f), W);
    const int c2 = take (part (W - c1, 0.172f), W - c1);
    const int c3 = take (part (W - c1 - c2, 0.49f), W - c1 - c2);
    const int c4 = W - c1 - c2 - c3;
    const int v = take (part (H, 0.125f), H);
    // A gap is never wider than the column it is cut from, so the differences below cannot become
    // negative.
    const int g1 = take (l.gap, c1), g2 = take (l.gap, c2), g3 = take (l.gap, c3), gv = take (l.gap, v);

    l.filter = { 1 + c1 + c2, 1, c3 - g3, H };
    l.envelope = { 1 + c1 + c2 + c3, 1, c4, H };

    if (oscillatorType != 4)
    {
        l.mixerShown = true;
        l.oscillator = { 1, 1, c1 - g1, H - v };
        l.vibrato = { 1, 1 + H - v + gv, c1 - g1, v - gv };
        l.mixer = { 1 + c1, 1, c2 - g2, H };
    }
    else
    {
        // For type 4 the mixer goes and the oscillator and vibrato spread over both columns: 366 +
        // 110 - 3 = 473 in the example.
        l.mixerShown = false;
        l.oscillator = { 1, 1, c1 + c2 - g2, H - v };
        l.vibrato = { 1, 1 + H - v + gv, c1 + c2 - g2, v - gv };
    }
    return l;
}

void Torvin_UpperPanel::resized()
{
    background.setBounds (getLocalBounds());
    const auto l = computeLayout (getWidth(), getHeight(), oscillatorType);
    headerHeight = l.header;

    // The header heights are passed on before setBounds, because a size change runs the section's
    // own resized at once.
    oscillatorSection.titleHeight = l.header;
    oscillatorSection.background.titleHeight = l.header;
    mixer.titleHeight = l.header;
    filterSection.headerHeight = l.header;
    envelopeSection.headerHeight = l.header;
    vibratoPanel.oscillatorTypeIndex = oscillatorType;

    oscillatorSection.setBounds (l.oscillator);
    vibratoPanel.setBounds (l.vibrato);
    mixer.setVisible (l.mixerShown);
    if (l.mixerShown)
        mixer.setBounds (l.mixer);
    filterSection.setBounds (l.filter);
    envelopeSection.setBounds (l.envelope);
}

void Torvin_UpperPanel::oscillatorTypeChanged()
{
    mixer.setEnabled (oscillatorType != 4);
    vibratoPanel.setEnabled (oscillatorType != 5);
    vibratoPanel.oscillatorTypeIndex = oscillatorType;
    filterSection.setFourthInputLabel (oscillatorType);
    // Called directly, since a new type moves the sections although the size of this panel stays
    // the same.
    resized();
}

void Torvin_UpperPanel::refreshFilterUnits()
{
    filterSection.updateUnitEnablement();
    filterSection.updatePoleVisibility (0);
    filterSection.updatePoleVisibility (1);
}

Torvin_VecOscPanel& Torvin_UpperPanel::vecOscPanel()
{
    if (vecOsc == nullptr)
    {
        vecOsc = std::make_unique<Torvin_VecOscPanel> (&synthData, &oscillatorData, vecBookmarks);
        // The slot is given a plain pointer; the panel itself is owned here through vecOsc and
        // reused by later calls.
        oscillatorSection.vecOscSlot.setContent (vecOsc.get());
        vecOsc->attachParameters (parameterState);
        // Theme and popup calls made before this moment could not reach the panel, so it catches
        // up here.
        vecOsc->themeIndex = themeIndex;
        vecOsc->applyColourTheme();
        vecOsc->setValuePopupEnabled (valuePopupEnabled);
    }
    return *vecOsc;
}

void Torvin_UpperPanel::applyColourTheme()
{
    panelColour = themeColour (1).getARGB();
    background.fillColour = panelColour;
    background.repaint();
    for (VxGuiBase* section : std::initializer_list<VxGuiBase*> { &oscillatorSection, vecOsc.get(), &vibratoPanel, &mixer,
                                                                  &filterSection, &ampSection, &envelopeSection })
    {
        // The Vec OSC entry is null until that panel has been made.
        if (section == nullptr)
            continue;
        section->themeIndex = themeIndex;
        section->applyColourTheme();
    }
}

void Torvin_UpperPanel::setValuePopupEnabled (bool on)
{
    // Kept so that a Vec OSC panel made later can start with the same setting.
    valuePopupEnabled = on;
    for (VxGuiBase* section : std::initializer_list<VxGuiBase*> { &oscillatorSection, vecOsc.get(), &vibratoPanel, &mixer,
                                                                  &filterSection, &ampSection, &envelopeSection })
        if (section != nullptr)
            section->setValuePopupEnabled (on);
}

void Torvin_UpperPanel::refreshFromState()
{
    filterSection.refreshAfterDelay();
    // A Vec OSC panel made later reads the state as it is made.
    if (vecOsc != nullptr)
    {
        vecOsc->updatePathPoints();
        vecOsc->refreshWaveDisplays();
    }
}
