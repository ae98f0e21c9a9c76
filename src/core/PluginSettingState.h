#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <utility>

#include "core/VxMidiLearnHandler.h"

// What the plug-in keeps between runs of the host (folders, editor size and
// theme, display options, the controller map) and the current preset record.
class PluginSettingState : public VxMidiLearnHandler
{
public:
    static constexpr int numControllers = 128;

    static constexpr float minWindowScale = 0.4f;
    static constexpr float maxWindowScale = 8.0f;
    static constexpr int numSkins = 19;
    static constexpr int maxWindowDimension = 32768;

    PluginSettingState();
    ~PluginSettingState() override;

    virtual void setPresetLocation (const juce::String& path);
    virtual void setCurrentPresetFile (const juce::String& path);
    virtual void setPresetName (const juce::String& name);
    virtual juce::String getPresetName();

    // The settings file: read once at start-up, written after every change.
    // saveSettings returns false when the file could not be written.
    void loadSettings();
    bool saveSettings();
    juce::File getSettingsFile();

    // "Vastrel" inside the user's configuration folder: $XDG_CONFIG_HOME (or
    // ~/.config) on Linux, the application-data folder elsewhere.
    static juce::File getSettingsFolder();
    static juce::PropertiesFile::Options getSettingsOptions();

    std::pair<int, int> getWindowSize() const;
    void setWindowSize (int width, int height);
    void setWindowScale (float scale);
    void setResizeCorner (bool on);

    // Preset folder and current preset record.
    void choosePresetFolder();
    void presetFolderChosen (const juce::FileChooser& chooser);
    // Takes a folder picked in any folder chooser; a cancelled chooser (no
    // folder) leaves `folder` as it was. Returns true when the folder changed.
    static bool takeChosenFolder (juce::String& folder, const juce::FileChooser& chooser);
    static bool takeChosenFolder (juce::String& folder, const juce::File& chosen);
    bool applyChosenPresetLocation (const juce::File& chosen);
    juce::File getPresetChooserStartFolder() const;
    juce::String getPresetLocation() const;

    void setLastPresetFolder (const juce::String& folder);
    // Bookkeeping after an instrument preset was saved or loaded from `file`.
    void setCurrentPreset (const juce::File& file);
    void markPresetModified();
    void resetPresetInfo();

    // File names typed by the user: a name reduced to a legal file name that
    // stays inside `folder`, with `extension` appended unless present (any
    // case). Returns an invalid File when nothing usable is left.
    static juce::File presetFileInFolder (const juce::File& folder, const juce::String& typedName,
                                          const juce::String& extension);
    static juce::String sanitiseFileName (const juce::String& typedName);
    static bool hasExtension (const juce::File& file, const juce::String& extension);
    static juce::String presetNameOf (const juce::File& file);

    // Controller map access, message thread. Each entry is kept twice: as the
    // parameter id (shown, stored in the settings file) and as the parameter
    // row the audio thread reads without a lock.
    juce::String getMidiCcEntry (int controller) const;
    void setMidiCcEntry (int controller, const juce::String& parameterId);
    juce::String getMidiLearnTarget() const;
    void setMidiLearnTarget (const juce::String& parameterId);

    // Audio thread: the row controller c is bound to, -1 when none (or when
    // its id names no parameter).
    int getMidiCcRow (int controller) const noexcept;
    // Audio thread: binds controller c to the armed learn target and disarms.
    // The row takes effect at once; the id entry follows on the message
    // thread, at the latest when the map is next read there.
    void completeMidiLearn (int controller) noexcept;

    static juce::File defaultFolder (const juce::String& childPath);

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
    float windowScale = 1.0f;
    bool resizeRightCorner = true;
    std::atomic<bool> initialRestoreWindow { true };
    std::atomic<bool> restoreInProgress { false };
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

protected:
    // The channel of the MIDI the processor makes itself (editor wheels, flushed notes).
    int midiChannel = 1;

    // The row of a parameter id, -1 when it names none.
    virtual int parameterRowOf (const juce::String&) const { return -1; }

private:
    juce::ApplicationProperties appProperties;
    int defaultWindowWidth = 1140, defaultWindowHeight = 650;
    // Writes a learn the audio thread completed into the id entries.
    void takeCompletedLearn() const;

    mutable std::array<juce::String, numControllers> midiCcMap;
    juce::String midiLearnTargetId;
    mutable juce::SpinLock midiMapLock;
    std::array<std::atomic<int>, numControllers> midiCcRows;
    std::atomic<int> midiLearnTargetRow { -1 };
    mutable std::atomic<int> completedLearnController { -1 };

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
