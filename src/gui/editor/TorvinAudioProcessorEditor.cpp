#include "gui/editor/TorvinAudioProcessorEditor.h"

#include "core/TorvinAudioProcessor.h"

TorvinAudioProcessorEditor::TorvinAudioProcessorEditor (TorvinAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor), torvin (processor)
{
    presetName.referTo (torvin.presetName);
    presetName.addListener (this);

    const float scale = juce::jlimit (0.5f, 2.0f, torvin.windowScale);
    setSize (juce::roundToInt (designWidth * scale), juce::roundToInt (designHeight * scale));

    torvin.startTimer (TorvinAudioProcessor::timerRefreshCounter, 100);
}

TorvinAudioProcessorEditor::~TorvinAudioProcessorEditor()
{
    presetName.removeListener (this);
}

void TorvinAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1d2026));

    const auto bounds = getLocalBounds();
    const float scale = (float) getWidth() / (float) designWidth;
    auto header = bounds.withHeight (juce::roundToInt (48.0f * scale));

    g.setColour (juce::Colour (0xff2b3038));
    g.fillRect (header);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (26.0f * scale, juce::Font::bold));
    g.drawText ("TORVIN", header.reduced (juce::roundToInt (16.0f * scale), 0), juce::Justification::centredLeft);

    g.setFont (juce::Font (18.0f * scale));
    g.drawText (presetName.toString(), header, juce::Justification::centred);
}

void TorvinAudioProcessorEditor::resized()
{
    const float scale = (float) juce::jmax (getWidth(), 50) / (float) designWidth;
    if (! juce::approximatelyEqual (scale, torvin.windowScale))
    {
        torvin.windowScale = scale;
        torvin.saveSettings();
    }
}

void TorvinAudioProcessorEditor::handleCommandMessage (int commandId)
{
    if (commandId == 0)
    {
        torvin.modWheelDisplayPending.store (false);
        torvin.pitchWheelDisplayPending.store (false);
    }
    repaint();
}

void TorvinAudioProcessorEditor::valueChanged (juce::Value&)
{
    repaint();
}
