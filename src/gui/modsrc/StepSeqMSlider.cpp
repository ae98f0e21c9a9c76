/*
 * Presents a row of vertical bar sliders as one drawing surface. The bars take no mouse clicks
 * themselves; this component receives the events, finds the bar with stepAt() and forwards a
 * translated event from forStep(). activeStep remembers which bar was last given an event, so that
 * a gesture can be closed on the same bar. resized() computes the rectangles and drag limits that
 * the mouse handlers depend on, and must run before they can find a bar.
 */
#include "gui/modsrc/StepSeqMSlider.h"
#include "gui/toolkit/VxSliderAttachment.h"

#include "params/ParameterIds.h"

StepSeqMSlider::StepSeqMSlider (int unit) : unitIndex (unit)
{
    const auto yellow = palette->getFixedColour (1068), dark = palette->getFixedColour (1070);
    for (int i = 0; i < stepCount; ++i)
    {
        auto& s = steps[(size_t) i];
        addAndMakeVisible (s);
        s.setInterceptsMouseClicks (false, false);
        s.setLookAndFeel (&look.get());
        s.setSliderStyle (juce::Slider::LinearBarVertical);
        s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        s.setRange (0.0, 1.0, 0.01);
        s.setColour (juce::Slider::backgroundColourId, dark);
        s.setColour (juce::Slider::thumbColourId, yellow);
        s.setColour (juce::Slider::trackColourId, yellow);
        s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        // Steps 1, 5, 9 and so on get a visible text colour; the others are transparent.
        s.setColour (juce::Slider::textBoxTextColourId, i % 4 == 0 ? dark : juce::Colours::transparentBlack);
        s.setVelocityModeParameters (1.0, 1, stepVelocityOffset, false, juce::ModifierKeys::ctrlAltCommandModifiers);
        s.setName (juce::String (i + 1));
    }
    random.setSeedRandomly();
}

StepSeqMSlider::~StepSeqMSlider()
{
    // The attachments refer to the sliders and are dropped while those still exist.
    attachments.clear();
    for (auto& s : steps)
        s.setLookAndFeel (nullptr);
}

void StepSeqMSlider::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Clearing first prevents a second call from binding a slider twice.
    attachments.clear();
    for (int i = 0; i < stepCount; ++i)
    {
        // Parameter ids count units and steps from 1, the arrays from 0. A step without a
        // parameter is skipped, so attachments may hold fewer entries than there are steps.
        const auto id = ParameterIds::stepValue (unitIndex + 1, i + 1);
        if (state.getParameter (id) != nullptr)
            attachments.push_back (std::make_unique<VxSliderAttachment> (state, id, steps[(size_t) i]));
    }
}

void StepSeqMSlider::resized()
{
    const int w = juce::jmax (getWidth() - 2, 0);
    const int h = juce::jmax (juce::jmax (getHeight() - 2, 0) - 2, 0);
    // Step widths are whole pixels: w = 640 gives 19.82, rounded to 20. The row is then centred
    // using the rounded width.
    const int sw = juce::roundToInt (0.03096875f * (float) w);
    const int x0 = 1 + (int) ((float) (w - sw * stepCount) / 2.0f);
    stepRects.clearQuick();
    for (int i = 0; i < stepCount; ++i)
    {
        const juce::Rectangle<int> r (x0 + i * sw, 2, juce::jmax (sw, 0), h);
        stepRects.add (r);
        steps[(size_t) i].setBounds (r);
    }
    // The limits lie one pixel inside the outer bars, so a clamped drag position always hits a
    // bar.
    dragMinX = x0 + 1;
    dragMaxX = stepRects.getLast().getRight() - 1;
    hitY = getHeight() / 2;
    yOffset = 2;
    lastStepRight = stepRects.getLast().getRight();
    firstStepX = juce::jmin (x0, lastStepRight);
}

VxSlider* StepSeqMSlider::stepAt (juce::Point<int> p)
{
    for (int i = 0; i < stepRects.size(); ++i)
        if (stepRects.getReference (i).contains (p))
        {
            auto& s = steps[(size_t) i];
            // A disabled bar gives null just as a gap does, so callers need only one test.
            return s.isEnabled() && isEnabled() ? &s : nullptr;
        }
    return nullptr;
}

juce::MouseEvent StepSeqMSlider::forStep (const juce::MouseEvent& e, VxSlider& step) const
{
    // The shift by yOffset is applied in this component's coordinates, before the conversion to
    // the bar. With an offset of 2 and a bar starting at y = 2, a pointer at y = 10 becomes 8 here
    // and 6 in the bar.
    const juce::Point<float> p ((float) e.x, (float) juce::jmax (e.y - yOffset, 0));
    return e.withNewPosition (p).getEventRelativeTo (&step);
}

void StepSeqMSlider::mouseDown (const juce::MouseEvent& e)
{
    activeStep = stepAt (e.getPosition());
    if (activeStep != nullptr)
        activeStep->mouseDown (forStep (e, *activeStep));
}

void StepSeqMSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (activeStep == nullptr)
        return;
    // Only x selects the bar; y is fixed at mid-height and x is clamped, so a drag that leaves the
    // row goes on editing the bar at that end or column.
    auto* step = stepAt ({ juce::jlimit (dragMinX, juce::jmax (dragMinX, dragMaxX), e.x), hitY });
    if (step == nullptr)
        return;
    if (step == activeStep)
    {
        step->mouseDrag (forStep (e, *step));
        return;
    }
    // The old bar's gesture ends before the new one starts, which lets a single drag draw across
    // several bars. Bars jumped over between two drag events keep their values.
    activeStep->mouseUp (forStep (e, *activeStep));
    activeStep = step;
    step->mouseDown (forStep (e, *step));
}

void StepSeqMSlider::mouseUp (const juce::MouseEvent& e)
{
    if (activeStep != nullptr)
        activeStep->mouseUp (forStep (e, *activeStep));
    activeStep = nullptr;
}

void StepSeqMSlider::mouseEnter (const juce::MouseEvent& e)
{
    activeStep = stepAt (e.getPosition());
    if (activeStep != nullptr)
    {
        activeStep->mouseEnter (forStep (e, *activeStep));
        activeStep->repaint();
    }
}

void StepSeqMSlider::mouseExit (const juce::MouseEvent& e)
{
    if (activeStep == nullptr)
        return;
    // With a button still held the bar has an open gesture, which is closed before the exit is
    // passed on.
    if (e.mods.isAnyMouseButtonDown())
        activeStep->mouseUp (forStep (e, *activeStep));
    activeStep->mouseExit (forStep (e, *activeStep));
    activeStep = nullptr;
}

void StepSeqMSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (auto* step = stepAt (e.getPosition()))
    {
        step->mouseWheelMove (forStep (e, *step), wheel);
        // Remembered so that a later mouseExit() reaches the bar that was scrolled.
        activeStep = step;
    }
}

// Works on the half-open range first to end, clamped to the existing steps. Ops 0 and 1 rotate the
// values down or up by one place, so 0.1, 0.2, 0.3 becomes 0.2, 0.3, 0.1 or 0.3, 0.1, 0.2. Ops 2
// and 3 raise or lower each value by 0.01 within 0..1. Any other op changes nothing.
void StepSeqMSlider::transformSteps (int op, int first, int end)
{
    first = juce::jlimit (0, stepCount, first);
    end = juce::jlimit (0, stepCount, end);
    if (end <= first)
        return;

    // The values are copied first, so the sliders are written only after the whole result is
    // known.
    std::vector<double> v;
    for (int i = first; i < end; ++i)
        v.push_back (steps[(size_t) i].getValue());

    switch (op)
    {
        case 0: if (v.size() >= 2) std::rotate (v.begin(), v.begin() + 1, v.end()); break;
        case 1: if (v.size() >= 2) std::rotate (v.rbegin(), v.rbegin() + 1, v.rend()); break;
        case 2: for (auto& x : v) x = juce::jlimit (0.0, 1.0, x + 0.01); break;
        case 3: for (auto& x : v) x = juce::jlimit (0.0, 1.0, x - 0.01); break;
        default: return;
    }

    for (int i = first; i < end; ++i)
        steps[(size_t) i].setValue (v[(size_t) (i - first)], juce::sendNotificationAsync);
}

void StepSeqMSlider::randomiseSteps (bool reset)
{
    // Disabled steps keep their values, both for a random fill and for a reset to 0.5.
    for (auto& s : steps)
        if (s.isEnabled() && isEnabled())
            s.setValue (reset ? 0.5 : (double) random.nextFloat(), juce::sendNotificationAsync);
}

void StepSeqMSlider::setBipolarDisplay (bool on)
{
    for (auto& s : steps)
    {
        // Only a display property changes; the slider's range and value stay as they are.
        s.getProperties().set ("isbi", on ? 1 : 0);
        s.repaint();
    }
}

void StepSeqMSlider::setActiveRange (int first, int end)
{
    // The end is exclusive: first 0 and end 16 enable the steps named 1 to 16.
    for (int i = 0; i < stepCount; ++i)
        steps[(size_t) i].setEnabled (first <= i && i < end);
    // An index without a rectangle, as before the first layout, yields an empty one instead of
    // reading past the array; mouseDrag() keeps the resulting limits in order.
    auto rectAt = [this] (int i) { return juce::isPositiveAndBelow (i, stepRects.size()) ? stepRects[i] : juce::Rectangle<int>(); };
    dragMinX = rectAt (first).getX() + 1;
    dragMaxX = rectAt (end - 1).getRight() - 1;
}
