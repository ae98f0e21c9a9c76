#include "gui/toolkit/EditorServices.h"

EditorServices::~EditorServices() = default;

void EditorServices::loadPresetFile (const juce::File&, int) {}
juce::String EditorServices::getCurrentPresetFile() const { return {}; }
void EditorServices::setCurrentPresetFile (const juce::String&) {}
juce::String EditorServices::getPresetLocation() const { return {}; }
void EditorServices::applyPresetInfoName() {}
void EditorServices::showPresetMessage (const juce::String&, const juce::String&) {}
