/*
 * Styles rack controls, restores them from a saved tree and formats their values as text for the
 * effect panels. The add and setup functions make a control a visible child of the panel and
 * colour it from the panel's theme. Restoring goes through the controls' own setters, and buttons
 * and combo boxes notify synchronously, so their listeners have run when the call returns.
 */
#include "gui/fxrack/VxRackFx_PanelHelpers.h"

#include <cmath>

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxModulatableNumbBox2.h"
#include "params/ParameterIds.h"

namespace
{
juce::Colour role (const VxGuiBase& panel, int r)
{
    return panel.themeColour (r);
}
} // namespace

// The shared text style comes last and gives the caption a fixed grey, which
// applyRackControlColours later replaces with the theme's role 53.
void VxRackFx_PanelHelpers::addStyledNumbBox (VxGuiBase& panel, VxModulatableNumbBox2& box,
                                              const juce::String& tooltip, bool bipolar, double fontSize)
{
    panel.addAndMakeVisible (box);
    VxStyleProperties::writeFlag (box.mainKnob, "barflag", true);
    if (fontSize > 0.0)
        VxStyleProperties::writeNumber (box.mainKnob, "fontsize", fontSize);
    if (bipolar)
    {
        VxStyleProperties::writeFlag (box.mainKnob, "bipolar", true);
        VxStyleProperties::writeFlag (box.mainKnob, "dispbi", true);
    }
    box.setBackgroundColour (role (panel, 44));
    for (auto& slot : box.slots)
        slot.amountKnob.setColour (juce::Slider::rotarySliderOutlineColourId, role (panel, 54));
    box.setOutlineColour (role (panel, 54));
    box.mainKnob.setTooltip (tooltip);
    applyNumbBoxTextStyle (box, 0.95f, "Medium", juce::Justification::centredLeft, role (panel, 44),
                           juce::Colour (0xffaaaaaa));
}

void VxRackFx_PanelHelpers::applyNumbBoxTextStyle (VxModulatableNumbBox2& box, float size, const juce::String& face,
                                                   juce::Justification justification, juce::Colour background,
                                                   juce::Colour text)
{
    VxStyleProperties::writeNumber (box.caption, "fontsize", (double) size);
    VxStyleProperties::writeText (box.caption, "fontface", face);
    // Repainting is tied to a real change of justification, so reapplying the same style does not
    // ask for it here.
    if (box.caption.getJustificationType() != justification)
    {
        box.caption.setJustificationType (justification);
        box.caption.repaint();
    }
    box.caption.setColour (juce::Label::backgroundColourId, background);
    box.caption.setColour (juce::Label::textColourId, text);
}

// The index is stored before the box recolours itself and before its themeColour calls. Background
// and text style follow applyColourTheme so that they replace whatever it set for them.
void VxRackFx_PanelHelpers::applyRackControlColours (VxModulatableNumbBox2& box, int themeIndex)
{
    box.themeIndex = themeIndex;
    box.applyColourTheme();
    box.setBackgroundColour (box.themeColour (44));
    applyNumbBoxTextStyle (box, 0.95f, "SemiBold", juce::Justification::centredLeft, box.themeColour (44),
                           box.themeColour (53));
}

void VxRackFx_PanelHelpers::addRackToggleButton (VxGuiBase& panel, juce::Button& button, const juce::String& text,
                                                 const juce::String& tooltip, juce::LookAndFeel& look)
{
    panel.addAndMakeVisible (button);
    button.setButtonText (text);
    // The button does not own the look, so the look must outlive its use here.
    button.setLookAndFeel (&look);
    button.setClickingTogglesState (true);
    button.setTooltip (tooltip);
    VxStyleProperties::writeColour (button, "bgcolor", role (panel, 44));
    VxStyleProperties::writeNumber (button, "fontsize", 0.8);
    button.setColour (juce::TextButton::buttonOnColourId, role (panel, 31).darker (0.3f));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
    button.setColour (juce::TextButton::buttonColourId, role (panel, 43).darker (1.5f));
    button.setColour (juce::TextButton::textColourOffId, role (panel, 44).brighter (0.2f));
}

void VxRackFx_PanelHelpers::setupSyncComboBox (VxGuiBase& panel, juce::ComboBox& combo, juce::LookAndFeel& look)
{
    panel.addAndMakeVisible (combo);
    combo.setName ("Sync type");
    combo.setLookAndFeel (&look);
    combo.setEditableText (false);
    if (combo.getJustificationType() != juce::Justification::centredLeft)
        combo.setJustificationType (juce::Justification::centredLeft);
    combo.setScrollWheelEnabled (true);
    combo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff202020));
    combo.setColour (juce::ComboBox::textColourId, role (panel, 43).brighter (1.3f));
    combo.setColour (juce::ComboBox::outlineColourId, role (panel, 43).brighter (0.1f));
}

// A missing main key leaves the whole box as it was; once that key exists, a missing modulation
// key sets its control to 0.
void VxRackFx_PanelHelpers::restoreModControlFromTree (const juce::ValueTree& tree, const juce::String& key,
                                                       VxModulatableNumbBox2& box)
{
    if (! tree.isValid() || ! tree.hasProperty (key))
        return;

    auto number = [&tree] (const juce::String& k) -> float
    {
        if (! tree.hasProperty (k))
            return 0.0f;
        const auto v = (float) tree.getProperty (k).toString().getDoubleValue();
        // Text such as "nan" or "inf" parses to a non-finite number, which must not reach a
        // control.
        return std::isfinite (v) ? v : 0.0f;
    };

    box.setControlValue (0, number (key));
    for (int i = 1; i <= 2; ++i)
    {
        // Control 0 is the main value, 1 and 2 are the depths, 3 and 4 the sources; i = 2 thus
        // fills controls 2 and 4.
        box.setControlValue (i, number (ParameterIds::modDepth (key, i)));
        box.setControlValue (i + 2, number (ParameterIds::modSource (key, i)));
    }
}

void VxRackFx_PanelHelpers::restoreComboBoxFromTree (const juce::ValueTree& tree, const juce::String& key,
                                                     juce::ComboBox& combo)
{
    if (! tree.isValid() || ! tree.hasProperty (key))
        return;
    // The stored value is a zero-based item index. With 5 items, 4 selects the last one, while 5
    // or -1 clears the selection through id 0. Items must be added before restoring, or no index
    // is in range.
    const int n = tree.getProperty (key).toString().getIntValue();
    if (juce::isPositiveAndBelow (n, combo.getNumItems()))
        combo.setSelectedItemIndex (n, juce::sendNotificationSync);
    else
        combo.setSelectedId (0, juce::sendNotificationSync);
}

void VxRackFx_PanelHelpers::restoreToggleFromTree (const juce::ValueTree& tree, const juce::String& key,
                                                   juce::Button& button)
{
    if (! tree.isValid() || ! tree.hasProperty (key))
        return;
    // The leading whole number decides: "1.0" reads as 1 and switches on, text without digits
    // reads as 0 and switches off.
    button.setToggleState (tree.getProperty (key).toString().getIntValue() != 0, juce::sendNotificationSync);
}

// Non-finite input gives 0, and the limits keep the cast within int. In the default rounding mode
// 12.5 becomes 12 and 13.5 becomes 14.
int VxRackFx_PanelHelpers::roundHalfEven (double value)
{
    if (! std::isfinite (value))
        return 0;
    return (int) std::nearbyint (juce::jlimit (-1.0e9, 1.0e9, value));
}

juce::String VxRackFx_PanelHelpers::percentToText (double value)
{
    return juce::String (roundHalfEven (100.0 * value)) + " %";
}

juce::String VxRackFx_PanelHelpers::dryWetToText (double value)
{
    // Dry is derived from the rounded wet part, so the two add up to 100: 0.25 gives "75 / 25".
    const int w = roundHalfEven (100.0 * value);
    return juce::String (100 - w) + " / " + juce::String (w);
}

juce::String VxRackFx_PanelHelpers::signedAmountToText (double value)
{
    const int n = roundHalfEven (100.0 * value);
    // The sign is chosen before rounding, so 0.003 gives "+0"; a negative number brings its own
    // minus.
    return (value > 0.0 ? "+" : "") + juce::String (n);
}
