/*
 * Builds the clipper's panel: three number boxes, a labelled mode menu and a display that reads
 * the same model. The constructor styles the controls and registers each with its parameter id and
 * text function, and attaching later binds them to the parameter state. Layout splits the body
 * into a display above and a two-by-two grid of controls below. Theme and enabled changes are
 * passed on to the display as well as to the base class.
 */
#include "gui/fxrack/VxRackFx_ClipPanel.h"

#include <cmath>

#include "engine/fx/models/FxClipData.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"

using Helpers = VxRackFx_PanelHelpers;

namespace
{
double finiteOr0 (double x)
{
    // Keeps NaN and infinity out of the text functions, which would otherwise print them.
    return std::isfinite (x) ? x : 0.0;
}
} // namespace

VxRackFx_ClipPanel::VxRackFx_ClipPanel (FxClipData* modelIn)
    : VxRackFx_UnitPanel (modelIn, "Clipper", "fx_clip_", (double) 0.742222f),
      display (modelIn, palette->getColour (44, 0), palette->getColour (31, 0))
{
    Helpers::addStyledNumbBox (*this, thresholdBox,
                               "Sets the thredshod level of the clipper, the incoming signal above this level will be clipped",
                               false);
    Helpers::addStyledNumbBox (*this, outGainBox, "Sets the output gain", false);
    Helpers::addStyledNumbBox (*this, dryWetBox, "Sets the dry/wet balance", true);
    VxStyleProperties::writeFlag (outGainBox.mainKnob, "bipolar", true);

    addAndMakeVisible (modeBox);
    modeBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff202020));
    modeBox.setLookAndFeel (&menuLook.get());
    // The four modes get the item ids 1 to 4, since 0 means no selection in a JUCE combo box.
    modeBox.addItemList ({ "Hard", "Soft", "Cubic", "Sine" }, 1);
    modeBox.setTooltip ("Selects the clip mode");

    addAndMakeVisible (typeLabel);
    typeLabel.setText ("Type", juce::dontSendNotification);
    typeLabel.setJustificationType (juce::Justification::centredLeft);
    typeLabel.getProperties().set ("fontsize", 0.98);
    typeLabel.setEditable (false);
    typeLabel.setLookAndFeel (&labelLook.get());
    typeLabel.setColour (juce::Label::backgroundColourId, themeColour (44));
    typeLabel.setColour (juce::Label::textColourId, juce::Colour (0xffaaaaaa));
    addAndMakeVisible (display);

    registerNumbBox (thresholdBox, "fx_clip_thresh", thresholdToText, false, 1.0f);
    registerNumbBox (outGainBox, "fx_clip_out", outGainToText, false, 0.0f);
    registerNumbBox (dryWetBox, "fx_clip_dw", Helpers::dryWetToText, false, 1.0f);
    registerCombo (modeBox, "fx_clip_mode", 0);
}

VxRackFx_ClipPanel::~VxRackFx_ClipPanel()
{
    // Both steps need this class's members alive, so they cannot be left to the base destructor.
    // The label must drop its look-and-feel because labelLook is declared after it and is
    // therefore destroyed first.
    releaseControls();
    typeLabel.setLookAndFeel (nullptr);
}

void VxRackFx_ClipPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    VxRackFx_UnitPanel::attachParameters (state);
    modeBox.setParameterId ("fx_clip_mode");
}

juce::String VxRackFx_ClipPanel::thresholdToText (double x)
{
    return juce::String (Helpers::roundHalfEven (100.0 * finiteOr0 (x)));
}

juce::String VxRackFx_ClipPanel::outGainToText (double x)
{
    // Hundredths of a dB are cut with floor, not rounded: 0.3333 gives 399.96, then 399, shown as
    // 3.99 dB. For negative values floor moves away from zero, so -0.3333 shows as -4 dB. An input
    // of 1 gives 12 dB.
    return juce::String (std::floor (1200.0 * finiteOr0 (x)) / 100.0) + " dB";
}

void VxRackFx_ClipPanel::layoutBody()
{
    // Cleared before the minimised check, so a folded unit keeps no outline from its last open
    // layout.
    bodyShape.clear();
    if (minimiseButton.getToggleState())
        return;
    const auto split = splitTwoRowBody (0.029);
    const auto& upper = split.upper;
    const auto& grid = split.grid;
    const int W = split.width, b = split.boxHeight;
    display.setBounds (upper.getX() + 1, upper.getY(), juce::jmax (0, W - 1), upper.getHeight());

    // Two equal columns, with a quarter of the spare width between them and the rest split between
    // the sides. For W = 300: cw = 130, spare 40, cg = 10, so the columns start at 15 and 155 and
    // leave 15 on the right.
    const int cw = juce::jmax ((int) (0.435 * W), 0);
    const int cg = (int) (0.25 * (W - 2 * cw));
    const int x1 = grid.getX() + (int) (0.5 * (W - 2 * cw - cg)), x2 = x1 + cw + cg;
    const int y1 = grid.getY();

    // The label and menu share one grid cell. For b = 50: lh = 11 and the label is 10 high, rest =
    // 39, R = 22, q = 3, so the menu starts 14 below the cell's top and is 19 high. The jmin and
    // jmax calls keep heights from going negative in a tiny cell.
    const int lh = juce::jmin ((int) (0.238 * b), b);
    typeLabel.setBounds (x1, y1, cw, lh - juce::jmin (lh, 1));
    const int rest = b - lh;
    const int R = rest - (int) (0.45 * rest);
    const int q = juce::jmin (juce::jmax (1, (int) (0.15 * R)), R);
    modeBox.setBounds (x1, y1 + lh + q, cw, R - q);
    thresholdBox.setBounds (x2, y1, cw, b);

    const int y2 = split.secondRowY;
    outGainBox.setBounds (x1, y2, cw, b);
    dryWetBox.setBounds (x2, y2, cw, b);
}

void VxRackFx_ClipPanel::applyColourTheme()
{
    display.setColourTheme (themeIndex);
    // From here on the theme's colours replace the fixed grey text set in the constructor.
    typeLabel.setColour (juce::Label::backgroundColourId, themeColour (44));
    typeLabel.setColour (juce::Label::textColourId, themeColour (53));
    VxRackFx_UnitPanel::applyColourTheme();
}

void VxRackFx_ClipPanel::setUnitEnabled (bool on)
{
    VxRackFx_UnitPanel::setUnitEnabled (on);
    display.setEnabled (on);
}
