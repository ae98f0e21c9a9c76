/*
 * Edits a row of step values as vertical bars, where one drag can paint across many steps. The
 * sliders ignore the mouse themselves: this component finds the step under the pointer from
 * stepRects and sets its value, which the attachments pass on to the parameters. A layout source
 * computes the rectangles in resized(); other instances are handed theirs through setStepRects().
 * Tree restores, shifts and resets go through the sliders too, with synchronous notification.
 */
#include "gui/arp/ArpMSlider.h"

#include "gui/arp/ArpColours.h"

ArpMSlider::ArpMSlider (int unit, bool layoutSource) : unitIndex (unit), isLayoutSource (layoutSource)
{
    for (auto& s : sliders)
    {
        addAndMakeVisible (s);
        s.setSliderStyle (juce::Slider::LinearBarVertical);
        s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        s.setLookAndFeel (&look.get());
        // Leaves mouse events to this component; a slider that took them would hold on to the drag
        // and the neighbouring steps could not be painted.
        s.setInterceptsMouseClicks (false, false);
        s.setVelocityModeParameters (1.0, 1, stepVelocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
        s.setPopupMenuEnabled (false);
        colourSlider (s);
    }
    setNumVisibleSteps (16);
}

ArpMSlider::~ArpMSlider()
{
    current = nullptr;
    // Each attachment refers to a slider, so they are removed while the sliders still exist.
    attachments.clear();
    for (auto& s : sliders)
        s.setLookAndFeel (nullptr);
}

void ArpMSlider::colourSlider (juce::Slider& s)
{
    const auto u = ArpColours::unitColour (*palette, unitIndex, themeIndex);
    s.setColour (juce::Slider::backgroundColourId, themeColour (42));
    s.setColour (juce::Slider::thumbColourId, ArpColours::brighter (u, 0.5f));
    s.setColour (juce::Slider::trackColourId, u);
    s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x68ffffff));
}

void ArpMSlider::applyColourTheme()
{
    for (auto& s : sliders)
        colourSlider (s);
    repaint();
}

void ArpMSlider::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                                   const juce::String& sliderName, float def)
{
    attachments.clear();
    for (int i = 0; i < numSteps; ++i)
    {
        sliders[i].setName (sliderName);
        // Parameter ids count from 1: sliders[0] belongs to prefix + "1". A step without a
        // parameter is named but stays unattached.
        if (auto* p = state.getParameter (prefix + juce::String (i + 1)))
            attachments.add (new juce::SliderParameterAttachment (*p, sliders[i], state.undoManager));
    }
    defaultValue = def;
}

void ArpMSlider::restoreFromTree (const juce::ValueTree& tree, const juce::String& prefix, float offset)
{
    for (int i = 0; i < numSteps; ++i)
    {
        const juce::Identifier id (prefix + juce::String (i + 1));
        if (! tree.hasProperty (id))
            continue;
        // The offset shifts stored values to the slider's range: "3" with an offset of 1 sets 4.
        // Steps missing from the tree keep their value, and so do those whose text gives no finite
        // number.
        const double v = tree.getProperty (id).toString().getDoubleValue() + offset;
        if (std::isfinite (v))
            sliders[i].setValue (v, juce::sendNotificationSync);
    }
}

void ArpMSlider::resetToDefault()
{
    for (auto& s : sliders)
        s.setValue (defaultValue, juce::sendNotificationSync);
}

void ArpMSlider::setNumVisibleSteps (int count)
{
    // Only visibility changes here. The sliders keep their bounds until resized() runs with a
    // matching number of rectangles.
    visibleSteps = juce::jlimit (0, numSteps, count);
    for (int i = 0; i < numSteps; ++i)
        sliders[i].setVisible (i < visibleSteps);
}

void ArpMSlider::setStepsEnabled (const juce::Array<bool>& enabled)
{
    for (int i = 0; i < juce::jmin (numSteps, enabled.size()); ++i)
        sliders[i].setEnabled (enabled[i]);
}

void ArpMSlider::setStepRects (const juce::Array<juce::Rectangle<int>>& rects)
{
    // Stored only; resized() has to follow before the sliders move.
    stepRects = rects;
}

void ArpMSlider::shiftSteps (int direction, int count)
{
    const int n = juce::jlimit (0, numSteps, count);
    if (n < 2)
        return;
    // All values are copied before the first is written, since each write replaces a value that
    // another step still needs. Direction 0 turns 1, 2, 3 into 2, 3, 1; any other direction gives
    // 3, 1, 2. Steps from count onwards are not touched.
    double values[numSteps];
    for (int i = 0; i < n; ++i)
        values[i] = sliders[i].getValue();
    for (int i = 0; i < n; ++i)
        sliders[i].setValue (direction == 0 ? values[(i + 1) % n] : values[(i + n - 1) % n], juce::sendNotificationSync);
}

juce::Array<juce::Rectangle<int>> ArpMSlider::computeStepRects (int width, int height, int n)
{
    juce::Array<juce::Rectangle<int>> rects;
    if (n <= 0)
        return rects;
    const int inner = juce::jmax (width - 2, 0);
    const int w = inner - juce::jmin (inner, 2);
    const int h = juce::jmax (juce::jmax (height - 2, 0) - 2, 0);
    // Shrinks the rounded column width until n columns plus one pixel fit. Width 324 with 16 steps
    // gives w = 320 and c = 20; 321 is too wide, so c falls to about 19.92 and the columns become
    // 19 pixels wide, ending at 306. Without the w > 0 test the loop would never end for a zero
    // width.
    float c = (float) juce::roundToInt ((float) w / (float) n);
    while (w > 0 && (float) n * c + 1.0f > (float) w)
        c *= 0.999f;
    const int colWidth = juce::jmax (0, (int) c);
    int x = 2;
    for (int i = 0; i < n; ++i)
    {
        rects.add ({ x, 2, colWidth, h });
        x += colWidth;
    }
    return rects;
}

void ArpMSlider::layoutFromRects()
{
    for (int i = 0; i < stepRects.size() && i < numSteps; ++i)
        sliders[i].setBounds (stepRects[i]);
    // A drag tests for steps at this one height, so the pointer may leave the bars at the top or
    // bottom and still set them.
    dragHitHeight = getHeight() / 2;
    if (! stepRects.isEmpty())
    {
        pointerOffset = stepRects[0].getY();
        dragLeft = stepRects[0].getX() + 1;
        // A rectangle does not contain its right edge, so one pixel less is the last x that still
        // hits the final step.
        dragRight = stepRects.getLast().getRight() - 1;
    }
}

void ArpMSlider::resized()
{
    if (isLayoutSource)
        stepRects = computeStepRects (getWidth(), getHeight(), visibleSteps);
    // Rectangles made for another number of steps are not applied; the sliders then stay where
    // they are.
    if (stepRects.size() == visibleSteps)
        layoutFromRects();
}

juce::Slider* ArpMSlider::sliderAt (juce::Point<int> p)
{
    for (int i = 0; i < juce::jmin (numSteps, stepRects.size()); ++i)
        if (stepRects[i].contains (p) && sliders[i].isVisible() && sliders[i].isEnabled() && isEnabled())
            return &sliders[i];
    return nullptr;
}

void ArpMSlider::setFromPointer (juce::Slider& s, int y)
{
    const auto b = s.getBounds();
    if (b.getHeight() <= 0)
        return;
    // The top of the bar is 1 and the bottom 0: with the top at 2 and a height of 100, y = 27
    // gives 0.75. Positions beyond either end are limited to it.
    const double proportion = 1.0 - juce::jlimit (0.0, 1.0, (double) (y - b.getY()) / (double) b.getHeight());
    s.setValue (s.proportionOfLengthToValue (proportion), juce::sendNotificationSync);
}

void ArpMSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || juce::ModifierKeys::currentModifiers.isRightButtonDown())
    {
        // Clearing the current step makes the drag that may follow a right click do nothing.
        current = nullptr;
        return;
    }
    current = sliderAt (e.getPosition());
    if (current == nullptr)
        return;
    if (e.mods.isAltDown())
        current->setValue (current->getDoubleClickReturnValue(), juce::sendNotificationSync);
    else
        setFromPointer (*current, e.y);
}

void ArpMSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (current == nullptr)
        return;
    // The inner jmax keeps the upper limit from falling below the lower one, as jlimit requires.
    const int x = juce::jlimit (dragLeft, juce::jmax (dragLeft, dragRight), e.x);
    auto* found = sliderAt ({ x, dragHitHeight });
    // Over a disabled step nothing is set, and the drag carries on at the next enabled one.
    if (found == nullptr)
        return;
    current = found;
    setFromPointer (*found, e.y);
}

void ArpMSlider::mouseUp (const juce::MouseEvent&)
{
    current = nullptr;
}

void ArpMSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    current = sliderAt (e.getPosition());
    if (current != nullptr && current->isDoubleClickReturnEnabled())
        current->setValue (current->getDoubleClickReturnValue(), juce::sendNotificationSync);
}

void ArpMSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (auto* s = sliderAt (e.getPosition()))
    {
        current = s;
        // The slider never receives the wheel itself, so the event is passed on in its own
        // coordinates.
        s->mouseWheelMove (e.getEventRelativeTo (s), wheel);
    }
}
