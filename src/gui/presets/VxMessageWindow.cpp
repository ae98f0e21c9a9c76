#include "gui/presets/VxMessageWindow.h"

#include "gui/editor/TorvinAudioProcessorEditor.h"

VxMessageWindow::VxMessageWindow (const juce::String& t, const juce::String& x, float ratio, juce::Colour b,
                                  juce::Colour xc, juce::Colour o, juce::Colour v, juce::Colour, juce::Colour)
    : title (t), text (x), sizeRatio (juce::jlimit (0.05f, 1.0f, std::isfinite (ratio) ? ratio : 0.2f)),
      box (b), textColour (xc), outline (o), veil (v)
{
}

juce::Rectangle<float> VxMessageWindow::getBoxBounds() const
{
    const auto area = getLocalBounds().toFloat();
    const float w = area.getWidth() * juce::jmin (1.0f, sizeRatio * 2.5f);
    const float h = area.getHeight() * juce::jmin (1.0f, sizeRatio * 2.0f);
    return area.withSizeKeepingCentre (w, h);
}

void VxMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (veil.withMultipliedAlpha (0.5f));

    const auto b = getBoxBounds();
    g.setColour (box);
    g.fillRoundedRectangle (b, 4.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (b, 4.0f, 1.0f);

    auto inner = b.reduced (b.getWidth() * 0.05f, b.getHeight() * 0.08f);
    const float line = juce::jmax (8.0f, getHeight() * 0.025f);
    g.setColour (textColour);
    g.setFont (juce::Font ("SemiBold", line, juce::Font::plain));
    if (title.isNotEmpty())
        g.drawFittedText (title, inner.removeFromTop (line * 1.5f).toNearestInt(), juce::Justification::centred, 1);

    g.setFont (juce::Font ("Medium", line * 0.8f, juce::Font::plain));
    g.drawFittedText (text, inner.toNearestInt(), juce::Justification::centred, 8);
}

void VxMessageWindow::mouseDown (const juce::MouseEvent&)
{
    if (auto* editor = findParentComponentOfClass<TorvinAudioProcessorEditor>())
        editor->closeMessageWindow();
}
