/*
 * Runs four toggles that switch a filter unit's input signals on and off independently. Each
 * button is tied to its own parameter, whose id is built from the unit number and a suffix, so the
 * label and suffix tables must stay in the same order. The constructor sets a first appearance,
 * attachParameters binds the buttons and applies the unit's colour, and applyColourTheme restyles
 * them later. The backdrop is redrawn whenever the size or theme changes.
 */
#include "gui/filter/FiltInputButton.h"

#include "gui/filter/FiltTypeButton.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/ColourSteps.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "params/ParameterIds.h"

namespace
{
const char* const labels[] = { "OSC1", "OSC2", "OSC3", "NOIZ" };
const char* const suffixes[] = { "_osc1in", "_osc2in", "_osc3in", "_noizin" };
} // namespace

FiltInputButton::FiltInputButton()
{
    addAndMakeVisible (background);
    background.toBack();

    for (int i = 0; i < 4; ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        b.setLookAndFeel (&look.get());
        // Each button flips its own state and no radio group is set here, so several inputs can be
        // on at once.
        b.setClickingTogglesState (true);
        VxStyleProperties::writeNumber (b, "fontsize", 0.63);
        b.getProperties().set ("istextdisp", 1);
        VxStyleProperties::writeColour (b, "bgcolor", ColourSteps::scaled (themeColour (9), 0.8333333f));
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (24));
        b.setColour (juce::TextButton::buttonColourId, ColourSteps::scaled (themeColour (9), 0.6666667f));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff636363));
        b.setColour (juce::TextButton::textColourOnId, ColourSteps::towardsWhite (themeColour (24), 0.8333333f));
        b.setButtonText (labels[i]);
        b.getProperties().set ("index", i);
        b.setTooltip ("Selects the input signals");
    }

    // Marks the sides that touch a neighbour; the outer ends of the row stay unconnected.
    buttons[0].setConnectedEdges (juce::Button::ConnectedOnRight);
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    buttons[2].setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    buttons[3].setConnectedEdges (juce::Button::ConnectedOnLeft);
}

FiltInputButton::~FiltInputButton()
{
    // The attachments refer to the buttons, so they go first, and then the buttons let go of the
    // look.
    attachments.clear();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void FiltInputButton::attachParameters (juce::AudioProcessorValueTreeState& state, int unit)
{
    unitIndex = unit;
    // Drops the old links before making new ones, so attaching again never leaves two on one
    // button.
    attachments.clear();

    for (int i = 0; i < 4; ++i)
    {
        // The index is zero-based and the ids count from one, so unit 0 asks for filter 1.
        const auto id = ParameterIds::filter (unitIndex + 1, suffixes[i]);
        // A parameter absent from the state gets no attachment, though its button still receives
        // the id.
        if (state.getParameter (id) != nullptr)
            attachments.push_back (std::make_unique<VxButtonAttachment> (state, id, buttons[i]));
        buttons[i].setParameterId (id);
    }

    for (auto& b : buttons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, unitColour());
        b.setColour (juce::TextButton::textColourOnId, ColourSteps::towardsWhite (unitColour(), 0.9090909f));
    }
}

void FiltInputButton::applyColourTheme()
{
    for (auto& b : buttons)
    {
        VxStyleProperties::writeColour (b, "bgcolor", themeColour (9));
        VxStyleProperties::writeNumber (b, "oncoloralpha", 0.2);
        b.setColour (juce::TextButton::buttonOnColourId, unitColour());
        b.setColour (juce::TextButton::buttonColourId, themeColour (9));
        // Borrows the filter type row's greys, so unlit text matches in both rows.
        b.setColour (juce::TextButton::textColourOffId, FiltTypeButton::offTextGrey (themeIndex));
        b.setColour (juce::TextButton::textColourOnId, ColourSteps::towardsWhite (unitColour(), 0.8333333f));
    }
    updateBackground();
    repaint();
}

void FiltInputButton::resized()
{
    const int W = juce::jmax (getWidth() - 6, 0);
    const int H = juce::jmax (getHeight() - 6, 0);
    // Cells are cut to whole pixels and the remainder is split to centre the row. A width of 209
    // gives W = 203, cells of 50 and 3 pixels over, so the row starts at x = 4.
    const int cell = (int) ((float) W * 0.25f);
    const int x0 = 3 + (int) ((float) (W - 4 * cell) * 0.5f);
    for (int i = 0; i < 4; ++i)
        buttons[i].setBounds (x0 + i * cell, 3, cell, H);
    updateBackground();
}

void FiltInputButton::updateBackground()
{
    juce::Path p;
    // Clamping keeps the size from going negative when the component is under two pixels wide or
    // high.
    p.addRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), (float) juce::jmax (getHeight() - 2, 0), 2.0f);
    background.setPath (p);
    background.setFill (themeColour (9));
}
