/*
 * Paints a section background in display pixels and shows it at its logical size. render(), show()
 * and setBoundingBox() need the same scale to agree: at 1.5, a width of 200 is drawn 300 pixels
 * wide and scaled back to 200.
 */
#include "gui/toolkit/SectionTitleImage.h"

#include "gui/laf/VxCLAF_Base.h"

namespace SectionTitleImage
{
float mainDisplayScale()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        if (display->scale > 0.0)
            return (float) display->scale;
    return 1.0f;
}

juce::Image render (int width, int height, int headerHeight, float scale, const GuiColourPalette& palette,
                    int theme, const juce::String& caption)
{
    const float w = juce::jmax (0.0f, (float) width * scale);
    const float h = juce::jmax (0.0f, (float) height * scale);
    const float th = juce::jmax (0.0f, (float) headerHeight * scale);
    // At least one pixel each way, so an unsized section still gets a valid image.
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (w)), juce::jmax (1, juce::roundToInt (h)), true);
    juce::Graphics g (image);

    const float corner = palette.getCornerRadius();
    // The image has no alpha, so the corners outside the rounded face need this colour.
    g.fillAll (palette.getColour (1, theme));
    g.setColour (palette.getColour (2, theme));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    juce::Path header;
    // Only the top corners are rounded; the lower edge meets the face straight.
    header.addRoundedRectangle (0.0f, 0.0f, w, th, corner, corner, true, true, false, false);
    g.setColour (palette.getColour (4, theme));
    g.fillPath (header);

    if (th > 0.0f)
    {
        g.setColour (palette.getColour (7, theme));
        g.setFont (VxCLAF_Base::makeFont ("SemiBold", 0.6f * th));
        g.drawFittedText (caption, 0, 0, juce::roundToInt (w), juce::roundToInt (th), juce::Justification::centred, 1, 0.3f);
    }
    return image;
}

void show (juce::DrawableImage& child, const juce::Image& image, float scale)
{
    child.setImage (image);
    // A scale of zero or less counts as 1, which avoids a division by zero.
    child.setTransform (juce::AffineTransform::scale (1.0f / (scale > 0.0f ? scale : 1.0f)));
}

void setBoundingBox (juce::DrawableImage& child, int width, int height, float scale)
{
    child.setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, juce::jmax (0.0f, (float) width * scale),
                                                  juce::jmax (0.0f, (float) height * scale)));
}
} // namespace SectionTitleImage
