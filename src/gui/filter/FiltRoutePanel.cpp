/*
 * Lets the user switch the two filter units between serial and parallel and set the balance
 * between them. The route button's toggle state drives everything: updateRouteVisibility reads it
 * and shows or hides the balance slider, its labels and modulation knobs, and the second unit's
 * input selector in the enclosing Torvin_FilterPanel. attachParameters binds the controls and then
 * applies that state once. Layout and theming cover the hidden controls too, so they are ready
 * when they appear.
 */
#include "gui/filter/FiltRoutePanel.h"

#include "gui/filter/Torvin_FilterPanel.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/ColourSteps.h"

#include <cmath>
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// Scales a pixel count and drops the fraction, so a share never exceeds its exact size.
int trunc (int v, float f) { return (int) ((float) v * f); }
} // namespace

FiltRoutePanel::FiltRoutePanel()
{
    addAndMakeVisible (routeButton);
    routeButton.setButtonText ("FiltRoute");
    routeButton.setLookAndFeel (&routeLook.get());
    routeButton.setClickingTogglesState (true);
    routeButton.setTooltip ("Sets the routing of the filter units");
    VxStyleProperties::writeColour (routeButton, "bgcolor", themeColour (9));
    routeButton.setColour (juce::TextButton::buttonColourId, themeColour (9));
    routeButton.setColour (juce::TextButton::buttonOnColourId, themeColour (9));
    routeButton.setColour (juce::TextButton::textColourOffId, themeColour (14));
    routeButton.setColour (juce::TextButton::textColourOnId, ColourSteps::towardsWhite (themeColour (24), 0.9090909f));

    addAndMakeVisible (balance);
    balance.setLookAndFeel (&sliderLook.get());
    balance.setSliderStyle (juce::Slider::LinearHorizontal);
    balance.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    balance.setColour (juce::Slider::backgroundColourId, themeColour (9));
    balance.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (24).withAlpha ((juce::uint8) 64));
    balance.setColour (juce::Slider::thumbColourId, themeColour (24));
    // The false argument stops modifier keys from swapping the drag mode, so the flags after it
    // cause no swap.
    balance.setVelocityModeParameters (1.0, 1, knobVelocityOffset, false,
                                       (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    balance.setName ({});
    balance.setTooltip ("Controls the balance of the filter1/2");

    // Both labels share one setup, and only the text differs.
    for (auto [label, text] : { std::pair<juce::Label*, const char*> { &leftLabel, "F1" }, { &rightLabel, "F2" } })
    {
        addAndMakeVisible (*label);
        label->setLookAndFeel (&labelLook.get());
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::backgroundColourId, themeColour (9));
        label->setColour (juce::Label::textColourId, ColourSteps::towardsWhite (themeColour (24), 0.9090909f).withAlpha ((juce::uint8) 166));
        VxStyleProperties::writeNumber (*label, "fontsize", 0.75);
        VxStyleProperties::writeText (*label, "fontface", "Medium");
    }

    addAndMakeVisible (modPair);
    modPair.setBackgroundColour (themeColour (9));
    modPair.setOutlineColour (themeColour (24).withAlpha ((juce::uint8) 128));
}

FiltRoutePanel::~FiltRoutePanel()
{
    // Attachments and the click handler are removed before the controls are taken apart, so no
    // late change can reach them. The looks are then released by each control that was given one.
    routeAttachment.reset();
    balanceAttachment.reset();
    routeButton.onClick = nullptr;
    routeButton.setLookAndFeel (nullptr);
    balance.setLookAndFeel (nullptr);
    leftLabel.setLookAndFeel (nullptr);
    rightLabel.setLookAndFeel (nullptr);
}

juce::String FiltRoutePanel::balanceText (double v)
{
    const auto n = juce::String ((int) std::floor (200.0 * v));
    return "Filter1: " + n + " / Filter2: " + n;
}

void FiltRoutePanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Cleared even if the parameter turns out to be missing, so no link to an earlier state
    // remains.
    routeAttachment.reset();
    if (state.getParameter ("synth_filter_route") != nullptr)
        routeAttachment = std::make_unique<VxButtonAttachment> (state, "synth_filter_route", routeButton);
    routeButton.setParameterId ("synth_filter_route");
    // Later clicks go through this handler, while the call further down covers the state the
    // button already has.
    routeButton.onClick = [this] { updateRouteVisibility(); };

    balanceAttachment.reset();
    if (state.getParameter ("synth_filter_parabal") != nullptr)
        balanceAttachment = std::make_unique<VxSliderAttachment> (state, "synth_filter_parabal", balance);
    balance.setParameterId ("synth_filter_parabal");
    balance.textFromValueFunction = [] (double v) { return balanceText (v); };

    // Must follow the creation of the route attachment, because it reads the button's toggle
    // state.
    updateRouteVisibility();
    modPair.attachToParameters (state, "synth_filter_parabal");
}

void FiltRoutePanel::updateRouteVisibility()
{
    // On means parallel, off means serial.
    const bool parallel = routeButton.getToggleState();
    // The panel is looked up at each call. With no such parent above this component, only the
    // local controls change.
    if (auto* panel = findParentComponentOfClass<Torvin_FilterPanel>())
        panel->inputSelectors[1].setVisible (parallel);

    balance.setVisible (parallel);
    modPair.setVisible (parallel);
    leftLabel.setVisible (parallel);
    rightLabel.setVisible (parallel);
}

void FiltRoutePanel::resized()
{
    // Splits the width from the outside in, taking one share at a time and giving the remainder to
    // the next step. At a width of 302, W is 300: the route button takes 111, leaving 189, of
    // which 174 are used from x1 = 127. The modulation block takes 43 of those and leaves 131 for
    // the balance row.
    const int W = juce::jmax (getWidth() - 2, 0);
    const int H = juce::jmax (getHeight() - 2, 0);
    const int r = juce::jmin (W, trunc (W, 0.37f));
    routeButton.setBounds (1, 1, r, H);

    const int R = W - r;
    const int s = juce::jmin (R, trunc (R, 0.925f));
    // The unused part of R becomes a gap between the route button and the balance row.
    const int x1 = 1 + r + (R - s);

    const int t = juce::jmin (s, trunc (s, 0.25f));
    const int s2 = s - t;
    // A fifth of the modulation block is left empty on its left side. In the same example u is 8,
    // so the knobs start at 266, are 35 wide and end at 301.
    const int u = juce::jmin (t, trunc (t, 0.2f));
    modPair.setBounds (x1 + s2 + u, 1, t - u, H);

    const int l = juce::jmin (s2, trunc (s2, 0.12f));
    const int s3 = s2 - l;
    // Both labels get the same width, limited to what is left. With 131 to share they are 15 each
    // and the slider gets the 101 between them, from 142 to 243.
    const int l2 = juce::jmin (s3, l);
    leftLabel.setBounds (x1, 1, l, H);
    balance.setBounds (x1 + l, 1, s3 - l2, H);
    rightLabel.setBounds (x1 + s2 - l2, 1, l2, H);
}

// Themes without their own case, including 0, share the default grey.
juce::Colour FiltRoutePanel::offTextGrey (int theme) noexcept
{
    switch (theme)
    {
        case 1: case 2: case 3: return juce::Colour (0xff656565);
        case 4: case 5: return juce::Colour (0xff686868);
        case 6: return juce::Colour (0xff707070);
        default: return juce::Colour (0xff6b6b6b);
    }
}

void FiltRoutePanel::applyColourTheme()
{
    VxStyleProperties::writeColour (routeButton, "bgcolor", themeColour (9));
    routeButton.setColour (juce::TextButton::buttonColourId, themeColour (9));
    routeButton.setColour (juce::TextButton::buttonOnColourId, themeColour (9));
    routeButton.setColour (juce::TextButton::textColourOffId, offTextGrey (themeIndex));
    routeButton.setColour (juce::TextButton::textColourOnId, ColourSteps::towardsWhite (themeColour (24), 0.8928571f));

    balance.setColour (juce::Slider::backgroundColourId, themeColour (9));
    balance.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (24).withAlpha ((juce::uint8) 64));
    balance.setColour (juce::Slider::thumbColourId, themeColour (24));

    for (auto* label : { &leftLabel, &rightLabel })
    {
        label->setColour (juce::Label::backgroundColourId, themeColour (9));
        label->setColour (juce::Label::textColourId, ColourSteps::towardsWhite (themeColour (24), 0.9090909f).withAlpha ((juce::uint8) 166));
    }

    // The knob pair keeps its own theme index, so it must be set before its applyColourTheme runs.
    modPair.themeIndex = themeIndex;
    modPair.applyColourTheme();
    // Set after the pair's own theming, so these two colours are the ones that stay.
    modPair.setBackgroundColour (themeColour (9));
    modPair.setOutlineColour (themeColour (24).withAlpha ((juce::uint8) 128));
    repaint();
}
