/*
 * Builds and runs the note echo controls: a step area on top and a row of four labelled knobs
 * below, with a sync button beside the first. The first knob position is shared by two delay
 * knobs, and the sync button decides which one is visible. The repeat knob drives how many steps
 * are active, both through its change callback and through a direct call after attaching.
 * Construction sets up the controls, attachParameters then binds them to the parameter state, and
 * resized computes the box that paint later fills.
 */
#include "gui/midifxunits/VxMidiFX_NoteEcho.h"

#include "gui/midifxunits/MidiFxUnitTexts.h"

namespace
{
// Rounds to the nearest integer, and in the default rounding mode exact halves go to the even
// neighbour: 2.5 becomes 2 and 3.5 becomes 4. The int casts in resized truncate instead, so
// swapping one for the other can move edges by a pixel.
int rnd (double v) { return (int) std::nearbyint (v); }
} // namespace

VxMidiFX_NoteEcho::VxMidiFX_NoteEcho (MidiFxNoteEchoData* model)
    : VxMidiFX_UnitPanel (model, MidiFxNoteEchoData::stateType)
{
    setIdentity ("Note Echo", {}, 1.713);
    addAndMakeVisible (steps);

    auto setupLabel = [this] (juce::Label& l, const juce::String& text)
    {
        addAndMakeVisible (l);
        l.setText (text, juce::dontSendNotification);
        l.setLookAndFeel (&titleLook.get());
        l.setJustificationType (juce::Justification::centred);
        // Lets clicks and drags on a caption pass through to what lies behind it.
        l.setInterceptsMouseClicks (false, false);
    };
    setupLabel (delayLabel, "Delay");
    setupKnob (syncedDelayKnob, "Delay", "BPM synced delay time");
    setupKnob (freeDelayKnob, "Delay_ftime", "Sets the delay time");
    setupLabel (offsetLabel, "Offset");
    setupKnob (offsetKnob, "Offset", "Sets the delay time offset");
    setupLabel (repeatLabel, "Repeat");
    setupKnob (repeatKnob, "Repeat", "Sets the number of repeats.");
    setupLabel (pitchLabel, "Pitch");
    setupKnob (pitchKnob, "Pitch", "Sets the pitch shift value of the delayed notes");

    // Covers user edits as well as values set with notification, such as those from
    // initialiseUnit.
    repeatKnob.onValueChange = [this] { updateStepCount(); };

    addAndMakeVisible (syncButton);
    syncButton.setButtonText ("Sync");
    syncButton.setLookAndFeel (&syncLook.get());
    syncButton.setClickingTogglesState (true);
    syncButton.setTooltip ("Delay time sync to host BPM");
    syncButton.setToggleState (true, juce::dontSendNotification);
    // JUCE also fires onStateChange when the mouse enters or presses the button. That is harmless
    // because showSelectedDelay only derives visibility from the current toggle state and can run
    // any number of times.
    syncButton.onStateChange = [this] { showSelectedDelay(); };
    // The toggle above was set without notification and before the callback existed, so the
    // initial visibility has to be applied by hand.
    showSelectedDelay();

    applyColourTheme();
}

VxMidiFX_NoteEcho::~VxMidiFX_NoteEcho()
{
    // Attachments are registered with the controls and go first, while those controls still exist.
    // The controls then drop their look-and-feel pointers before the shared look objects can be
    // released.
    syncAttachment.reset();
    sliderAttachments.clear();
    for (auto* k : { &syncedDelayKnob, &freeDelayKnob, &offsetKnob, &repeatKnob, &pitchKnob })
        k->setLookAndFeel (nullptr);
    for (auto* l : { &delayLabel, &offsetLabel, &repeatLabel, &pitchLabel })
        l->setLookAndFeel (nullptr);
    syncButton.setLookAndFeel (nullptr);
}

// Gives the five knobs one look and feel and one drag behaviour. It sets no range, and the value
// text is assigned later in attachParameters.
void VxMidiFX_NoteEcho::setupKnob (FxKnob& knob, const juce::String& name, const juce::String& tooltip)
{
    addAndMakeVisible (knob);
    knob.setLookAndFeel (&knobLook.get());
    knob.setName (name);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Angles run clockwise from twelve o'clock, so 1.3 pi to 2.7 pi is a 252 degree sweep centred
    // on 2 pi, the top. The final true stops a drag at either end instead of letting it wrap
    // round.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true);
    knob.setTooltip (tooltip);
}

// Binds controls to parameters first and then refreshes what depends on their values: texts,
// active steps, enabled state and the visible delay knob. An id that the state does not know gets
// no attachment, but the control still receives it through setParameterId.
void VxMidiFX_NoteEcho::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachPowerButton (state, "fx_necho_onoff");
    steps.attachToParameters (state);

    // Drops attachments from an earlier call, so no knob ends up bound twice.
    sliderAttachments.clear();
    const std::pair<FxKnob*, const char*> knobs[] = { { &syncedDelayKnob, "fx_necho_delay_stime" },
                                                      { &freeDelayKnob, "fx_necho_delay_ftime" },
                                                      { &offsetKnob, "fx_necho_offset" },
                                                      { &repeatKnob, "fx_necho_repeat" },
                                                      { &pitchKnob, "fx_necho_pitch" } };
    for (auto& [knob, id] : knobs)
    {
        if (state.getParameter (id) != nullptr)
            sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, *knob));
        knob->setParameterId (id);
    }
    // Released before a new one is made, because a plain assignment would construct the new
    // attachment while the old one was still connected to the button.
    syncAttachment.reset();
    if (state.getParameter ("fx_necho_delay_sync") != nullptr)
        syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "fx_necho_delay_sync",
                                                                                              syncButton);
    syncButton.setParameterId ("fx_necho_delay_sync");

    // A JUCE SliderAttachment installs its own text function on the slider, so these formatters
    // must be set after the attachments or they would be replaced. updateText then redraws the
    // current value with the new formatter.
    syncedDelayKnob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::syncedDelay (v); };
    freeDelayKnob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::freeDelay (v); };
    offsetKnob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::timeOffset (v); };
    repeatKnob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::repeats (v); };
    pitchKnob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::echoPitch (v); };
    for (auto& [knob, id] : knobs)
        knob->updateText();

    // Attaching fires no change callback when the parameter already equals the knob's value, so
    // the step count is brought up to date explicitly.
    updateStepCount();
    setUnitEnabled (powerButton.getToggleState());
    showSelectedDelay();
    unitId = 6;
}

// Activates one step more than the whole part of the repeat value, held within 1 to 8: a value of
// 3 gives 4 steps and 0 gives 1. A NaN or infinite value counts as 0, which avoids an undefined
// conversion to int.
void VxMidiFX_NoteEcho::updateStepCount()
{
    const double v = repeatKnob.getValue();
    steps.setActiveStepCount (juce::jlimit (1, 8, (std::isfinite (v) ? (int) v : 0) + 1));
}

void VxMidiFX_NoteEcho::showSelectedDelay()
{
    const bool sync = syncButton.getToggleState();
    syncedDelayKnob.setVisible (sync);
    freeDelayKnob.setVisible (! sync);
}

void VxMidiFX_NoteEcho::resized()
{
    layoutHeader();
    if (minimiseButton.getToggleState())
        return;

    const double H = getHeight();
    const double x0 = bodyArea.getX(), y0 = bodyArea.getY(), w0 = bodyArea.getWidth(), h0 = bodyArea.getHeight();
    // Both margins scale with the panel height, not with the body's own width and height.
    const double dx = (double) (0.028f * (float) H), dy = (double) (0.03f * (float) H);
    const juce::Rectangle<double> A (x0 + dx, y0 + dy, juce::jmax (0.0, w0 - 2 * dx), juce::jmax (0.0, h0 - 2 * dy));

    const double sh = juce::jmin (A.getHeight(), (double) (0.65f * (float) A.getHeight()));
    steps.setBounds (rnd (A.getX()), rnd (A.getY()), rnd (A.getWidth()), rnd (sh));

    const int W = rnd (A.getWidth());
    // Eight cells with one-pixel gaps take 8 * s + 7 pixels, and the rest is split between both
    // sides. With W 400, s is 48, the cells take 391 and firstX is 4.
    const int s = (int) (0.1215f * (float) W);
    const int firstX = (int) ((float) (W - 8 * s - 7) * 0.5f);
    juce::Array<juce::Rectangle<int>> rects;
    for (int i = 0; i < 8; ++i)
        rects.add ({ firstX + i * (s + 1), steps.getY(), s, steps.getHeight() });
    steps.setStepRects (rects);

    const juce::Rectangle<double> B (A.getX(), A.getY() + sh, A.getWidth(), A.getHeight() - sh);
    // Trims 8 percent off the top of the lower area, which separates the painted box from the step
    // area. paint reads the stored result.
    const double cut = juce::jmin (B.getHeight(), (double) (0.08f * (float) B.getHeight()));
    boxRect = B.withTrimmedTop (cut);

    const double kx = (double) (0.035f * (float) B.getWidth()), ky = (double) (0.12f * (float) B.getHeight());
    const juce::Rectangle<int> K (rnd (B.getX() + kx), rnd (B.getY() + ky), rnd (B.getWidth() - 2 * kx),
                                  rnd (B.getHeight() - 2 * ky));
    const int trim = juce::jmin (K.getHeight(), (int) (0.1f * (float) K.getHeight()));
    const juce::Rectangle<int> K2 = K.withTrimmedTop (trim);

    // l1 and l2 push the knob columns to the right, leaving space on the left for the sync button
    // placed at the end.
    const int l1 = juce::jmin (K2.getWidth(), (int) (0.2f * (float) K2.getHeight()));
    const int W5 = K2.getWidth() - l1;
    const int l2 = juce::jmin (W5, (int) (0.05f * (float) W5));
    const int W6 = W5 - l2;

    // Four columns and three gaps come to about 1.02 times W6, so m can be slightly negative; the
    // row is still centred on W6. With W6 300, c is 65, g is 15 and m is -2.
    const int c = juce::jmax (0, (int) (0.217f * (float) W6));
    const int g = (int) ((double) c * 0.235);
    const int m = (int) ((float) (W6 - 4 * c - 3 * g) * 0.5f);

    // Splits the height into label, gap and knob without losing a pixel to truncation, since each
    // remainder is found by subtraction. A height of 110 gives kb 69, labelH 41, g2 15 and knobH
    // 54, which add up again as 41 + 15 + 54.
    const int kb = juce::jmin (K2.getHeight(), (int) (0.63f * (float) K2.getHeight()));
    const int labelH = K2.getHeight() - kb;
    const int g2 = juce::jmin (kb, (int) (0.23f * (float) kb));
    const int knobY = K2.getY() + labelH + g2;
    const int knobH = kb - g2;

    juce::Label* labels[] = { &delayLabel, &offsetLabel, &repeatLabel, &pitchLabel };
    FxKnob* knobs[] = { &syncedDelayKnob, &offsetKnob, &repeatKnob, &pitchKnob };
    for (int i = 0; i < 4; ++i)
    {
        const int x = K2.getX() + l1 + l2 + m + i * (c + g);
        labels[i]->setBounds (x, K2.getY(), c, labelH);
        knobs[i]->setBounds (x, knobY, c, knobH);
    }
    // Both delay knobs share one place, because showSelectedDelay shows just one of them at a
    // time.
    freeDelayKnob.setBounds (syncedDelayKnob.getBounds());

    const int S = juce::jmax (0, knobH);
    // Needs the delay knob's bounds from the loop above. The button is S wide and starts 1.2 S to
    // the left of the knob, which leaves a gap of about 0.2 S: with S 50 it starts 60 pixels
    // before the knob and ends 10 before it.
    syncButton.setBounds (syncedDelayKnob.getX() - (int) (1.2f * (float) S), knobY, S, knobH);
}

void VxMidiFX_NoteEcho::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (32));
    paintBackground (g);
    // While minimised, resized returns before updating boxRect, so the rectangle may be stale and
    // must not be drawn.
    if (! minimiseButton.getToggleState())
    {
        g.setColour (themeColour (33));
        g.fillRoundedRectangle (boxRect.toFloat(), 2.0f);
    }
    // Drawn last so that the highlight lies over the background and the box.
    paintDragHighlight (g);
}

void VxMidiFX_NoteEcho::applyColourTheme()
{
    applyTitleColours();
    const auto r32 = themeColour (32);
    for (auto* l : { &delayLabel, &offsetLabel, &repeatLabel, &pitchLabel })
    {
        l->setColour (juce::Label::backgroundColourId, themeColour (33));
        // Theme 11 takes its caption colour from entry 24; the other themes brighten entry 32. The
        // knob outline colour below makes the same distinction.
        l->setColour (juce::Label::textColourId, themeIndex == 11 ? themeColour (24).darker (0.2f) : r32.brighter (1.3f));
    }
    const auto r29 = themeColour (29);
    syncButton.setColour (juce::TextButton::buttonOnColourId, r29);
    syncButton.setColour (juce::TextButton::buttonColourId, themeColour (33));
    syncButton.setColour (juce::TextButton::textColourOffId, r29.darker (1.5f));
    syncButton.setColour (juce::TextButton::textColourOnId, r29.brighter (3.5f));
    for (auto* k : { &syncedDelayKnob, &freeDelayKnob, &offsetKnob, &repeatKnob, &pitchKnob })
    {
        k->setColour (juce::Slider::backgroundColourId, themeColour (37));
        k->setColour (juce::Slider::textBoxTextColourId, r32.darker (0.6f));
        k->setColour (juce::Slider::textBoxOutlineColourId,
                      themeIndex == 11 ? themeColour (24).darker (0.1f) : r32.brighter (2.0f));
    }
    // The step panel keeps its own copy of the index, which has to be current before it recolours
    // itself.
    steps.themeIndex = themeIndex;
    steps.applyColourTheme();
    applyHeaderColours();
    repaint();
}

// Sends notifications with each value, so attached parameters follow the controls and the
// callbacks run. Setting the repeat knob to 3 thereby leaves four steps active.
void VxMidiFX_NoteEcho::initialiseUnit()
{
    resetHeader();
    steps.resetToDefaults();
    syncedDelayKnob.setValue (0.0, juce::sendNotificationSync);
    freeDelayKnob.setValue (0.0, juce::sendNotificationSync);
    syncButton.setToggleState (true, juce::sendNotification);
    offsetKnob.setValue (0.0, juce::sendNotificationSync);
    repeatKnob.setValue (3.0, juce::sendNotificationSync);
    pitchKnob.setValue (0.0, juce::sendNotificationSync);
}

// Reads the same ids from the tree that attachParameters uses for the parameters, so renaming one
// means changing it in both methods.
void VxMidiFX_NoteEcho::loadUnitState (const juce::ValueTree& state)
{
    restoreHeaderState (state);
    restoreSlider (syncedDelayKnob, state, "fx_necho_delay_stime");
    restoreSlider (freeDelayKnob, state, "fx_necho_delay_ftime");
    restoreToggle (syncButton, state, "fx_necho_delay_sync");
    restoreSlider (offsetKnob, state, "fx_necho_offset");
    restoreSlider (repeatKnob, state, "fx_necho_repeat");
    restoreSlider (pitchKnob, state, "fx_necho_pitch");
    steps.restoreFromTree (state);
}

// Switches the knobs and the step area only; the sync button keeps its current enabled state.
void VxMidiFX_NoteEcho::setUnitEnabled (bool on)
{
    for (auto* k : { &syncedDelayKnob, &freeDelayKnob, &offsetKnob, &repeatKnob, &pitchKnob })
        k->setEnabled (on);
    steps.setEnabled (on);
}
