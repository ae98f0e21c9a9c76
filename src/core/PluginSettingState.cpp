#include "core/PluginSettingState.h"

PluginSettingState::PluginSettingState()
{
    midiFxPresetFolder = defaultFolder ("Vastrel/TORVIN/TORVIN MidiFX").getFullPathName();
    audioFxPresetFolder = defaultFolder ("Vastrel/TORVIN/TORVIN AudioFX").getFullPathName();
    scalePresetFolder = defaultFolder ("Vastrel/TORVIN/TORVIN Scale").getFullPathName();
    arpPresetFolder = defaultFolder ("Vastrel/TORVIN/TORVIN Arp").getFullPathName();
    kelmarkPresetFolder = defaultFolder ("Vastrel/Kelmark3").getFullPathName();
    shapePresetFolder = defaultFolder ("Vastrel/TORVIN/TORVIN MPE").getFullPathName();
    resetPresetInfo();
}

PluginSettingState::~PluginSettingState() = default;

juce::File PluginSettingState::defaultFolder (const juce::String& childPath)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents == juce::File())
        return {};
    return documents.getChildFile (childPath);
}

void PluginSettingState::setPresetLocation (const juce::String& path) { presetLocation = path; }
void PluginSettingState::setCurrentPresetFile (const juce::String&) {}
void PluginSettingState::setPresetName (const juce::String&) {}
juce::String PluginSettingState::getPresetName() { return {}; }

// The settings file itself (keys, defaults, clamps) is read and written by the
// settings work that follows; until then the defaults above stand.
void PluginSettingState::loadSettings()
{
    if (presetLocation.getValue().isVoid())
        presetLocation = defaultFolder ("Vastrel/TORVIN/TORVIN Synth").getFullPathName();
}

void PluginSettingState::saveSettings() {}

void PluginSettingState::resetPresetInfo()
{
    presetInfoTree.removeAllProperties (nullptr);
    presetInfoTree.removeAllChildren (nullptr);
}

juce::String PluginSettingState::getMidiCcEntry (int controller) const
{
    if (! juce::isPositiveAndBelow (controller, numControllers))
        return {};
    const juce::SpinLock::ScopedLockType sl (midiMapLock);
    return midiCcMap[(size_t) controller];
}

void PluginSettingState::setMidiCcEntry (int controller, const juce::String& parameterId)
{
    if (! juce::isPositiveAndBelow (controller, numControllers))
        return;
    juce::String old;
    {
        const juce::SpinLock::ScopedLockType sl (midiMapLock);
        old = std::move (midiCcMap[(size_t) controller]);
        midiCcMap[(size_t) controller] = parameterId;
    }
    // `old` releases its text outside the lock.
}

juce::String PluginSettingState::getMidiLearnTarget() const
{
    const juce::SpinLock::ScopedLockType sl (midiMapLock);
    return midiLearnTargetId;
}

void PluginSettingState::setMidiLearnTarget (const juce::String& parameterId)
{
    juce::String old;
    {
        const juce::SpinLock::ScopedLockType sl (midiMapLock);
        old = std::move (midiLearnTargetId);
        midiLearnTargetId = parameterId;
    }
}
