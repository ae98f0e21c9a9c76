/*
 * Fixes the editor's window at 1204 by 750 and paints it one opaque grey.
 */
#include "NullPluginEditor.h"

NullPluginEditor::NullPluginEditor (juce::AudioProcessor& processor) : juce::AudioProcessorEditor (processor)
{
    setSize (1204, 750);
}

void NullPluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff3c3c3c));
}
