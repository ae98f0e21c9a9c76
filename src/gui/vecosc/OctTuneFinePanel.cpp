/*
 * Places the octave selector between two labels whose sides depend on the unit. attachParameters
 * stores the unit and then lays out again, because isMirrored may have changed with it.
 */
#include "gui/vecosc/OctTuneFinePanel.h"

OctTuneFinePanel::OctTuneFinePanel()
{
    addAndMakeVisible (octave);
    for (auto* l : { &tuneLabel, &fineLabel })
    {
        addAndMakeVisible (*l);
        l->setText ("0", juce::dontSendNotification);
        l->setLookAndFeel (&labelLook.get());
        l->setJustificationType (juce::Justification::centred);
        l->setEditable (false);
        l->getProperties().set ("fontsize", 0.75);
        l->getProperties().set ("fontface", "Medium");
    }
}

OctTuneFinePanel::~OctTuneFinePanel()
{
    tuneLabel.setLookAndFeel (nullptr);
    fineLabel.setLookAndFeel (nullptr);
}

void OctTuneFinePanel::attachParameters (juce::AudioProcessorValueTreeState& state, int unit)
{
    unitIndex = unit;
    // unit counts from 0 and the id from 1: unit 0 attaches to vec_osc1_oct.
    octave.attachToParameter (state, "vec_osc" + juce::String (unit + 1) + "_oct");
    resized();
}

void OctTuneFinePanel::resized()
{
    // A width of 102 gives W = 100 and d = 16: labels at x 1 and 85, the selector from 18 to 84,
    // one pixel clear of each. The limits keep widths from going negative in a tiny panel.
    const int W = getWidth() - 2;
    const int d = (int) (0.16f * (float) W);
    const int h = juce::jmax (getHeight() - 2, 0);
    const int rightWidth = juce::jmax (juce::jmin (d, W - d), 0);

    auto& leftLabel = isMirrored() ? fineLabel : tuneLabel;
    auto& rightLabel = isMirrored() ? tuneLabel : fineLabel;
    leftLabel.setBounds (1, 1, juce::jmax (d, 0), h);
    rightLabel.setBounds (1 + W - rightWidth, 1, rightWidth, h);
    const int x = d + 2;
    octave.setBounds (x, 1, juce::jmax (rightLabel.getX() - 1 - x, 0), h);
}

void OctTuneFinePanel::applyColourTheme()
{
    accentColour = themeColour (2).getARGB();
    for (auto* l : { &tuneLabel, &fineLabel })
    {
        l->setColour (juce::Label::backgroundColourId, themeColour (3));
        l->setColour (juce::Label::textColourId, themeColour (24).brighter (0.1f).withAlpha ((juce::uint8) 0xe6));
    }
    // The index is handed down first so that the selector colours itself with this panel's theme.
    octave.themeIndex = themeIndex;
    octave.applyColourTheme();
    repaint();
}
