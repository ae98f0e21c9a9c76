/*
 * Runs a row of eight rotary sliders that hold a timing shift from -1 to 1 per step. The
 * constructor sets up their look and range, attachToParameters() then binds them to the plugin
 * state, and setStepRects() supplies the columns that resized() places them in. Slider index i
 * belongs to the parameter whose id ends in i + 1.
 */
#include "gui/midifxunits/NoteEcho_StepShiftPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/midifxunits/MidiFxUnitTexts.h"
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"

NoteEcho_StepShiftPanel::NoteEcho_StepShiftPanel()
{
    setTooltip ("Sets the step timing shift");
    for (int i = 0; i < 8; ++i)
    {
        auto& box = boxes[i];
        addAndMakeVisible (box);
        box.setLookAndFeel (&boxLook.get());
        box.setName (juce::String (i + 1));
        VxStyleProperties::writeNumber (box, "fontsize", 0.55);
        box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // The angles run clockwise from the top, so the sweep of 1.4 pi is centred on 2 pi and a
        // shift of 0 points straight up.
        box.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
        box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        box.setRange (-1.0, 1.0);
        box.setDoubleClickReturnValue (true, 0.0);
        box.setTooltip ("Sets the timing offset of this step");
        box.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true);
        box.setValue (0.0, juce::dontSendNotification);
    }
    applyColourTheme();
}

NoteEcho_StepShiftPanel::~NoteEcho_StepShiftPanel()
{
    // The attachments refer to the sliders and the sliders to the shared look, so both links are
    // cut before the members go.
    attachments.clear();
    for (auto& box : boxes)
        box.setLookAndFeel (nullptr);
}

void NoteEcho_StepShiftPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    // Releases earlier bindings first, so that calling this again does not leave two attachments
    // on one slider.
    attachments.clear();
    for (int n = 1; n <= 8; ++n)
    {
        const auto id = "fx_necho_stepshift" + juce::String (n);
        auto& box = boxes[n - 1];
        if (state.getParameter (id) != nullptr)
            attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, box));
        // Set after the attachment, whose constructor installs a text function of its own that
        // would otherwise replace this one. A slider without a parameter gets the formatter too.
        box.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::timeOffset (v); };
        box.updateText();
    }
}

void NoteEcho_StepShiftPanel::restoreFromTree (const juce::ValueTree& tree)
{
    for (int n = 1; n <= 8; ++n)
        VxMidiFX_UnitPanel::restoreSlider (boxes[n - 1], tree, "fx_necho_stepshift" + juce::String (n));
}

void NoteEcho_StepShiftPanel::setStepRects (const juce::Array<juce::Rectangle<int>>& rects)
{
    stepRects = rects;
    // Called directly because new rectangles do not change the panel's size, so JUCE would not
    // trigger a layout.
    resized();
}

void NoteEcho_StepShiftPanel::resized()
{
    // The first rectangle sets the width for all boxes. juce::Array returns an empty rectangle for
    // an index past its end, so a short list is harmless to read.
    const int w = stepRects.isEmpty() ? 0 : stepRects[0].getWidth();
    for (int i = 0; i < 8; ++i)
        boxes[i].setBounds (stepRects[i].getX(), 0, w, getHeight());
}

void NoteEcho_StepShiftPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (38));
}

void NoteEcho_StepShiftPanel::applyColourTheme()
{
    // Themes 2 and 11 take their text and outline colour from role 24, darkened for 11; the others
    // use role 36.
    const auto b = themeIndex == 2 ? themeColour (24) : (themeIndex == 11 ? themeColour (24).darker (0.2f) : themeColour (36));
    for (auto& box : boxes)
    {
        box.setColour (juce::Slider::backgroundColourId, themeColour (38));
        box.setColour (juce::Slider::rotarySliderOutlineColourId, b.withAlpha ((juce::uint8) 0xcc));
        box.setColour (juce::Slider::textBoxTextColourId, b);
    }
    repaint();
}
