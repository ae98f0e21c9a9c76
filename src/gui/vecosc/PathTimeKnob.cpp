/*
 * Combines a time knob, a multiplier knob and a pair of modulation slots under the time knob. Both
 * knobs hold plain 0..1 values; timeMs and multiplier turn these into the displayed figures. The
 * constructor fills timeTable first, since the time text is read from it.
 */
#include "gui/vecosc/PathTimeKnob.h"

#include <cmath>
#include "gui/toolkit/VxSliderAttachment.h"

PathTimeKnob::PathTimeKnob()
{
    fillTimeTable (timeTable);
    styleBox (timeKnob, look.get(), "Sets the time", true, 0.68);
    styleBox (multiplierKnob, look.get(), "Multiplies the time", false, 0.68);
    addAndMakeVisible (timeKnob);
    addAndMakeVisible (multiplierKnob);
    multiplierKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00606060));
    addAndMakeVisible (slots);
    slots.setBackgroundColour (juce::Colour (0xff262626));
    slots.setOutlineColour (juce::Colour (0xff4a4a4a));
    for (auto& s : slots.slots)
        s.getProperties().set ("fontsize", 1.9);
    colourBox (*this, timeKnob, 0);
    colourBox (*this, multiplierKnob, 0);
}

PathTimeKnob::~PathTimeKnob()
{
    // Each attachment refers to its knob and removes itself as a listener when destroyed, so it
    // has to go while the knob still exists.
    timeAttachment.reset();
    multiplierAttachment.reset();
    timeKnob.setLookAndFeel (nullptr);
    multiplierKnob.setLookAndFeel (nullptr);
}

void PathTimeKnob::fillTimeTable (juce::dsp::LookupTableTransform<double>& table)
{
    table.initialise ([] (double v)
                      {
                          // c is (20^v - 1) / 19, which rises from 0 to about 1 and gives short
                          // times more of the knob's travel. The entries are tenths of a
                          // millisecond.
                          const double c = (juce::dsp::FastMathApproximations::exp (v * std::log (20.0)) - 1.0) / 19.0;
                          return c * 10001.0 + 10.0;
                      },
                      0.0, 1.0, 128);
}

double PathTimeKnob::timeMs (const juce::dsp::LookupTableTransform<double>& table, double v)
{
    // Rounds down to whole tenths: v = 0 gives 1 ms, 0.5 about 184 ms and 1 about 1000 ms.
    return std::floor (table (juce::jlimit (0.0, 1.0, v))) * 0.1;
}

double PathTimeKnob::multiplier (double v)
{
    // Steps of 0.01 from 1 to 30: v = 0.5 gives 1450 steps, so 15.5.
    return std::floor (v * 2900.0) * 0.01 + 1.0;
}

void PathTimeKnob::styleBox (FxKnob& box, juce::LookAndFeel& boxLook, const juce::String& tip, bool bar, double fontSize)
{
    box.setName ({});
    box.setLookAndFeel (&boxLook);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.setTooltip (tip);
    box.setRange (0.0, 1.0);
    box.getProperties().set ("barflag", bar ? 1 : 0);
    box.getProperties().set ("maxval", 1.0);
    box.getProperties().set ("fontsize", fontSize);
}

void PathTimeKnob::colourBox (VxGuiBase& owner, FxKnob& box, juce::uint8 trackAlpha)
{
    box.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff262626));
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
    box.setColour (juce::Slider::thumbColourId, owner.palette->getColour (24, 0).withAlpha ((juce::uint8) 0));
    box.setColour (juce::Slider::trackColourId, owner.themeColour (24).withAlpha (trackAlpha));
    box.setColour (juce::Slider::textBoxHighlightColourId, owner.palette->getColour (24, 0));
    box.setColour (juce::Slider::textBoxBackgroundColourId, owner.themeColour (50));
}

void PathTimeKnob::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    timeKnob.setName ({});
    // Dropping the old attachment first means that two never listen to the knob at once. An id the
    // state doesn't know leaves the knob unattached.
    timeAttachment.reset();
    if (state.getParameter (id) != nullptr)
        timeAttachment = std::make_unique<VxSliderAttachment> (state, id, timeKnob);
    timeKnob.setParameterId (id);
    slots.attachToParameters (state, id);
    multiplierAttachment.reset();
    if (state.getParameter (id + "mul") != nullptr)
        multiplierAttachment = std::make_unique<VxSliderAttachment> (state, id + "mul", multiplierKnob);
    multiplierKnob.setParameterId (id + "mul");
    // These must follow the attachments, whose constructor installs the parameter's own text
    // function on the slider.
    timeKnob.textFromValueFunction = [this] (double v) { return juce::String (timeMs (timeTable, v)) + " ms"; };
    multiplierKnob.textFromValueFunction = [] (double v) { return "x " + juce::String (multiplier (v)); };
}

void PathTimeKnob::resized()
{
    // For 102 x 42, W = 100, H = 40, th = 22 and kw = 61: the time knob is 59 x 20, the multiplier
    // 39 x 20 from x 62, and the slots 59 x 18 from y 23.
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (getHeight() - 2, 0);
    const int th = juce::jmin (H, H / 2 + 2);
    const int kw = (int) (0.61f * (float) W);
    timeKnob.setBounds (1, 1, juce::jmax (kw - 2, 0), juce::jmax (th - 2, 0));
    multiplierKnob.setBounds (kw + 1, 1, juce::jmax (W - kw, 0), juce::jmax (th - 2, 0));
    slots.setBounds (1, th + 1, juce::jmax (kw - 2, 0), juce::jmax (H - th, 0));
}

void PathTimeKnob::applyColourTheme()
{
    for (auto* box : { &timeKnob, &multiplierKnob })
    {
        // 0x33 is 51 of 255, a track at 20 % opacity; the constructor left it fully transparent.
        colourBox (*this, *box, 0x33);
        box->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff606060));
    }
    repaint();
}
