/*
 * Draws a plus sign scaled to the slot and opens the rack's insert menu on a mouse press. The
 * mouse handlers flip the hovered flag and repaint, and paint picks its brightness from that flag.
 * The menu is asynchronous: its result reaches handleMenuResult later, provided the slot still
 * exists.
 */
#include "gui/toolkit/RackInsertSlot.h"

#include "gui/toolkit/EditorServices.h"

namespace
{
// Divides each channel's distance to white by 1 + amount and keeps alpha. A channel of 45 becomes
// 195 with 2.5 (210 / 3.5 = 60 below 255) and 113 with 0.48.
juce::Colour brightened (juce::Colour c, float amount)
{
    auto channel = [amount] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) / (1.0f + amount)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

RackInsertSlot::RackInsertSlot (int index, const juce::String& tooltip) : slotIndex (index)
{
    setTooltip (tooltip);
    icon = makeIcon();
}

juce::Path RackInsertSlot::makeIcon()
{
    // The bars are 300 wide and the ends of the arms rounded with radius 50.
    juce::Path p;
    const float r = 50.0f;
    // The outline runs clockwise, starting just after the top arm's rounded left corner. The four
    // inner corners, such as (700, 400), stay sharp.
    p.startNewSubPath (450.0f, 0.0f);
    p.lineTo (700.0f - r, 0.0f);
    p.quadraticTo (700.0f, 0.0f, 700.0f, r);
    p.lineTo (700.0f, 400.0f);
    p.lineTo (1100.0f - r, 400.0f);
    p.quadraticTo (1100.0f, 400.0f, 1100.0f, 400.0f + r);
    p.lineTo (1100.0f, 700.0f - r);
    p.quadraticTo (1100.0f, 700.0f, 1100.0f - r, 700.0f);
    p.lineTo (700.0f, 700.0f);
    p.lineTo (700.0f, 1100.0f - r);
    p.quadraticTo (700.0f, 1100.0f, 700.0f - r, 1100.0f);
    p.lineTo (400.0f + r, 1100.0f);
    p.quadraticTo (400.0f, 1100.0f, 400.0f, 1100.0f - r);
    p.lineTo (400.0f, 700.0f);
    p.lineTo (r, 700.0f);
    p.quadraticTo (0.0f, 700.0f, 0.0f, 700.0f - r);
    p.lineTo (0.0f, 400.0f + r);
    p.quadraticTo (0.0f, 400.0f, r, 400.0f);
    p.lineTo (400.0f, 400.0f);
    p.lineTo (400.0f, r);
    p.quadraticTo (400.0f, 0.0f, 400.0f + r, 0.0f);
    p.closeSubPath();
    p.setUsingNonZeroWinding (true);
    return p;
}

void RackInsertSlot::resized()
{
    // Starts from the unscaled shape each time, so that scaling does not build up over repeated
    // resizes. Proportions are kept: in a 19 x 386 slot the icon becomes 19 x 19, centred at a top
    // of 183.5. An empty slot skips the fit, which has no usable scale.
    icon = makeIcon();
    if (getWidth() > 0 && getHeight() > 0)
        icon.applyTransform (icon.getTransformToScaleToFit (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), true,
                                                            juce::Justification::centred));
}

void RackInsertSlot::paint (juce::Graphics& g)
{
    if (hovered)
    {
        // An alpha of 0x1a is 26 of 255, about a tenth, so the highlight only tints what lies
        // behind.
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
        g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2),
                                2.0f);
    }
    g.setColour (brightened (palette->getColour (29, themeIndex), hovered ? 2.5f : 0.48f));
    g.fillPath (icon);
}

void RackInsertSlot::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void RackInsertSlot::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void RackInsertSlot::mouseDown (const juce::MouseEvent&)
{
    showInsertMenu();
}

void RackInsertSlot::showInsertMenu()
{
    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    // Menu sizes follow the editor's size at the moment of opening.
    prepareInsertMenu().showMenuAsync (juce::PopupMenu::Options()
                            .withMinimumWidth ((int) (0.06 * editor.getWidth()))
                            .withStandardItemHeight ((int) (0.033 * editor.getHeight()))
                            .withMaximumNumColumns (16)
                            .withTargetComponent (&menuTarget())
                            .withParentComponent (&editor),
                        [safeThis = juce::Component::SafePointer<RackInsertSlot> (this)] (int result)
                        {
                            // Rebuilding the row deletes the slots, possibly while the menu is
                            // open. A dismissed menu delivers 0, so handleMenuResult must accept
                            // that too.
                            if (safeThis != nullptr)
                                safeThis->handleMenuResult (result);
                        });
}
