/*
 * Shows a modulation source's name as a fitted text path and lets the user drag its short name to
 * a target. A left drag must outlast a short delay before it starts, while a right drag on two of
 * the tiles opens a menu instead. The menu answers asynchronously and its result sets a switch in
 * the enclosing Torvin_ModSrcPanel, followed by a relabel timer. The drag picture is made by a
 * static method, so other handles can use it as well.
 */
#include "gui/modsrc/DraggableItemBase3.h"
#include "gui/laf/GuiColourPalette.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/modsrc/Torvin_ModSrcPanel.h"
#include "gui/toolkit/EditorServices.h"

namespace
{
// Each of red, green and blue moved towards white: c -> 255 - (255 - c) x k.
} // namespace

DraggableItemBase3::DraggableItemBase3 (const juce::String& displayName, const juce::String& name,
                                        juce::Colour tileColour, bool hasPage)
    : displayText (displayName),
      shortName (name),
      colour (GuiColourPalette::towardsWhite (tileColour, 1.0f / 1.1f)),
      fontSizeFactor (fontSizeFactorFor (displayName))
{
    const juce::String assign ("Drag and drop this modulator to a crossed circle next to a parameter for assignment");
    // The page hint takes precedence: a tile with a page gets it even when its short name is "PS"
    // or "MW".
    if (hasPage)
        setTooltip (assign + ". Double-click for On/Off. TV screen for editing.");
    else if (shortName == "PS" || shortName == "MW")
        setTooltip (assign + ". Right-click to change the active mod source.");
    else
        setTooltip (assign);
}

// Exact names are tested first and override the length rule: "Velocity" has 8 letters but gets
// 0.62, not 0.64. Otherwise up to 5 letters give 0.72, 6 or 7 give 0.65, 8 give 0.64 and longer
// names 0.53.
float DraggableItemBase3::fontSizeFactorFor (const juce::String& name)
{
    if (name == "PitchBend") return 0.58f;
    if (name == "C-Pressure") return 0.555f;
    if (name == "ModWheel") return 0.54f;
    if (name == "Velocity") return 0.62f;
    if (name == "Alternate") return 0.6f;
    if (name == "SEQ/MEnv1" || name == "SEQ/MEnv2" || name == "SEQ/MEnv3") return 0.46f;

    const int n = name.length();
    if (n == 8) return 0.64f;
    if (n < 6) return 0.72f;
    if (n < 8) return 0.65f;
    return 0.53f;
}

void DraggableItemBase3::resized()
{
    textArea = juce::Rectangle<float> (1.0f, 2.0f, (float) juce::jmax (0, getWidth() - 2),
                                       (float) juce::jmax (0, getHeight() - 4));
    outline.clear();
    outline.addRoundedRectangle (textArea, 2.0f);
    // The text path is built here and not in paint, so a name passed to setDisplayText appears
    // after the next resized. The size factor stays that of the name given at construction.
    textPath.clear();
    VxCLAF_Base::createFittedTextPath (textPath, displayText, "Medium", textArea, fontSizeFactor,
                                       juce::Justification::centred);
}

void DraggableItemBase3::paint (juce::Graphics& g)
{
    if (! outline.isEmpty())
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x80));
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }
    g.setColour (colour);
    g.fillPath (textPath);
}

void DraggableItemBase3::setHighlightedSource (const juce::String& name)
{
    if (auto* services = findParentComponentOfClass<EditorServices>())
        services->getHighlightedSourceValue() = name;
    repaint();
}

void DraggableItemBase3::mouseEnter (const juce::MouseEvent&)
{
    setHighlightedSource (shortName);
}

void DraggableItemBase3::mouseExit (const juce::MouseEvent&)
{
    setHighlightedSource ("off");
}

void DraggableItemBase3::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (shortName == "PS" || shortName == "MW")
        {
            showSourceChoiceMenu (shortName == "PS" ? 0 : 1);
            // The menu call returns before the user has chosen, so the highlight goes to "off"
            // while the menu is open.
            mouseExit (e);
        }
        // A right-button drag ends here on every tile and never becomes a drag and drop.
        return;
    }

    // A clock that steps back counts as no time held. The comparison is strict: 80 ms is still too
    // short, 81 ms starts the drag.
    const auto held = juce::jmax ((juce::int64) 0, e.eventTime.toMilliseconds() - e.mouseDownTime.toMilliseconds());
    if (held <= dragDelayMs)
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (getParentComponent());
    if (container == nullptr || container->isDragAndDropActive())
        return;

    container->startDragging (shortName, this, createDragImage (getWidth(), getHeight(), colour), false,
                              nullptr, &e.source);
}

juce::Path DraggableItemBase3::createDragIcon()
{
    juce::Path p;
    // Square frame.
    p.addRectangle (66.5f, 66.5f, 379.0f, 36.7f);
    p.addRectangle (66.5f, 408.8f, 379.0f, 36.7f);
    p.addRectangle (66.5f, 103.2f, 36.7f, 305.6f);
    p.addRectangle (408.8f, 103.2f, 36.7f, 305.6f);
    // Bars crossing each side at its middle.
    p.addRectangle (236.4f, 0.0f, 39.2f, 158.4f);
    // The bars stop at 158.4 and resume at 353.6, which leaves the middle free for the centre dot.
    p.addRectangle (236.4f, 353.6f, 39.2f, 158.4f);
    p.addRectangle (0.0f, 236.4f, 158.4f, 39.2f);
    p.addRectangle (353.6f, 236.4f, 158.4f, 39.2f);
    // Centre dot.
    p.addEllipse (256.0f - 22.0f, 256.0f - 22.0f, 44.0f, 44.0f);
    p.setUsingNonZeroWinding (true);
    return p;
}

// Draws the crosshair at the display's pixel scale, then resamples it to w by 1.5 h. For 30 x 21
// at scale 2 the drawing is 60 x 62 and the result 30 x 31. Sizes are kept at 1 or more, so an
// empty handle still gives a valid image.
juce::ScaledImage DraggableItemBase3::createDragImage (int w, int h, juce::Colour fill)
{
    double scale = 1.0;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        scale = display->scale;

    const int targetW = juce::jmax (1, w);
    const int targetH = juce::jmax (1, (int) (1.5 * h));
    const int imageW = juce::jmax (1, juce::roundToInt (w * scale));
    // The height is cut to a whole number before scaling, so both sizes keep the same proportions:
    // 21 gives 31 and then 62, not 63.
    const int imageH = juce::jmax (1, juce::roundToInt ((int) (1.5 * h) * scale));

    juce::Image image (juce::Image::ARGB, imageW, imageH, true);
    {
        juce::Graphics g (image);
        auto icon = createDragIcon();
        icon.applyTransform (icon.getTransformToScaleToFit (image.getBounds().toFloat(), true));
        g.setColour (fill);
        g.fillPath (icon);
    }
    return juce::ScaledImage (image.rescaled (targetW, targetH));
}

void DraggableItemBase3::showSourceChoiceMenu (int index)
{
    // Without an enclosing strip the plain source is shown as ticked.
    bool switchOn = false;
    if (auto* strip = findParentComponentOfClass<Torvin_ModSrcPanel>())
        switchOn = strip->getSourceSwitch (index).getToggleState();

    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;
    // The editor is the menu's parent and the measure for its sizes, so an editor without an area
    // gets no menu. A height of 600 gives items of 19 pixels (19.8 cut).
    auto& editor = services->getEditorComponent();
    if (editor.getWidth() <= 0 || editor.getHeight() <= 0)
        return;

    juce::PopupMenu menu;
    menu.addItem (1, index == 0 ? "Channel Pressure" : "Mod Wheel", true, ! switchOn);
    menu.addItem (2, index == 0 ? "Arpeggiator unit1 mod" : "Arpeggiator unit2 mod", true, switchOn);

    const auto options = juce::PopupMenu::Options()
                             .withMousePosition()
                             .withMinimumWidth ((int) (0.06f * (float) editor.getWidth()))
                             .withStandardItemHeight ((int) (0.033f * (float) editor.getHeight()))
                             .withMaximumNumColumns (16)
                             .withTargetComponent (this)
                             .withParentComponent (&editor);

    // The tile may be deleted while the menu is open; the safe pointer then turns null and the
    // result is dropped.
    juce::Component::SafePointer<DraggableItemBase3> self (this);
    menu.showMenuAsync (options, [self, index] (int result)
    {
        if (self != nullptr)
            self->handleSourceChoice (index, result);
    });
}

void DraggableItemBase3::handleSourceChoice (int index, int result)
{
    if (result <= 0)
        return;
    if (auto* strip = findParentComponentOfClass<Torvin_ModSrcPanel>())
    {
        // Item 2 switches on and item 1 off. The notification is synchronous, so the switch's
        // listeners have run before the relabel timer is started.
        strip->getSourceSwitch (index).setToggleState (result == 2, juce::sendNotificationSync);
        strip->startTimer (Torvin_ModSrcPanel::relabelTimer, 100);
    }
}
