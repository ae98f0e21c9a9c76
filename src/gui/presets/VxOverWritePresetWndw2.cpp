/*
 * Specialises the overwrite question for the editor's save-as: actOn builds the handler passed to
 * the base class, and the constructor keeps the plain message and name next to the quoted text
 * handed to the base.
 */
#include "gui/presets/VxOverWritePresetWndw2.h"

#include "gui/editor/TorvinAudioProcessorEditor.h"

namespace
{
std::function<void (int)> actOn (TorvinAudioProcessorEditor* ownerEditor)
{
    // The SafePointer is captured by value, so a choice made after the editor is gone does
    // nothing; numbers other than 0 and 1 are ignored as well.
    return [owner = juce::Component::SafePointer<TorvinAudioProcessorEditor> (ownerEditor)] (int choice) {
        if (owner == nullptr)
            return;
        if (choice == 0)
            owner->overwritePendingSavePath();
        else if (choice == 1)
            owner->savePreset (1);
    };
}
} // namespace

// The name in double quotes, then "  already exists." (two blanks).
VxOverWritePresetWndw2::VxOverWritePresetWndw2 (TorvinAudioProcessorEditor* ownerEditor, const juce::String& name,
                                                juce::Colour bg, juce::Colour textColour, juce::Colour button,
                                                juce::Colour buttonOn, juce::Colour buttonTextOff,
                                                juce::Colour buttonTextOn)
    : VxOverWritePresetWndw (actOn (ownerEditor), "\"" + name + "\" " + " already exists.", bg, textColour, button,
                             buttonOn, buttonTextOff, buttonTextOn),
      message (name + " already exists."),
      fileName (name)
{
}

VxOverWritePresetWndw2::~VxOverWritePresetWndw2() = default;
