/*
 * Lets the user pick one of two arpeggiator units and switch each on or off. The choice lives in
 * the base class's hidden slider, while the two toggles are separate buttons with their own
 * parameter attachments. Changes go out through onLayerChanged and onUnitToggled, whether they
 * come from a click or from a restored tree. The constructor builds the controls,
 * attachParameters() binds them, and the restore calls then set the toggles with synchronous
 * notification.
 */
#include "gui/arp/ArpLayerButton.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "params/ParameterIds.h"

ArpLayerButton::ArpLayerButton (int unit) : ChoiceButtonBase (2, true), unitIndex (unit)
{
    hiddenSlider.setName ("Arp Layer");
    setUpButtons ({ "Unit1", "Unit2" }, look.get());
    buttons[0]->setTooltip ("Shows the control panel of the Arpeggiator unit1");
    buttons[1]->setTooltip ("Shows the control panel of the Arpeggiator unit2");
    for (int i = 0; i < 2; ++i)
    {
        auto& b = onOff[i];
        addAndMakeVisible (b);
        b.setButtonText ("On");
        b.setLookAndFeel (&look.get());
        b.setClickingTogglesState (true);
        b.setTooltip ("Toggles the on/off states of the Arpeggiator unit" + juce::String (i + 1));
        VxStyleProperties::writeText (b, "svgtype", "onoff");
        b.onClick = [this, i]
        {
            // The index passed on is 0 or 1, although texts and parameter ids count from 1. The
            // callback is tested on each click, so the owner may set it later or not at all.
            if (onUnitToggled)
                onUnitToggled (i);
        };
    }
    for (auto* b : buttons)
        VxStyleProperties::writeNumber (*b, "istextdisp", 1);
    hiddenSlider.onValueChange = [this]
    {
        if (onLayerChanged)
            onLayerChanged();
    };
    applyColourTheme();
}

ArpLayerButton::~ArpLayerButton()
{
    hiddenSlider.onValueChange = nullptr;
    // The attachments refer to the toggles, so they go while those still exist; the toggles then
    // let go of the shared look before it can be released.
    toggleAttachments.clear();
    for (auto& b : onOff)
        b.setLookAndFeel (nullptr);
}

void ArpLayerButton::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    bindTo (state, "fx_arp_layer");
    // Drops earlier bindings first, so that a second call does not leave a toggle attached twice.
    toggleAttachments.clear();
    for (int i = 0; i < 2; ++i)
    {
        const auto id = ParameterIds::arpUnit (i + 1, "_onoff");
        // An id the state does not know gets no attachment; the toggle still works as a plain
        // button and carries the id.
        if (state.getParameter (id) != nullptr)
            toggleAttachments.add (new VxButtonAttachment (state, id, onOff[i]));
        onOff[i].setParameterId (id);
    }
}

void ArpLayerButton::restoreFromTree (const juce::ValueTree& tree)
{
    for (int i = 0; i < 2; ++i)
    {
        const juce::Identifier id (ParameterIds::arpUnit (i + 1, "_onoff"));
        if (tree.hasProperty (id))
            onOff[i].setToggleState (tree.getProperty (id).toString().getDoubleValue() > 0.5, juce::sendNotificationSync);
    }
}

void ArpLayerButton::restoreOnOffForCopy (const juce::ValueTree& tree, bool fromUnit1)
{
    // Copying from unit 1 reads unit 1's key but sets onOff[1], the toggle of unit 2, and the
    // other way round.
    const juce::Identifier id (fromUnit1 ? "fx_arpunit1_onoff" : "fx_arpunit2_onoff");
    if (tree.hasProperty (id))
        onOff[fromUnit1 ? 1 : 0].setToggleState (tree.getProperty (id).toString().getDoubleValue() > 0.5,
                                                 juce::sendNotificationSync);
}

void ArpLayerButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (32));
}

void ArpLayerButton::resized()
{
    // A width of 214 gives W = 210, L = 105, a gap g of 6, A = 99 and a toggle width o of 34. The
    // first toggle starts at 2 and its button at 37, 64 wide; the second pair starts at 113 and
    // 148 and ends at 212. The jmin and jmax calls keep widths from going negative when the
    // component is very narrow.
    const int W = juce::jmax (getWidth() - 4, 0), H = juce::jmax (getHeight() - 4, 0);
    const int L = (int) ((float) W * 0.5f);
    const int g = juce::jmax ((int) ((float) W * 0.03f), 2);
    const int A = L - juce::jmin (g, L);
    const int o = juce::jmin ((int) ((float) A * 0.35f), A);
    onOff[0].setBounds (2, 2, o, H);
    const int s1 = juce::jmin (1, A - o);
    buttons[0]->setBounds (2 + o + s1, 2, juce::jmax (0, A - o - s1), H);
    const int rx = 2 + L + juce::jmin (g, W - L);
    const int R = W - L - juce::jmin (g, W - L);
    const int o2 = juce::jmin (o, R);
    onOff[1].setBounds (rx, 2, o2, H);
    const int s2 = juce::jmin (1, R - o2);
    buttons[1]->setBounds (rx + o2 + s2, 2, juce::jmax (0, R - o2 - s2), H);
}

void ArpLayerButton::applyColourTheme()
{
    // Both layer buttons light up in the colour of the unit this panel belongs to, whereas each
    // toggle below uses its own unit's colour.
    const auto own = palette->getColour (unitIndex == 0 ? 24 : 25, themeIndex);
    for (auto* b : buttons)
    {
        VxStyleProperties::writeColour (*b, "bgcolor", themeColour (33));
        b->setColour (juce::TextButton::buttonOnColourId, own);
        b->setColour (juce::TextButton::buttonColourId, themeColour (42));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
        b->setColour (juce::TextButton::textColourOnId, themeColour (42));
    }
    for (int i = 0; i < 2; ++i)
    {
        auto& b = onOff[i];
        VxStyleProperties::writeColour (b, "bgcolor", themeColour (32));
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (i == 0 ? 24 : 25));
        b.setColour (juce::TextButton::buttonColourId, themeColour (42));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
        b.setColour (juce::TextButton::textColourOnId, themeColour (42));
    }
    repaint();
}

void ArpLayerButton::enablementChanged()
{
    // isEnabled() also counts the parents, so the children take the effective state; this
    // overwrites what was set on them individually.
    const bool e = isEnabled();
    for (auto& b : onOff)
        b.setEnabled (e);
    for (auto* b : buttons)
        b->setEnabled (e);
}
