#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>


// What the editor offers the panels, controls and dialogs inside it. The
// editor implements it; a component finds it as its first ancestor that is
// one (findParentComponentOfClass<EditorServices>). A component outside any
// editor finds none and skips what needed it.
class EditorServices
{
public:
    virtual ~EditorServices();

    // The editor's component: parent of the menus, call-out boxes and value
    // pop-ups opened inside it, and the size they are measured against.
    virtual juce::Component& getEditorComponent() noexcept = 0;

    // MIDI learn: the controller assigned to a parameter id as decimal text
    // ("--" when none), arming learning of an id, and clearing the first
    // controller slot that holds it.
    virtual juce::String getMidiLearnCcText (const juce::String& parameterId) const = 0;
    virtual void armMidiLearn (const juce::String& parameterId) = 0;
    virtual void clearMidiMapEntry (const juce::String& parameterId) = 0;

    // The current value of a parameter, nullptr for an unknown id.
    virtual std::atomic<float>* getRawParameterValue (const juce::String& parameterId) const = 0;

    // Whether modulation source `sourceIndex` (0-based) is bipolar now.
    virtual bool isModSourceIndexBipolar (int sourceIndex) const = 0;

    // The processor's published values: display refresh (source polarities
    // may have changed) and source switch (the pressure and mod-wheel switches
    // may have changed).
    virtual juce::Value& getDisplayRefreshValue() const noexcept = 0;
    virtual juce::Value& getSourceSwitchValue() const noexcept = 0;

    // Unit preset folders of the scaler and the arpeggiator; setting one also
    // saves the settings file.
    virtual juce::String getScalerPresetFolder() const = 0;
    virtual juce::String getArpPresetFolder() const = 0;
    virtual void setScalerPresetFolder (const juce::String& folder) = 0;
    virtual void setArpPresetFolder (const juce::String& folder) = 0;

    // Rack preset folder of the audio-effect rack; setting it also saves the
    // settings file.
    virtual juce::String getAudioFxPresetFolder() const { return {}; }
    virtual void setAudioFxPresetFolder (const juce::String& folder) { juce::ignoreUnused (folder); }

    // Rack preset folder of the MIDI-effect rack; setting it also saves the
    // settings file.
    virtual juce::String getMidiFxPresetFolder() const { return {}; }
    virtual void setMidiFxPresetFolder (const juce::String& folder) { juce::ignoreUnused (folder); }
    // Folder of the envelope shape files ("presetLocation_mpe"); setting it
    // also saves the settings file.
    virtual juce::String getShapePresetFolder() const { return {}; }
    virtual void setShapePresetFolder (const juce::String& folder) { juce::ignoreUnused (folder); }

    // "Folder permission denied." over the whole editor.
    virtual void showFolderPermissionMessage() = 0;

    // A short message of that size and those colours in a call-out box that
    // points at the target, inside the editor. The default shows nothing,
    // as without an editor.
    virtual void showCallOutMessage (const juce::String& text, juce::Colour background, juce::Colour textColour,
                                     int width, int height, juce::Component& target);

    // Preset files, for the preset browser. The defaults do nothing, as
    // without an editor.
    // Hands a preset file to the processor's load and refreshes the panels
    // `refreshDelayMs` later.
    virtual void loadPresetFile (const juce::File& file, int refreshDelayMs);
    // The preset file last loaded or saved (empty when none) and its update.
    virtual juce::String getCurrentPresetFile() const;
    virtual void setCurrentPresetFile (const juce::String& path);
    // The preset root folder.
    virtual juce::String getPresetLocation() const;
    // The processor's preset name follows "PresetInfo" "preset_name".
    virtual void applyPresetInfoName();
    // A message over the whole editor.
    virtual void showPresetMessage (const juce::String& title, const juce::String& text);

    // Modulation sources. The defaults answer as without an editor.
    // Short name of the modulation source under the pointer ("off" when none):
    // written by the source drag handles, read by the modulation slots.
    virtual juce::Value& getHighlightedSourceValue() noexcept;
    // Whether the modulator with this short name ("LFO1", "SAH", "SEQMENV2"...)
    // is set to bipolar; false for any other name.
    virtual bool isModSourceBipolar (const juce::String& shortName) const;
    // Where a modulator's page opens: 0 the bottom modulator area, any other
    // value the floating window.
    virtual int getModPanelPosition() const;
    // Shows the bottom modulator area at page 0..4.
    virtual void showBottomModPanel (int page);
};
