#include "core/TorvinAudioProcessor.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"

// The processor lives in a lower layer than its editor, so the one member that
// builds the editor is defined here.
juce::AudioProcessorEditor* TorvinAudioProcessor::createEditor()
{
    return new TorvinAudioProcessorEditor (*this);
}
