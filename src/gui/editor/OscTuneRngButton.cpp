/*
 * Presents four tuning ranges as one vertical strip of segments bound to a single parameter. The
 * constructor prepares labels, joined edges and colours; attachToParameter then connects the
 * buttons and the inherited hidden slider to the parameter. Colours are applied through one
 * routine, both at the start and on a theme change.
 */
#include "gui/editor/OscTuneRngButton.h"

#include "gui/laf/VxStyleProperties.h"

OscTuneRngButton::OscTuneRngButton()
    : SegmentChoiceButton ("OscTuneRange")
{
    for (int i = 0; i < numButtons; ++i)
        setupSegmentButton (i);

    // Neighbours are marked as joined, leaving just the top of the first and the bottom of the
    // last segment free, so a look can draw the strip as one block.
    buttons[0].setConnectedEdges (juce::Button::ConnectedOnBottom);
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[2].setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[3].setConnectedEdges (juce::Button::ConnectedOnTop);

    applyColours();
}

void OscTuneRngButton::setupSegmentButton (int i)
{
    static const char* const labels[numButtons] = { "+/- 12", "+/- 24", "+/- 36", "+/- 48" };
    auto& b = buttons[i];
    setupSegment (b, i, labels[i], buttonLook.get());
    b.setTooltip ("Sets the modulation range of oscillator tune value");
    VxStyleProperties::writeNumber (b, "fontsize", 0.63);
}

OscTuneRngButton::~OscTuneRngButton()
{
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void OscTuneRngButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The segments all carry the same id because together they stand for one parameter, whose
    // value the slider holds.
    for (auto& b : buttons)
        b.setParameterId (parameterId);

    bindHiddenSlider (state, parameterId);
}

void OscTuneRngButton::resized()
{
    const int inner = juce::jmax (getHeight() - 4, 0);
    const int cell = (int) ((float) inner * 0.23f);
    // Truncated cells leave spare pixels, and half of them go above the strip. For height 114,
    // inner is 110 and cell 25, so the segments start at 7, 32, 57 and 82 and end at 107.
    const int y0 = 2 + (inner - numButtons * cell) / 2;
    const int w = juce::jmax (getWidth() - 4, 0);
    for (int i = 0; i < numButtons; ++i)
        buttons[i].setBounds (2, y0 + i * cell, w, cell);
}

void OscTuneRngButton::applyColours()
{
    const auto role3 = themeColour (3), role24 = themeColour (24);
    for (auto& b : buttons)
    {
        VxStyleProperties::writeColour (b, "bgcolor", role3);
        VxStyleProperties::writeColour (b, "outlinecolor", role3);
        VxStyleProperties::writeColour (b, "focuscolor", role24);
        b.setColour (juce::TextButton::buttonColourId, role3);
        b.setColour (juce::TextButton::buttonOnColourId, role24.brighter (0.1f));
        // The button itself has role 3 when off, so text in the plain role would vanish against
        // it; it is lightened, or taken from role 24 in theme 4.
        b.setColour (juce::TextButton::textColourOffId, themeIndex == 4 ? role24.darker (0.5f) : role3.brighter (0.4f));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    }
}

void OscTuneRngButton::applyColourTheme()
{
    applyColours();
    for (auto& b : buttons)
        b.repaint();
    repaint();
}
