#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>

#include "core/VxMidiLearnHandler.h"

// What the plug-in keeps between runs of the host (folders, editor size and
// theme, display options, the controller map) and the current preset record.
class PluginSettingState : public VxMidiLearnHandler
{
public:
    static constexpr int numControllers = 128;

    PluginSettingState();
    ~PluginSettingState() override;

    virtual void setPresetLocation (const juce::String& path);
    virtual void setCurrentPresetFile (const juce::String& path);
    virtual void setPresetName (const juce::String& name);
    virtual juce::String getPresetName();

    void loadSettings();
    void saveSettings();
    void resetPresetInfo();

    // Controller map access. Entries are swapped whole under a spin lock so a
    // reader on the audio thread never sees a string being replaced.
    juce::String getMidiCcEntry (int controller) const;
    void setMidiCcEntry (int controller, const juce::String& parameterId);
    juce::String getMidiLearnTarget() const;
    void setMidiLearnTarget (const juce::String& parameterId);

    static juce::File defaultFolder (const juce::String& childPath);

    juce::ApplicationProperties appProperties;
    bool openGlOn = false;
    juce::String currentPresetFile;
    juce::String currentPresetFolder;
    juce::Value presetName;
    juce::String midiFxPresetFolder;
    juce::String audioFxPresetFolder;
    juce::String scalePresetFolder;
    juce::String arpPresetFolder;
    juce::String kelmarkPresetFolder;
    juce::String shapePresetFolder;
    int skinMode = 1;
    int windowWidth = 1140, windowHeight = 650;
    int defaultWindowWidth = 1140, defaultWindowHeight = 650;
    float windowScale = 1.0f;
    bool resizeRightCorner = true;
    std::atomic<bool> initialRestoreWindow { true };
    std::atomic<bool> restoreInProgress { false };
    int midiChannel = 1;
    juce::ValueTree midiMapStateTree { "MidiMapState" };
    juce::ValueTree vecBookmarksTree { "VecBookmarks" };
    std::atomic<bool> midiLearnArmed { false };
    juce::ValueTree presetInfoTree { "PresetInfo" };
    juce::Value defaultPresetAuthor;
    bool popupValueDisplay = false;
    bool topBarValueDisplay = false;
    int modPanelPosition = 0;
    juce::Value presetLocation;
    std::unique_ptr<juce::FileChooser> folderChooser;

private:
    std::array<juce::String, numControllers> midiCcMap;
    juce::String midiLearnTargetId;
    mutable juce::SpinLock midiMapLock;

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
