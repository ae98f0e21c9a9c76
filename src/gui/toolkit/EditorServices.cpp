/*
 * Supplies fallback answers for the services an editor may leave out: commands do nothing, and
 * queries return empty text, false or 0.
 */
#include "gui/toolkit/EditorServices.h"

EditorServices::~EditorServices() = default;

void EditorServices::loadPresetFile (const juce::File&, int) {}
juce::String EditorServices::getCurrentPresetFile() const { return {}; }
void EditorServices::setCurrentPresetFile (const juce::String&) {}
juce::String EditorServices::getPresetLocation() const { return {}; }
void EditorServices::applyPresetInfoName() {}
void EditorServices::showPresetMessage (const juce::String&, const juce::String&) {}

juce::Value& EditorServices::getHighlightedSourceValue() noexcept
{
    // One Value serves every caller of this fallback, so it outlives the returned reference, and a
    // change through one reference shows in the others.
    static juce::Value none ("off");
    return none;
}

bool EditorServices::isModSourceBipolar (const juce::String&) const { return false; }
int EditorServices::getModPanelPosition() const { return 0; }
void EditorServices::showBottomModPanel (int) {}
void EditorServices::showCallOutMessage (const juce::String&, juce::Colour, juce::Colour, int, int, juce::Component&) {}
