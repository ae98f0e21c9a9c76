/*
 * Shows one line of text above two buttons and reports the clicked one as a number, 0 for
 * overwriteButton and 1 for saveAsNewButton. The panel constructor wraps its owner in a handler
 * and delegates to the other, so a click takes a single path through choose. paint sizes its font
 * from the textArea that resized computes, so the window needs its bounds before it draws.
 */
#include "gui/toolkit/VxOverWritePresetWndw.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/toolkit/VxGuiBase.h"

VxOverWritePresetWndw::VxOverWritePresetWndw (VxGuiBase* ownerPanel, const juce::String& text,
                                              juce::Colour bg, juce::Colour textColour, juce::Colour button,
                                              juce::Colour buttonOn, juce::Colour buttonTextOff,
                                              juce::Colour buttonTextOn)
    : VxOverWritePresetWndw (
        [owner = juce::Component::SafePointer<VxGuiBase> (ownerPanel)] (int choice) {
            // The SafePointer turns null once the panel is deleted, so a late click is dropped
            // instead of calling into a dead object.
            if (owner != nullptr)
                owner->handleSaveChoice (choice);
        },
        text, bg, textColour, button, buttonOn, buttonTextOff, buttonTextOn)
{
}

VxOverWritePresetWndw::VxOverWritePresetWndw (std::function<void (int)> handler, const juce::String& text,
                                              juce::Colour bg, juce::Colour textColour, juce::Colour button,
                                              juce::Colour buttonOn, juce::Colour buttonTextOff,
                                              juce::Colour buttonTextOn)
    : onChoice (std::move (handler)), displayText (text), background (bg), messageText (textColour)
{
    for (auto* b : { &overwriteButton, &saveAsNewButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (&look.get());
        b->setColour (juce::TextButton::buttonColourId, button);
        b->setColour (juce::TextButton::buttonOnColourId, buttonOn);
        b->setColour (juce::TextButton::textColourOffId, buttonTextOff);
        b->setColour (juce::TextButton::textColourOnId, buttonTextOn);
    }

    overwriteButton.onClick = [this] { choose (0); };
    saveAsNewButton.onClick = [this] { choose (1); };
}

VxOverWritePresetWndw::~VxOverWritePresetWndw()
{
    // The buttons are declared before look and so are destroyed after it; detaching them here
    // keeps them from pointing at a released look.
    overwriteButton.setLookAndFeel (nullptr);
    saveAsNewButton.setLookAndFeel (nullptr);
}

void VxOverWritePresetWndw::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.setColour (messageText);
    auto font = VxCLAF_Base::makeFont ("Medium", 1.0f);
    // Dividing by the points factor makes 0.91 of the area's height the point size: an area 20
    // high gives 18.2 points.
    font = font.withHeight (0.91f * (float) textArea.getHeight() / font.getTypefacePtr()->getHeightToPointsFactor());
    g.setFont (font);
    g.drawFittedText (displayText, textArea, juce::Justification::centred, 1, 0.1f);
}

void VxOverWritePresetWndw::resized()
{
    const int W = getWidth(), H = getHeight();
    const int m = (int) (0.15f * (float) H);
    textArea = { m, (int) (0.21f * (float) H), juce::jmax (0, W - 2 * m), juce::jmax (0, (int) (0.155f * (float) H)) };

    const int top = juce::jmin (textArea.getBottom() + 1, H - 1);
    // With a 300 x 100 window the text ends at 36 and this region is 62 high from 37. The trims
    // below leave x 30 to 270 and a height of 27, so each button is 104 wide with a gap of 32
    // between them.
    auto region = juce::Rectangle<int> (0, top, W, juce::jmax (0, H - 1 - (textArea.getBottom() + 1)));
    region = region.reduced ((int) (0.1f * (float) W), 0);
    region = region.reduced (0, (int) (0.26f * (float) region.getHeight()));
    region.removeFromTop ((int) (0.1f * (float) region.getHeight()));

    const int width = juce::jmax (0, (int) (0.435f * (float) region.getWidth()));
    overwriteButton.setBounds (region.getX(), region.getY(), width, region.getHeight());
    saveAsNewButton.setBounds (region.getRight() - width, region.getY(), width, region.getHeight());
}

void VxOverWritePresetWndw::choose (int choice)
{
    // The handler runs before the box is told to close. Outside a call-out box there is nothing to
    // dismiss and only the handler runs.
    if (onChoice != nullptr)
        onChoice (choice);

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}
