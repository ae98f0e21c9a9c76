/*
 * Holds the tune, fine, pan and volume knobs of one vector oscillator and the text their values
 * are shown as. attachParameters() picks the oscillator, binds the knobs and fills the pitch
 * labels. Those labels belong to the enclosing Torvin_VecOscPanel, so showPitchText() reaches them
 * through the parent chain. applyColourTheme() also installs the callbacks that keep the labels
 * following the knobs, so it is needed for more than colours.
 */
#include "gui/vecosc/VecUnitPanel.h"

#include "gui/vecosc/OctTuneFinePanel.h"
#include "gui/vecosc/Torvin_VecOscPanel.h"

#include <cmath>

namespace
{
// Only the plus is added here; a negative number brings its own minus, and zero gets no sign.
juce::String signedPrefix (double v) { return v > 0.0 ? "+" : ""; }
} // namespace

VecUnitPanel::VecUnitPanel()
{
    struct Setup
    {
        VxModulatableKnob* knob;
        const char* name;
        const char* tip;
        double centre, band;
        int thumbRole;
    };
    // A band of 0 means no centre range, so the volume knob is left without one.
    const Setup setups[] = {
        { &tune, "Tune", "Controls the pitch of the oscillator (-12 to +12 semitones)", 0.0, 0.001, 16 },
        { &fine, "Fine", "Controls the pitch of the oscillator (-50 to +50 cents)", 0.0, 0.001, 16 },
        { &pan, "Pan", "Controls the pan position of the oscillator", 0.0, 0.02, 15 },
        { &vol, "Vol", "Controls the volume level of the oscillator", 0.0, 0.0, 15 },
    };
    for (const auto& s : setups)
    {
        addAndMakeVisible (*s.knob);
        s.knob->setCaption (s.name);
        s.knob->setTooltip (s.tip);
        s.knob->setCaptionFontSize (1.4);
        s.knob->arrangement = 1;
        if (s.band > 0.0)
            s.knob->setCentreRange (s.centre, s.band);
        s.knob->mainKnob.setColour (juce::Slider::thumbColourId, themeColour (s.thumbRole));
    }
}

VecUnitPanel::~VecUnitPanel()
{
    tune.mainKnob.onValueChange = nullptr;
    fine.mainKnob.onValueChange = nullptr;
}

juce::String VecUnitPanel::tuneText (double v) { return signedPrefix (v) + juce::String ((int) v) + " st"; }
// The value runs from -1 to 1 and is scaled to cents: 0.5 gives "+25 cent".
juce::String VecUnitPanel::fineText (double v) { return signedPrefix (v) + juce::String ((int) (v * 50.0)) + " cent"; }
// Rounded down, so 0.999 shows 99 and 100 appears only at full level.
juce::String VecUnitPanel::volText (double v) { return juce::String ((int) std::floor (v * 100.0)); }
juce::String VecUnitPanel::tuneLabelText (double v) { return signedPrefix (v) + juce::String (juce::roundToInt (v)); }
juce::String VecUnitPanel::fineLabelText (double v) { return signedPrefix (v) + juce::String ((int) (v * 50.0)); }

// Exactly 0.5 is the centre, and both sides count up to 64 at the ends. At 0 the result is 65 - 1,
// "L: 64"; at 0.75 it is 0.5 * 63 + 1 = 32.5, cut to "R: 32".
juce::String VecUnitPanel::panText (double v)
{
    if (v == 0.5)
        return "C";
    if (v < 0.5)
        return "L: " + juce::String (65 - (int) (2.0 * v * 63.0 + 1.0));
    return "R: " + juce::String ((int) ((2.0 * v - 1.0) * 63.0 + 1.0));
}

// The unit counts from 0 but the parameter names from 1, so unit 0 binds "vec_osc1_tune".
// unitIndex is set first because showPitchText() uses it to find the label row.
void VecUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state, int unit)
{
    unitIndex = unit;
    const auto prefix = "vec_osc" + juce::String (unit + 1);
    tune.attachToParameters (state, prefix + "_tune");
    fine.attachToParameters (state, prefix + "_fine");
    pan.attachToParameters (state, prefix + "_pan");
    vol.attachToParameters (state, prefix + "_vol");
    tune.mainKnob.textFromValueFunction = [] (double v) { return tuneText (v); };
    fine.mainKnob.textFromValueFunction = [] (double v) { return fineText (v); };
    pan.mainKnob.textFromValueFunction = [] (double v) { return panText (v); };
    vol.mainKnob.textFromValueFunction = [] (double v) { return volText (v); };
    showPitchText (0);
    showPitchText (1);
    resized();
}

// 0 updates the tune label, any other value the fine label. Without the parent panel, or with a
// unit outside 0 to 3, nothing is written.
void VecUnitPanel::showPitchText (int which)
{
    auto* panel = findParentComponentOfClass<Torvin_VecOscPanel>();
    if (panel == nullptr || ! juce::isPositiveAndBelow (unitIndex, 4))
        return;
    auto& row = panel->octaveRows[unitIndex];
    if (which == 0)
        row.tuneLabel.setText (tuneLabelText (tune.mainKnob.getValue()), juce::dontSendNotification);
    else
        row.fineLabel.setText (fineLabelText (fine.mainKnob.getValue()), juce::dontSendNotification);
}

// Four knobs of 23 % width with three gaps are centred in the row. At width 252, W is 250, a knob
// 57 and a gap 6, so the row starts at 1 + (250 - 18 - 228) / 2 = 3 and the knobs stand at 3, 66,
// 129 and 192. The gap is at least 1 and the top margin at least 2.
void VecUnitPanel::resized()
{
    const int W = getWidth() - 2, H = getHeight() - 2;
    const int e = (int) (0.23f * (float) W);
    int d = (int) (0.025f * (float) W);
    if (d < 2)
        d = 1;
    int g = (int) (0.06f * (float) H);
    if (g < 3)
        g = 2;
    const int left = 1 + (W - 3 * d - 4 * e) / 2;
    const int height = juce::jmax (H - 2 * g, 0);

    VxModulatableKnob* order[] = { &tune, &fine, &pan, &vol };
    // A mirrored unit runs Vol, Pan, Fine, Tune from left to right.
    if (isMirrored())
        std::reverse (std::begin (order), std::end (order));
    for (int i = 0; i < 4; ++i)
        order[i]->setBounds (left + i * (e + d), g + 1, juce::jmax (e, 0), height);
}

void VecUnitPanel::applyColourTheme()
{
    accentColour = themeColour (2).getARGB();
    for (auto* knob : { &tune, &fine, &pan, &vol })
    {
        knob->setOutlineColour (themeColour (26));
        knob->setBackgroundColour (themeColour (2));
        knob->setTextColour (themeColour (17));
        knob->mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (18));
    }
    tune.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (16));
    fine.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (16));
    pan.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (15));
    vol.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (15));
    // Set here and not in the constructor, so the labels follow the knobs only once a theme has
    // been applied. The destructor clears both again.
    tune.mainKnob.onValueChange = [this] { showPitchText (0); };
    fine.mainKnob.onValueChange = [this] { showPitchText (1); };
    repaint();
}

void VecUnitPanel::setValuePopupEnabled (bool on)
{
    for (auto* knob : { &tune, &fine, &pan, &vol })
        knob->setValuePopupEnabled (on);
}
