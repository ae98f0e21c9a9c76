/*
 * Lets one drag set the values of eight vertical sliders. The sliders ignore the mouse, so the
 * panel finds the bar under the pointer, converts events to its coordinates and calls its mouse
 * handlers directly. When the drag moves from one bar to the next, the old bar gets a release and
 * the new one a press, so each sees a gesture of its own. target holds the bar being edited, and
 * resized sets the x limits used for dragging.
 */
#include "gui/midifxunits/NoteEcho_MsliderPanel.h"

#include "gui/midifxunits/VxMidiFX_UnitPanel.h"

NoteEcho_MsliderPanel::NoteEcho_MsliderPanel()
{
    for (int i = 0; i < 8; ++i)
    {
        auto& bar = bars[i];
        addAndMakeVisible (bar);
        bar.setLookAndFeel (&barLook.get());
        bar.setName (juce::String (i + 1));
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // Events go to the panel, which passes them on through forBar.
        bar.setInterceptsMouseClicks (false, false);
        bar.setTooltip ("Sets the velocity amount level of this step");
        // Only sets how velocity mode would behave; it does not switch that mode on.
        bar.setVelocityModeParameters (1.0, 1, stepVelocityOffset, true);
        bar.setRange (0.0, 1.0);
        bar.setValue (1.0, juce::dontSendNotification);
    }
    applyColourTheme();
}

NoteEcho_MsliderPanel::~NoteEcho_MsliderPanel()
{
    // The attachments are tied to the sliders and parameters, so they are released first.
    attachments.clear();
    for (auto& bar : bars)
        bar.setLookAndFeel (nullptr);
}

void NoteEcho_MsliderPanel::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    // Clears earlier attachments first, and skips steps without a parameter. A JUCE slider
    // attachment also takes over the parameter's range, replacing the one set in the constructor.
    attachments.clear();
    for (int n = 1; n <= 8; ++n)
    {
        const auto id = "fx_necho_stepvel" + juce::String (n);
        if (state.getParameter (id) != nullptr)
            attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, bars[n - 1]));
    }
}

void NoteEcho_MsliderPanel::restoreFromTree (const juce::ValueTree& tree)
{
    for (int n = 1; n <= 8; ++n)
        VxMidiFX_UnitPanel::restoreSlider (bars[n - 1], tree, "fx_necho_stepvel" + juce::String (n));
}

void NoteEcho_MsliderPanel::setStepRects (const juce::Array<juce::Rectangle<int>>& rects)
{
    stepRects = rects;
    resized();
}

void NoteEcho_MsliderPanel::resized()
{
    const int w = stepRects.isEmpty() ? 0 : stepRects[0].getWidth();
    for (int i = 0; i < 8; ++i)
        bars[i].setBounds (stepRects[i].getX(), 0, w, getHeight());
    // Moved one pixel inwards, so a position limited to these values still lies inside the first
    // or last bar. A bar from x = 4 to 24 contains 23 but not 24.
    dragMinX = stepRects[0].getX() + 1;
    dragMaxX = stepRects.isEmpty() ? 0 : stepRects.getLast().getRight() - 1;
}

void NoteEcho_MsliderPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (38));
}

void NoteEcho_MsliderPanel::applyColourTheme()
{
    const bool light = themeIndex == 5 || themeIndex == 8 || themeIndex == 9 || themeIndex == 10;
    for (auto& bar : bars)
    {
        bar.setColour (juce::Slider::thumbColourId, themeColour (24));
        // Text and outlines are fully transparent, leaving only the bar and its background
        // visible.
        bar.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0));
        bar.setColour (juce::Slider::backgroundColourId, themeColour (38));
        bar.setColour (juce::Slider::trackColourId, light ? juce::Colour (0xffcccccc) : themeColour (4));
        bar.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0));
        bar.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0));
    }
    repaint();
}

VxSlider* NoteEcho_MsliderPanel::barAt (juce::Point<int> position)
{
    // Disabled bars are found too, so the handlers check isEnabled before passing an event on.
    for (auto& bar : bars)
        if (bar.getBounds().contains (position))
            return &bar;
    return nullptr;
}

juce::MouseEvent NoteEcho_MsliderPanel::forBar (const juce::MouseEvent& e, VxSlider& bar, juce::Point<int>)
{
    // The bars span the widget's height from y = 0: the event keeps its own
    // vertical position.
    return e.getEventRelativeTo (&bar);
}

void NoteEcho_MsliderPanel::mouseDown (const juce::MouseEvent& e)
{
    // A double click leaves target set, so a bar still held is released before the new press
    // begins.
    if (target != nullptr)
        target->mouseUp (forBar (e, *target, e.getPosition()));
    target = barAt (e.getPosition());
    if (target != nullptr && target->isEnabled())
        target->mouseDown (forBar (e, *target, e.getPosition()));
}

void NoteEcho_MsliderPanel::mouseDrag (const juce::MouseEvent& e)
{
    // The probe uses the middle of the bars' height and a limited x, so a drag above, below or
    // beside the strip still finds a bar. The inner jmax keeps the range valid without step
    // rectangles, when the limits are 1 and 0.
    const juce::Point<int> probe (juce::jlimit (dragMinX, juce::jmax (dragMinX, dragMaxX), e.x), bars[0].getBounds().getCentreY());
    auto* bar = barAt (probe);
    if (bar == nullptr)
    {
        target = nullptr;
        return;
    }
    if (bar == target)
    {
        // The bar gets the real pointer position, not the probe, so its value follows the vertical
        // movement.
        if (bar->isEnabled())
            bar->mouseDrag (forBar (e, *bar, e.getPosition()));
        return;
    }
    // Ends the gesture on the bar being left before the next one starts.
    if (target != nullptr && target->isEnabled())
        target->mouseUp (forBar (e, *target, e.getPosition()));
    target = bar;
    if (bar->isEnabled())
        bar->mouseDown (forBar (e, *bar, e.getPosition()));
}

void NoteEcho_MsliderPanel::mouseUp (const juce::MouseEvent& e)
{
    if (target != nullptr && target->isEnabled())
        target->mouseUp (forBar (e, *target, e.getPosition()));
    target = nullptr;
}

void NoteEcho_MsliderPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    // JUCE reports a double click after mouseUp, which has already cleared target, so the bar is
    // looked up again.
    target = barAt (e.getPosition());
    if (target != nullptr && target->isEnabled())
    {
        target->mouseDoubleClick (forBar (e, *target, e.getPosition()));
        target->mouseUp (forBar (e, *target, e.getPosition()));
    }
}

void NoteEcho_MsliderPanel::mouseEnter (const juce::MouseEvent& e)
{
    if (auto* bar = barAt (e.getPosition()); bar != nullptr && bar->isEnabled())
        bar->mouseEnter (forBar (e, *bar, e.getPosition()));
}

void NoteEcho_MsliderPanel::mouseExit (const juce::MouseEvent& e)
{
    if (target != nullptr && target->isEnabled())
        target->mouseUp (forBar (e, *target, e.getPosition()));
    target = nullptr;
    // mouseEnter does not record which bar it reached, so every enabled bar is told that the
    // pointer has left.
    for (auto& bar : bars)
        if (bar.isEnabled())
        {
            bar.mouseUp (forBar (e, bar, e.getPosition()));
            bar.mouseExit (forBar (e, bar, e.getPosition()));
        }
}
