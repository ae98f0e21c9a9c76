/*
 * Groups three eight-step rows, velocity bars above step buttons above shift boxes, and passes
 * parameter attachment, state restore, step rectangles and theme on to each of them. The panel
 * divides its own height among the rows in resized(), while the horizontal place of the steps
 * arrives separately through setStepRects(). Resetting and enabling bypass the rows' own methods
 * and act directly on their per-step controls.
 */
#include "gui/midifxunits/NoteEcho_StepCtrlPanel.h"

NoteEcho_StepCtrlPanel::NoteEcho_StepCtrlPanel()
{
    addAndMakeVisible (velocityBars);
    addAndMakeVisible (stepButtons);
    addAndMakeVisible (shiftBoxes);
}

NoteEcho_StepCtrlPanel::~NoteEcho_StepCtrlPanel() = default;

void NoteEcho_StepCtrlPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    velocityBars.attachToParameters (state);
    stepButtons.attachToParameters (state);
    shiftBoxes.attachToParameters (state);
}

void NoteEcho_StepCtrlPanel::restoreFromTree (const juce::ValueTree& tree)
{
    velocityBars.restoreFromTree (tree);
    stepButtons.restoreFromTree (tree);
    shiftBoxes.restoreFromTree (tree);
}

void NoteEcho_StepCtrlPanel::resetToDefaults()
{
    // The setters send notifications, so listeners such as parameter attachments take over the
    // defaults along with the display.
    for (int i = 0; i < 8; ++i)
    {
        velocityBars.bars[i].setValue (1.0, juce::sendNotificationSync);
        stepButtons.buttons[i].setToggleState (true, juce::sendNotification);
        shiftBoxes.boxes[i].setValue (0.0, juce::sendNotificationSync);
    }
}

void NoteEcho_StepCtrlPanel::setActiveStepCount (int count)
{
    // Counts outside 0..8 are clamped. A count of 3 enables steps 0, 1 and 2 and disables 3 to 7;
    // the values of disabled steps are left as they are.
    activeSteps = juce::jlimit (0, 8, count);
    for (int i = 0; i < 8; ++i)
    {
        const bool on = i < activeSteps;
        velocityBars.bars[i].setEnabled (on);
        stepButtons.buttons[i].setEnabled (on);
        shiftBoxes.boxes[i].setEnabled (on);
    }
}

void NoteEcho_StepCtrlPanel::setStepRects (const juce::Array<juce::Rectangle<int>>& rects)
{
    velocityBars.setStepRects (rects);
    stepButtons.setStepRects (rects);
    shiftBoxes.setStepRects (rects);
}

void NoteEcho_StepCtrlPanel::resized()
{
    // Rounding down at each split and taking remainders keeps the rows from overlapping. At height
    // 100 the area is 99 high and ih is 95: the bars get y 6 and height 54, the buttons y 64 and
    // height 10, the boxes y 78 and height 18.
    const int width = getWidth(), height = getHeight();
    area = { 0.0, 0.0, (double) width, (double) juce::jmin (height, (int) (0.99f * (float) height)) };
    const int iw = juce::roundToInt (juce::jmax (0.0, (double) width - 4.0));
    const int ih = juce::roundToInt (juce::jmax (0.0, area.getHeight() - 4.0));

    const int top = juce::jmin (ih, (int) (0.62f * (float) ih));
    const int g1 = juce::jmin (top, (int) (0.07f * (float) top));
    velocityBars.setBounds (2, 2 + g1, iw, top - g1);

    const int rest = ih - top;
    const int b = juce::jmin (rest, (int) (0.4f * (float) rest));
    const int g2 = juce::jmin (b, (int) (0.33f * (float) b));
    stepButtons.setBounds (2, 2 + top + g2, iw, b - g2);

    const int rest2 = rest - b;
    const int g3 = juce::jmin (rest2, (int) (0.19f * (float) rest2));
    const int r = rest2 - g3;
    const int c = juce::jmin (r, (int) (0.1f * (float) r));
    shiftBoxes.setBounds (2, 2 + top + b + g3, iw, r - c);
}

void NoteEcho_StepCtrlPanel::paint (juce::Graphics& g)
{
    // Fills the corners outside the rounded frame and the strip that area leaves free at the
    // bottom.
    g.fillAll (themeColour (32));
    const auto r = area.toFloat();
    g.setColour (themeColour (38));
    g.fillRoundedRectangle (r, 2.0f);
    g.setColour (themeColour (38).brighter (0.8f));
    g.drawRoundedRectangle (r, 2.0f, 0.5f);
}

void NoteEcho_StepCtrlPanel::applyColourTheme()
{
    for (VxGuiBase* w : std::initializer_list<VxGuiBase*> { &velocityBars, &stepButtons, &shiftBoxes })
    {
        // The index has to be set first, because a row picks its colours from its own themeIndex.
        w->themeIndex = themeIndex;
        w->applyColourTheme();
    }
    repaint();
}
