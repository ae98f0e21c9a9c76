/*
 * Draws a framed grid behind a curve editor. A resize computes the inner rectangle and the grid
 * paths, renders them into an image at the display's scale and then places the editor over the
 * inner rectangle. Painting merely copies that image, so a change of size or theme has to render
 * it again; a theme change reuses the existing paths.
 */
#include "gui/midifxunits/VeloShapePanel.h"

VeloShapePanel::VeloShapePanel (juce::ValueTree curveTree, juce::UndoManager* undo) : curveEditor (curveTree, undo)
{
    addAndMakeVisible (curveEditor);
}

VeloShapePanel::~VeloShapePanel() = default;

void VeloShapePanel::resized()
{
    // Must run before the editor is placed, since it computes inner.
    updateLayout();
    curveEditor.setBounds (inner);
}

void VeloShapePanel::updateLayout()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // Stays at 1 when no primary display is reported.
    displayScale = 1.0f;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        displayScale = (float) display->scale;

    // A panel of 200 x 100 gives x 7, y 3, width 186 and height 94.
    inner = { juce::roundToInt (0.035f * w), juce::roundToInt (0.03f * h),
              juce::roundToInt (juce::jmax (0.0f, w - 2.0f * 0.035f * w)),
              juce::roundToInt (juce::jmax (0.0f, h - 2.0f * 0.03f * h)) };

    // The paths are built in image pixels, whereas inner stays in component units.
    const auto scaled = inner.toFloat() * displayScale;
    const float x0 = scaled.getX(), y0 = scaled.getY(), wi = scaled.getWidth(), hi = scaled.getHeight();
    // Cells are rounded down and the last one takes the remainder: at scale 1 a width of 186 gives
    // cells of 46, with lines at x 53, 99 and 145.
    const float cx = juce::jmax (0.0f, std::floor (wi / 4.0f)), cy = juce::jmax (0.0f, std::floor (hi / 4.0f));

    coarseGrid.clear();
    fineGrid.clear();
    for (auto* p : { &coarseGrid, &fineGrid })
        p->addRectangle (x0, y0, wi, hi);
    for (int k = 1; k <= 3; ++k)
    {
        coarseGrid.addLineSegment ({ x0 + (float) k * cx, y0, x0 + (float) k * cx, y0 + hi }, 0.5f);
        coarseGrid.addLineSegment ({ x0, y0 + (float) k * cy, x0 + wi, y0 + (float) k * cy }, 0.5f);
    }
    for (int k = 0; k < 4; ++k)
        for (int j = 1; j <= 3; ++j)
        {
            const float fx = x0 + (float) k * cx + (float) j * cx / 4.0f;
            const float fy = y0 + (float) k * cy + (float) j * cy / 4.0f;
            fineGrid.addLineSegment ({ fx, y0, fx, y0 + hi }, 0.5f);
            fineGrid.addLineSegment ({ x0, fy, x0 + wi, fy }, 0.5f);
        }
    renderBackground();
}

void VeloShapePanel::renderBackground()
{
    // Guards background, which paint() reads under the same lock. The size is kept to at least one
    // pixel so that a panel without bounds still yields an image.
    const juce::ScopedLock sl (imageLock);
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) getWidth() * displayScale)),
                       juce::jmax (1, juce::roundToInt ((float) getHeight() * displayScale)), true);
    juce::Graphics g (image);
    const auto r32 = themeColour (32);
    g.fillAll (r32);
    g.setColour (r32.darker (0.8f));
    g.fillRect (inner.toFloat() * displayScale);
    const auto line = r32.brighter (3.5f);
    const juce::PathStrokeType stroke (0.5f * displayScale, juce::PathStrokeType::beveled, juce::PathStrokeType::butt);
    // The fine grid is drawn at about 10 percent opacity and the coarse one at 20 percent, so the
    // coarse lines stand out.
    g.setColour (line.withAlpha ((juce::uint8) 0x1a));
    g.strokePath (fineGrid, stroke);
    g.setColour (line.withAlpha ((juce::uint8) 0x33));
    g.strokePath (coarseGrid, stroke);
    background = image;
}

void VeloShapePanel::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (imageLock);
    g.fillAll (themeColour (32));
    // Drawing into the local bounds scales the image back from display pixels to component units.
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat());
}

void VeloShapePanel::applyColourTheme()
{
    curveEditor.themeIndex = themeIndex;
    curveEditor.applyColourTheme();
    renderBackground();
    repaint();
}

void VeloShapePanel::enablementChanged()
{
    // The grid stays visible while the editor is hidden.
    curveEditor.setVisible (isEnabled());
}
