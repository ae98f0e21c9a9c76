/*
 * Builds and runs the panel of the note chance: a chance box, a Hi and a Lo box for the target
 * range, and a one-octave key picker. The constructor dresses the controls, and attachParameters
 * then ties them to the fx_chance parameters. From there initialiseUnit and loadUnitState work by
 * setting the controls with notification, so new values travel the same way as a user's edit. The
 * parameter ids also serve as the property names in the unit tree. resized places the controls and
 * leaves the wells in wellPath for the base class to paint.
 */
#include "gui/midifxunits/VxMidiFX_TrigChance.h"

#include "gui/midifxunits/MidiFxUnitTexts.h"

VxMidiFX_TrigChance::VxMidiFX_TrigChance (MidiFxNoteChanceData* model)
    : VxMidiFX_UnitPanel (model, MidiFxNoteChanceData::stateType)
{
    // The factor passes through float, so widthFactor holds the float nearest to 0.739 and not the
    // closer double.
    setIdentity ("Chance", ".midifxchance", (double) 0.739f);

    addAndMakeVisible (keys);
    keys.setFillColour (themeColour (32));

    addAndMakeVisible (chanceBox);
    for (auto* box : { &chanceBox, &hiBox, &loBox })
        box->knob.setLookAndFeel (&box->minMaxLook.get());
    chanceBox.knob.setTooltip ("Sets the trigger chance for the incoming notes. 0~100%");

    auto setupLabel = [this] (juce::Label& l, const juce::String& text, juce::Justification j)
    {
        addAndMakeVisible (l);
        l.setText (text, juce::dontSendNotification);
        l.setLookAndFeel (&titleLook.get());
        l.setJustificationType (j);
        // Labels let the mouse through, so a click on one lands on the panel behind it.
        l.setInterceptsMouseClicks (false, false);
    };
    setupLabel (chanceLabel, "Chance", juce::Justification::centred);
    setupLabel (keysLabel, "Target Keys", juce::Justification::centredLeft);
    setupLabel (rangeLabel, "Target Pitch Range:", juce::Justification::centredLeft);

    const char* rangeTip = "You can set target note range with Hi/Lo values. Out range notes will be go through this effect.";
    setupLabel (hiLabel, "Hi", juce::Justification::centred);
    addAndMakeVisible (hiBox);
    hiBox.knob.setTooltip (rangeTip);
    setupLabel (loLabel, "Lo", juce::Justification::centred);
    addAndMakeVisible (loBox);
    loBox.knob.setTooltip (rangeTip);

    applyColourTheme();
}

VxMidiFX_TrigChance::~VxMidiFX_TrigChance()
{
    // setLookAndFeel takes no ownership, so the labels let go of titleLook before they are torn
    // down.
    for (auto* l : { &chanceLabel, &keysLabel, &rangeLabel, &hiLabel, &loLabel })
        l->setLookAndFeel (nullptr);
}

void VxMidiFX_TrigChance::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachPowerButton (state, "fx_chance_onoff");
    chanceBox.attachToParameter (state, "fx_chance_ch");
    hiBox.attachToParameter (state, "fx_chance_tarhi");
    loBox.attachToParameter (state, "fx_chance_tarlo");
    // JUCE's slider attachment installs its own text function when it is made. Setting these after
    // attaching keeps the unit's texts, and updateText then redraws the value already shown, which
    // a new function alone does not do.
    chanceBox.knob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::percent (v); };
    hiBox.knob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::noteNumber (v); };
    loBox.knob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::noteNumber (v); };
    for (auto* b : { &chanceBox, &hiBox, &loBox })
        b->knob.updateText();
    // Brings the controls into line with the power button as it stands after attaching.
    setUnitEnabled (powerButton.getToggleState());
    keys.attachTargetKeys (state);
    unitId = 5;
}

void VxMidiFX_TrigChance::resized()
{
    layoutHeader();
    // Cleared before the minimised case returns, so paint finds no well left over from the open
    // layout.
    wellPath.clear();
    if (minimiseButton.getToggleState())
        return;

    const int X = (int) bodyArea.getX(), Y = (int) bodyArea.getY();
    const int W = (int) bodyArea.getWidth(), H = (int) bodyArea.getHeight();
    auto f = [] (float k, int v) { return (int) std::floor (k * (float) v); };

    // Columns: labels at x0, boxes at xv. With X = 0 and W = 210, m is 10, w0 190, L 66, q 7 and V
    // 117, so the boxes start at 83 and are V - t = 109 wide.
    const int m = f (0.05f, W);
    const int x0 = X + m;
    const int w0 = juce::jmax (0, W - 2 * m);
    const int L = f (0.35f, w0);
    const int r = w0 - L;
    const int q = f (0.06f, r);
    const int xv = x0 + L + q;
    const int V = r - q;
    const int t = f (0.07f, V);

    // Rows are counted from the panel's top, while e comes up from the body's bottom and caps
    // where the range block starts. With Y = 20 and H = 211, g is 10, l 25, o 53 and e 143, so c0
    // is 53 and ch 25. Hi then sits at 87 and Lo at 118. In a low panel e falls below o: c0
    // follows e and ch shrinks to 0.
    const int g = f (0.048f, H);
    const int l = juce::jmax (0, f (0.122f, H));
    chanceLabel.setBounds (x0, g + 2, juce::jmax (0, L), juce::jmax (0, l - 4));
    chanceBox.setBounds (xv, g, juce::jmax (0, V - t), l);

    const int a = f (0.4f, H);
    const int o = g + l + f (0.09f, H);
    const int e = Y + H - f (0.02f, H) - a;
    const int c0 = juce::jmin (o, e);
    const int ch = f (0.28f, juce::jmax (0, e - o));

    const int u = c0 + ch + f (0.045f, H);
    const int u2 = u + l + f (0.25f, l);
    hiLabel.setBounds (x0, u + 2, juce::jmax (0, L), juce::jmax (0, l - 4));
    hiBox.setBounds (xv, u, juce::jmax (0, juce::jmax (0, V) - t), l);
    loLabel.setBounds (x0, u2 + 2, juce::jmax (0, L), juce::jmax (0, l - 4));
    loBox.setBounds (xv, u2, juce::jmax (0, juce::jmax (0, V) - t), l);
    rangeLabel.setBounds (x0 + 1, c0, juce::jmax (0, xv + juce::jmax (0, V) - 1 - (x0 + 1)), juce::jmax (0, ch));

    // The key strip is seven steps of about 14% of the inner width plus one pixel, centred in the
    // body: W = 210 and a = 84 give k = 8, kw = 194 and P = 191.
    const int k = f (0.1f, a);
    const int kw = juce::jmax (0, W - 2 * k);
    const int kh = juce::jmax (0, a - 2 * k);
    const int P = 1 + (int) std::floor (7.0f * juce::jmax (2.0f, 0.1401f * (float) kw));
    const int px = X + W / 2 - P / 2;
    const int n = juce::jmin (kh - f (0.06f, kh), ch);
    const int loBottom = u2 + l;
    const int s = loBottom + f (0.038f, H);
    keysLabel.setBounds (px, s + 1, juce::jmax (0, P), juce::jmax (0, n - 2));
    const int fb = f (0.965f, H);
    // Capping pt at fb keeps the key height from going negative; with too little room the keys get
    // height 0. In the example above s is 151, n 25 and fb 203, so the keys run from 182 to 203.
    const int pt = juce::jmin (fb, s + n + f (0.25f, n));
    keys.setBounds (px, pt, P, fb - pt);

    // Two wells, one behind the chance row and one from the range title down to Lo, each reaching
    // p pixels past its rows. With l = 25, p is 5, so the second runs from 48 to 148.
    const float d = juce::jmax (1.0f, 0.03f * (float) W);
    const int p = f (0.238f, l);
    const float left = (float) X + d, width = juce::jmax (0.0f, (float) W - 2.0f * d);
    wellPath.addRoundedRectangle (left, (float) (g - p), width, (float) juce::jmax (0, l + 2 * p), 2.0f);
    wellPath.addRoundedRectangle (left, (float) (c0 - p), width, (float) juce::jmax (0, loBottom + p - (c0 - p)), 2.0f);
}

void VxMidiFX_TrigChance::applyColourTheme()
{
    applyTitleColours();
    const auto r32 = themeColour (32);
    const auto labelText = themeIndex == 5 ? juce::Colour (0xffcccccc) : r32.brighter (1.3f);
    for (auto* l : { &chanceLabel, &rangeLabel, &keysLabel, &hiLabel, &loLabel })
    {
        l->setColour (juce::Label::backgroundColourId, themeColour (33));
        l->setColour (juce::Label::textColourId, labelText);
    }
    for (auto* box : { &hiBox, &loBox, &chanceBox })
    {
        box->backgroundColour = themeColour (33);
        box->knob.setColour (juce::Slider::backgroundColourId, themeColour (33));
        box->repaint();
        box->knob.setColour (juce::Slider::backgroundColourId, themeColour (37));
        box->knob.setColour (juce::Slider::textBoxTextColourId, r32.darker (0.6f));
        box->knob.setColour (juce::Slider::textBoxOutlineColourId,
                             themeIndex == 5 ? juce::Colour (0xffcccccc)
                                             : (themeIndex == 11 ? themeColour (24).darker (0.1f) : r32.brighter (2.0f)));
    }
    keys.setFillColour (r32);
    keys.setKeyColours (themeIndex);
    applyHeaderColours();
    repaint();
}

// The defaults are fixed here and not asked from the parameters: full chance, the widest range and
// every key on.
void VxMidiFX_TrigChance::initialiseUnit()
{
    resetHeader();
    setToDefault (chanceBox.knob, 1.0);
    setToDefault (hiBox.knob, 1.0);
    setToDefault (loBox.knob, 0.0);
    keys.selectAllKeys();
}

// A property the tree lacks leaves its control as it is, so a partial tree changes just what it
// names.
void VxMidiFX_TrigChance::loadUnitState (const juce::ValueTree& state)
{
    restoreHeaderState (state);
    restoreSlider (chanceBox.knob, state, "fx_chance_ch");
    restoreSlider (hiBox.knob, state, "fx_chance_tarhi");
    restoreSlider (loBox.knob, state, "fx_chance_tarlo");
    keys.restoreTargetKeys (state);
}

// The power button is left alone, so the unit can be switched on again. The keys are also faded to
// 35%.
void VxMidiFX_TrigChance::setUnitEnabled (bool on)
{
    chanceBox.setEnabled (on);
    keys.setEnabled (on);
    keys.setAlpha (on ? 1.0f : 0.35f);
    hiBox.setEnabled (on);
    loBox.setEnabled (on);
}
