/*
 * Shows a number as a row of five stars where a combo box would show text. The closed box is
 * painted in two parts, since JUCE keeps the chosen text in a child label: drawComboBox does the
 * frame and arrows, drawLabel the value. Popup rows go through drawPopupMenuItem. Label and popup
 * text are both parsed as an integer and end in drawStarRow, so they share one layout.
 */
#include "gui/laf/VxCLAF_StarFlatMenu.h"

#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_StarFlatMenu::VxCLAF_StarFlatMenu() : star (createStar()) {}

juce::Path VxCLAF_StarFlatMenu::createStar()
{
    static constexpr float points[10][2] = { { 256.0f, 12.53f },   { 327.05f, 183.92f }, { 512.0f, 198.53f },
                                             { 370.94f, 319.05f }, { 414.22f, 499.47f }, { 256.0f, 402.56f },
                                             { 97.78f, 499.47f },  { 141.06f, 319.05f }, { 0.0f, 198.53f },
                                             { 184.95f, 183.92f } };
    juce::Path p;
    p.startNewSubPath (points[0][0], points[0][1]);
    for (int i = 1; i < 10; ++i)
        p.lineTo (points[i][0], points[i][1]);
    p.closeSubPath();
    p.setUsingNonZeroWinding (true);
    return p;
}

void VxCLAF_StarFlatMenu::drawStarRow (juce::Graphics& g, const juce::Path& glyph, juce::Rectangle<float> area,
                                       int filled, juce::Colour colour)
{
    const float h = area.getHeight();
    // A 20 px row gets a margin of (int) 4.4 = 4 px. Results below 3 become 2, so a 10 px row
    // keeps 6 px of star height.
    int m = (int) (0.22f * h);
    if (m < 3)
        m = 2;
    const float starHeight = juce::jmax (0.0f, h - 2.0f * (float) m);
    // Five slots take at most 0.815 of the width and the rest stays free on the right: in a 100 px
    // row each slot is (int) 16.3 = 16 px and the last one ends at 80.
    const float slotWidth = (float) (int) (0.163f * juce::jmax (0.0f, area.getWidth()));

    g.setColour (colour);
    float x = area.getX();
    float remaining = area.getWidth();
    for (int i = 0; i < 5; ++i)
    {
        const float w = juce::jmin (slotWidth, juce::jmax (0.0f, remaining));
        const juce::Rectangle<float> slot (x, area.getY() + (float) m, w, starHeight);
        x += w;
        remaining -= w;
        // Rows up to 6 px wide truncate the slot width to 0, and rows up to 4 px high leave no
        // star height. There is nothing to fit a star into then.
        if (slot.isEmpty())
            continue;

        // Each slot fits a fresh copy, because the transform changes the path and the glyph is
        // needed again for the next slot.
        auto shape = glyph;
        shape.applyTransform (shape.getTransformToScaleToFit (slot, true));
        // A count of 0 or less outlines all five stars, and 5 or more fills them all.
        if (i < filled)
            g.fillPath (shape);
        else
            g.strokePath (shape, juce::PathStrokeType (0.8f));
    }
}

juce::Font VxCLAF_StarFlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    const auto face = VxStyleProperties::readText (box, "fontface", "SemiBold");
    const auto size = VxStyleProperties::readNumber (box, "fontsize", 0.6);
    // The size is rounded to whole points and replaces the 1.0f: a 24 px box with factor 0.6 gives
    // 14.4, so 14.
    return makeFont (face, 1.0f).withPointHeight ((float) juce::roundToInt (box.getHeight() * size));
}

void VxCLAF_StarFlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto arrow = VxStyleProperties::readNumber (box, "arrowsize", 0.25);
    // With an arrow share of 0.25, an 80 px box gets a label 60 px wide from x = 2 to 62, which
    // leaves 18 px for the arrows.
    label.setBounds (2, 0, box.getWidth() - juce::roundToInt (box.getWidth() * arrow), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (0.1f);
}

void VxCLAF_StarFlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                        int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2)),
                1.0f);
    // Only the arrows are dimmed here when the box is disabled.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.4f));
    g.fillPath (VxCLAF_FlatMenu::comboArrows (buttonX, buttonY, buttonW, buttonH));
}

void VxCLAF_StarFlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                             bool isActive, bool isHighlighted, bool, bool, const juce::String& text,
                                             const juce::String&, const juce::Drawable*, const juce::Colour* textColour)
{
    const auto r = area.toFloat();
    if (isSeparator)
    {
        const float h = r.getHeight();
        // Rounding puts the 1 px line on a whole pixel row, so it stays sharp: a 9 px high
        // separator gets offset 4, its middle row.
        const float y = r.getY() + juce::jmin (h, (float) juce::roundToInt (0.5f * h - 0.5f));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 76));
        g.fillRect (r.getX() + 5.0f, y, juce::jmax (0.0f, r.getWidth() - 10.0f), 1.0f);
        return;
    }

    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    if (! isActive)
        colour = colour.withMultipliedAlpha (0.5f);
    // The highlight colour replaces both a custom text colour and the default one. Inactive rows
    // keep their dimmed colour under the pointer.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r.getX() + 1.0f, r.getY() + 1.0f, r.getWidth() - 2.0f, r.getHeight() - 2.0f);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    // Text that does not begin with a number parses as 0 and gives five outlined stars.
    drawStarRow (g, star, r, text.getIntValue(), colour);
}

void VxCLAF_StarFlatMenu::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawStarRow (g, createStar(), label.getBounds().toFloat(), label.getText().getIntValue(),
                 label.findColour (juce::ComboBox::textColourId, false));
}
