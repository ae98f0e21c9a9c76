#include "gui/midifx/AddFxComp.h"

#include "gui/fxrack/AddComp.h"
#include "gui/midifx/VxMidiFX_RackContentPanel.h"
#include "gui/midifx/VxMidiFx_UnitPanelFactory.h"
#include "gui/toolkit/EditorServices.h"

namespace
{
juce::Colour lifted (juce::Colour c, float k)
{
    auto ch = [k] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) / (1.0f + k)); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}
} // namespace

AddFxComp::AddFxComp (int index) : slotIndex (index)
{
    setTooltip ("Click to insert a MIDI effect module here");
    addAndMakeVisible (menuAnchor);
    menuAnchor.setInterceptsMouseClicks (false, false);
    icon = AddComp::makeIcon();
}

void AddFxComp::resized()
{
    icon = AddComp::makeIcon();
    if (getWidth() > 0 && getHeight() > 0)
        icon.applyTransform (icon.getTransformToScaleToFit (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), true,
                                                            juce::Justification::centred));
    const int h = getHeight();
    menuAnchor.setBounds (getWidth() - 1, (int) ((float) h * 0.55f), getWidth(),
                          juce::jmax (0, h - 2 * (int) ((float) h * 0.33f)));
}

void AddFxComp::paint (juce::Graphics& g)
{
    if (hovered)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 26));
        g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2),
                                2.0f);
    }
    g.setColour (lifted (palette->getColour (29, themeIndex), hovered ? 2.5f : 0.48f));
    g.fillPath (icon);
}

void AddFxComp::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void AddFxComp::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void AddFxComp::mouseDown (const juce::MouseEvent&)
{
    showInsertMenu();
}

juce::PopupMenu AddFxComp::buildInsertMenu (const std::array<bool, 8>& plugged) const
{
    juce::PopupMenu menu;
    for (int kind = 0; kind < VxMidiFx_UnitPanelFactory::numKinds; ++kind)
        menu.addItem (firstItemId + kind, VxMidiFx_UnitPanelFactory::menuTextOf (kind), ! plugged[(size_t) kind], false);
    return menu;
}

void AddFxComp::showInsertMenu()
{
    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();

    pluggedFlags.fill (false);
    if (auto* content = findParentComponentOfClass<VxMidiFX_RackContentPanel>())
        for (auto* unit : content->plugged)
            if (juce::isPositiveAndBelow (unit->unitId, 8))
                pluggedFlags[(size_t) unit->unitId] = true;

    buildInsertMenu (pluggedFlags)
        .showMenuAsync (juce::PopupMenu::Options()
                            .withMinimumWidth ((int) (editor.getWidth() * 0.06))
                            .withStandardItemHeight ((int) (editor.getHeight() * 0.033))
                            .withMaximumNumColumns (16)
                            .withTargetComponent (&menuAnchor)
                            .withParentComponent (&editor),
                        [safeThis = juce::Component::SafePointer<AddFxComp> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleMenuResult (result);
                        });
}

void AddFxComp::handleMenuResult (int result)
{
    if (result < firstItemId)
        return;
    if (auto* content = findParentComponentOfClass<VxMidiFX_RackContentPanel>())
        content->insertUnit (result - firstItemId, slotIndex);
}
