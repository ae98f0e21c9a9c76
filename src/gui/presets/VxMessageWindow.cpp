/*
 * Lays out and paints a message over the editor: resized nests a title area and an optional
 * message area in a framed box, and paint draws from those rectangles, which stay empty until the
 * first layout.
 */
#include "gui/presets/VxMessageWindow.h"

#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/laf/VxCLAF_Base.h"

VxMessageWindow::VxMessageWindow (const juce::String& t, const juce::String& m, float ratio, juce::Colour frame,
                                  juce::Colour messageColour)
    : title (t), text (m), titleRatio (std::isfinite (ratio) ? juce::jlimit (0.01f, 1.0f, ratio) : 0.2f),
      frameColour (frame), textColour (messageColour)
{
}

void VxMessageWindow::resized()
{
    const int W = getWidth(), H = getHeight();
    // The margin follows the height on all four sides: 800 by 400 gives 140, so the box is 520 by
    // 120.
    const int d = (int) ((float) H * 0.35f);
    boxArea = { d, d, juce::jmax (0, W - 2 * d), juce::jmax (0, H - 2 * d) };
    const int e = (int) ((float) boxArea.getHeight() * 0.15f);
    titleArea = boxArea.reduced (e);
    titleArea.removeFromBottom ((int) ((float) titleArea.getHeight() * 0.1f));

    if (text.isNotEmpty())
    {
        messageArea = titleArea.removeFromBottom ((int) ((float) titleArea.getHeight() * 0.5f));
        // From the first layout on, a message replaces the constructor's ratio for good.
        titleRatio = 0.33f;
    }
}

void VxMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.setColour (frameColour);
    g.drawRect (boxArea.toFloat(), 1.0f);

    g.setColour (textColour);
    auto font = VxCLAF_Base::makeFont ("Medium", 1.0f);
    const float points = (float) titleArea.getHeight() * titleRatio;
    // titleRatio yields points, while withHeight takes JUCE's font height, hence the division by
    // the typeface's factor.
    font = font.withHeight (juce::jmax (0.1f, points / font.getTypefacePtr()->getHeightToPointsFactor()));
    g.setFont (font);
    g.drawFittedText (title, titleArea, juce::Justification::centred, 10, 0.1f);
    if (text.isNotEmpty())
        g.drawFittedText (text, messageArea, juce::Justification::centred, 10, 0.1f);
}

void VxMessageWindow::mouseDown (const juce::MouseEvent&)
{
    if (auto* editor = findParentComponentOfClass<TorvinAudioProcessorEditor>())
        editor->closeMessageWindow();
}
