/*
 * Builds one row of labels and number boxes, lays it out in proportion to its width and ties the
 * two boxes to parameters whose ids come from the row number. setRowIndex has to run before
 * attachParameters and restoreFromTree, because both read the ids it stored and a later change of
 * row does not attach the boxes again. Value texts come from MidiFxUnitTexts, while restoring and
 * resetting go through static helpers of VxMidiFX_UnitPanel.
 */
#include "gui/midifxunits/HarmCtrlUnit2.h"

#include "gui/midifxunits/MidiFxUnitTexts.h"
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"

HarmCtrlUnit2::HarmCtrlUnit2()
{
    for (auto* l : { &numberLabel, &pitchLabel, &veloLabel })
    {
        addAndMakeVisible (*l);
        l->setLookAndFeel (&labelLook.get());
        // Mouse events pass through the labels to this component.
        l->setInterceptsMouseClicks (false, false);
    }
    numberLabel.setJustificationType (juce::Justification::centredLeft);
    pitchLabel.setJustificationType (juce::Justification::centred);
    veloLabel.setJustificationType (juce::Justification::centred);
    pitchLabel.setText ("P", juce::dontSendNotification);
    veloLabel.setText ("V", juce::dontSendNotification);

    addAndMakeVisible (pitchBox);
    pitchBox.knob.setLookAndFeel (&pitchBox.minMaxLook.get());
    veloBox.knob.setLookAndFeel (&veloBox.minMaxLook.get());
    addAndMakeVisible (veloBox);
    pitchBox.knob.setTooltip ("Sets the pitch of an additional note generated for each incoming note. Range +/-36 semitones");
    veloBox.knob.setTooltip ("Sets the velocity of the additional note. This setting is depending on the velocity "
                             "response of envelope 1. Range +/-200 %");
    setRowIndex (0);
}

HarmCtrlUnit2::~HarmCtrlUnit2()
{
    // The labels let go of the shared look first, since a JUCE LookAndFeel must not be deleted
    // while components still refer to it.
    for (auto* l : { &numberLabel, &pitchLabel, &veloLabel })
        l->setLookAndFeel (nullptr);
}

void HarmCtrlUnit2::setRowIndex (int index)
{
    // Rows are zero-based here but counted from one in the text and ids: index 2 gives "3:",
    // fx_harm_pshift3 and fx_harm_vel3, and index 9 is limited to 5.
    rowIndex = juce::jlimit (0, 5, index);
    numberLabel.setText (juce::String (rowIndex + 1) + ":", juce::dontSendNotification);
    pitchId = "fx_harm_pshift" + juce::String (rowIndex + 1);
    veloId = "fx_harm_vel" + juce::String (rowIndex + 1);
}

void HarmCtrlUnit2::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    pitchBox.attachToParameter (state, pitchId);
    veloBox.attachToParameter (state, veloId);
    // Set after attaching, because a JUCE slider attachment installs a text function of its own.
    // updateText then redraws the current value in the new format.
    pitchBox.knob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::harmonyPitch (v); };
    veloBox.knob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::percent (v); };
    pitchBox.knob.updateText();
    veloBox.knob.updateText();
}

void HarmCtrlUnit2::restoreFromTree (const juce::ValueTree& tree)
{
    VxMidiFX_UnitPanel::restoreSlider (pitchBox.knob, tree, pitchId);
    VxMidiFX_UnitPanel::restoreSlider (veloBox.knob, tree, veloId);
}

void HarmCtrlUnit2::resetToDefaults()
{
    // The text functions show these two values as 0st and 100%.
    VxMidiFX_UnitPanel::setToDefault (pitchBox.knob, 0.0);
    VxMidiFX_UnitPanel::setToDefault (veloBox.knob, 1.0);
}

void HarmCtrlUnit2::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (33));
}

void HarmCtrlUnit2::resized()
{
    const int W = getWidth(), H = juce::jmax (0, getHeight());
    const int nw = juce::jmin (W, (int) (0.093f * (float) W));
    numberLabel.setBounds (juce::jmin (2, nw), 0, nw - juce::jmin (2, nw), H);

    // Splits what is left of the number column into a pitch half and a velocity half; with an odd
    // width the pitch half gets the spare pixel. At W = 200, nw is 18, r is 182, both halves are
    // 91, the usable widths are 89 and each letter gets 16.
    const int r = W - nw;
    const int b = juce::jmin (r, (int) (0.5f * (float) r));
    const int a = r - b;
    const int aw = juce::jmax (0, a - 2), bw = juce::jmax (0, b - 2);
    const int lw = (int) (0.18f * (float) a);
    if (juce::jmin (aw, lw) > 0)
        pitchLabel.setBounds (nw + 1, 0, juce::jmin (aw, lw), H);
    if (juce::jmin (bw, lw) > 0)
        veloLabel.setBounds (nw + 1 + a, 0, juce::jmin (bw, lw), H);

    // The gap to the right of both boxes is measured on the pitch half. At W = 200, s is 5, so the
    // pitch box starts at 35 and the velocity box at 126, each 68 wide.
    const int s = (int) (0.08f * (float) (aw - juce::jmin (aw, lw)));
    pitchBox.setBounds (nw + 1 + juce::jmin (aw, lw), 0, juce::jmax (0, aw - juce::jmin (aw, lw) - s), H);
    veloBox.setBounds (nw + 1 + a + juce::jmin (bw, lw), 0, juce::jmax (0, bw - juce::jmin (bw, lw) - s), H);
}

void HarmCtrlUnit2::applyColourTheme()
{
    const auto r32 = themeColour (32);
    numberLabel.setColour (juce::Label::backgroundColourId, themeColour (33));
    numberLabel.setColour (juce::Label::textColourId, r32.brighter (1.3f));

    for (auto* box : { &pitchBox, &veloBox })
    {
        box->backgroundColour = themeColour (33);
        box->repaint();
        box->knob.setColour (juce::Slider::backgroundColourId, themeColour (37));
        box->knob.setColour (juce::Slider::textBoxTextColourId, r32.darker (0.6f));
        box->knob.setColour (juce::Slider::textBoxOutlineColourId,
                             themeIndex == 11 ? themeColour (24).darker (0.1f) : r32.brighter (2.0f));
    }

    // Three themes derive the letter colour from their own colour 32; the others share one fixed
    // palette entry.
    const bool ownTheme = themeIndex == 2 || themeIndex == 7 || themeIndex == 8;
    const auto letter = ownTheme ? r32.brighter (0.3f) : palette->getColour (32, 0).brighter (0.5f);
    for (auto* l : { &pitchLabel, &veloLabel })
    {
        l->setColour (juce::Label::textColourId, letter);
        l->setColour (juce::Label::backgroundColourId, themeColour (33));
    }
    repaint();
}
