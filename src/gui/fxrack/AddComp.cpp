#include "gui/fxrack/AddComp.h"

#include "gui/fxrack/VxRackFX_RackContentPanel.h"
#include "gui/toolkit/EditorServices.h"

namespace
{
juce::Colour brightened (juce::Colour c, float amount)
{
    auto channel = [amount] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) / (1.0f + amount)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

AddComp::AddComp (int index) : slotIndex (index)
{
    setTooltip ("Click to insert an audio effect module here");
    icon = makeIcon();
}

juce::Path AddComp::makeIcon()
{
    // A plus sign in an 1100 x 1100 square; the bars are 300 wide and the
    // ends of the arms rounded with radius 50.
    juce::Path p;
    const float r = 50.0f;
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

void AddComp::resized()
{
    icon = makeIcon();
    if (getWidth() > 0 && getHeight() > 0)
        icon.applyTransform (icon.getTransformToScaleToFit (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), true,
                                                            juce::Justification::centred));
}

void AddComp::paint (juce::Graphics& g)
{
    if (hovered)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
        g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2),
                                2.0f);
    }
    g.setColour (brightened (palette->getColour (29, themeIndex), hovered ? 2.5f : 0.48f));
    g.fillPath (icon);
}

void AddComp::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void AddComp::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void AddComp::mouseDown (const juce::MouseEvent&)
{
    showInsertMenu();
}

void AddComp::readPluggedTypes()
{
    pluggedTypes.fill (false);
    if (auto* content = findParentComponentOfClass<VxRackFX_RackContentPanel>())
        for (int i = 0; i < content->getNumPlugged(); ++i)
        {
            const int type = content->getRackTypeAt (i);
            if (juce::isPositiveAndBelow (type, (int) pluggedTypes.size()))
                pluggedTypes[(size_t) type] = true;
        }
}

void AddComp::buildInsertMenu (juce::PopupMenu& menu) const
{
    struct Item
    {
        const char* text;
        int type;
    };
    struct Group
    {
        const char* name;
        std::initializer_list<Item> items;
    };
    const Group groups[] = {
        { "Delay", { { "Simple Delay", 10 }, { "Reverse Delay", 11 }, { "Mod Delay", 12 }, { "Grain Delay", 13 },
                     { "Lofi Delay", 14 } } },
        { "Filter", { { "SVF", 15 }, { "Formant", 16 }, { "3 Band EQ", 17 }, { "Comb Filter", 18 }, { "Dual Comb", 19 } } },
        { "Mod FX", { { "Chorus", 20 }, { "Flanger", 21 }, { "Phaser", 22 }, { "Tremolo/Panner", 23 } } },
        { "Shifter", { { "Freq Shifter", 24 }, { "Pitch Shifter", 25 } } },
        { "Nonlinear", { { "Lofi", 26 }, { "Clipper", 27 }, { "OD/Dist", 28 } } },
        { "Dynamics", { { "Comp", 29 }, { "Gate", 30 }, { "EnvShaper", 31 } } },
        { "Reverb", { { "Reverb", 32 } } },
        { "Util", { { "Utility", 33 }, { "Oscillo", 34 } } },
    };

    for (const auto& group : groups)
    {
        juce::PopupMenu sub;
        for (const auto& item : group.items)
            sub.addItem (item.type, item.text, ! pluggedTypes[(size_t) item.type], false);
        menu.addSubMenu (group.name, sub, true);
    }
}

void AddComp::handleMenuResult (int result)
{
    if (result < 10)
        return;
    if (auto* content = findParentComponentOfClass<VxRackFX_RackContentPanel>())
        content->insertUnit (result, slotIndex);
}

void AddComp::showInsertMenu()
{
    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();

    readPluggedTypes();
    juce::PopupMenu menu;
    buildInsertMenu (menu);

    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withMinimumWidth ((int) (0.06 * editor.getWidth()))
                            .withStandardItemHeight ((int) (0.033 * editor.getHeight()))
                            .withMaximumNumColumns (16)
                            .withTargetComponent (this)
                            .withParentComponent (&editor),
                        [safeThis = juce::Component::SafePointer<AddComp> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleMenuResult (result);
                        });
}
