/*
 * Keeps the plug-in's settings in memory and moves them to and from an XML properties file. The
 * constructor fills in default folders; loadSettings then gives the file its options and replaces
 * the defaults, and until it has run saveSettings writes nothing. Some setters save at once,
 * others leave it to the next saveSettings. The controller map lives as id strings behind a spin
 * lock and as atomic rows; completeMidiLearn changes only the atomics, and takeCompletedLearn
 * later brings the strings into line. The static helpers turn typed names and chosen folders into
 * usable paths.
 */
#include "core/PluginSettingState.h"

#include <cmath>

namespace
{
const char* const synthFolderChild = "Vastrel/TORVIN/TORVIN Synth";

struct MidiMapStateKey
{
    const char* key;
    int defaultValue;
};

// Loading and saving both walk this table, so a key and its default are stated once for the two
// directions.
constexpr MidiMapStateKey midiMapStateKeys[] = { { "midimap_tp", 60 }, { "midimap_snap", 36 }, { "midimap_trig", 48 } };

// The stored keys count from 1: controller 0 is "midimap1" and controller 127 is "midimap128".
juce::String midiMapKey (int controller) { return "midimap" + juce::String (controller + 1); }

// Reads a stored folder; a missing or empty value keeps the default.
juce::String readFolder (const juce::PropertiesFile& props, const juce::String& key, const juce::String& fallback)
{
    const auto stored = props.getValue (key);
    return stored.isNotEmpty() ? stored : fallback;
}

// Infinities and NaN become 1, because limiting a NaN would not give a usable number. Finite
// scales are limited, so 0.1 becomes 0.4 and 12 becomes 8.
float sanitiseScale (double scale)
{
    if (! std::isfinite (scale))
        return 1.0f;
    return juce::jlimit (PluginSettingState::minWindowScale, PluginSettingState::maxWindowScale, (float) scale);
}
} // namespace

//==============================================================================
PluginSettingState::PluginSettingState()
{
    // 0 would count as a bound row, so every controller has to start at -1, the mark for no
    // binding.
    for (auto& row : midiCcRows)
        row.store (-1);
    midiFxPresetFolder = defaultFolder ("Vastrel/TORVIN/TORVIN MidiFX").getFullPathName();
    audioFxPresetFolder = defaultFolder ("Vastrel/TORVIN/TORVIN AudioFX").getFullPathName();
    scalePresetFolder = defaultFolder ("Vastrel/TORVIN/TORVIN Scale").getFullPathName();
    arpPresetFolder = defaultFolder ("Vastrel/TORVIN/TORVIN Arp").getFullPathName();
    kelmarkPresetFolder = defaultFolder ("Vastrel/Kelmark3").getFullPathName();
    shapePresetFolder = defaultFolder ("Vastrel/TORVIN/TORVIN MPE").getFullPathName();
    resetPresetInfo();
}

// The chooser's callback holds a pointer to this object. Members declared after the chooser, such
// as appProperties, would be destroyed before it, so it is dropped here while they still exist.
PluginSettingState::~PluginSettingState()
{
    folderChooser.reset();
}

// Only builds the path and creates nothing on disk. Without a documents folder the result is an
// invalid File, whose path name is empty.
juce::File PluginSettingState::defaultFolder (const juce::String& childPath)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents == juce::File())
        return {};
    return documents.getChildFile (childPath);
}

//==============================================================================
juce::File PluginSettingState::getSettingsFolder()
{
   #if JUCE_LINUX || JUCE_BSD
    // The framework's own lookup ignores the environment variable, so it is read here.
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // A relative value in the variable is passed over, and ~/.config is used instead.
    const auto base = (configHome.isNotEmpty() && juce::File::isAbsolutePath (configHome))
                          ? juce::File (configHome)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
    return base.getChildFile ("Vastrel");
   #else
    // Here the folder follows from the options, while on Linux and BSD the options take their
    // folder from this method. The matching platform switch in getSettingsOptions keeps the two
    // from calling each other without end.
    return getSettingsOptions().getDefaultFile().getParentDirectory();
   #endif
}

juce::PropertiesFile::Options PluginSettingState::getSettingsOptions()
{
    // The application name, suffix and folder together decide the file's path, so changing one of
    // them makes stored settings unreachable. The suffix does not set the format: the ini file
    // holds XML.
    juce::PropertiesFile::Options options;
    options.applicationName = "TORVIN";
    options.filenameSuffix = "ini";
   #if JUCE_LINUX || JUCE_BSD
    // An absolute folder name replaces the framework's home-relative default.
    options.folderName = getSettingsFolder().getFullPathName();
   #else
    options.folderName = "Vastrel";
   #endif
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // A changed value is written by the framework about 3 seconds later by itself; saveSettings
    // does not wait for that.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File PluginSettingState::getSettingsFile()
{
    // The application name is empty until loadSettings has set the options, and asking for the
    // user settings before then is a misuse of the framework. The default path is worked out from
    // the options instead.
    if (appProperties.getStorageParameters().applicationName.isNotEmpty())
        if (auto* props = appProperties.getUserSettings())
            return props->getFile();
    return getSettingsOptions().getDefaultFile();
}

//==============================================================================
void PluginSettingState::loadSettings()
{
    appProperties.setStorageParameters (getSettingsOptions());
    auto* props = appProperties.getUserSettings();
    if (props == nullptr)
        return;

    // An empty stored text counts as missing here too, so the preset location gets the default
    // folder in both cases.
    auto location = props->getValue ("presetLocation");
    if (location.isEmpty())
        location = defaultFolder (synthFolderChild).getFullPathName();
    presetLocation = location;

    openGlOn = props->getBoolValue ("openglonoff", false);

    // The two sizes are judged as a pair: a stored 40000 x 650 gives up both numbers and becomes
    // 1140 x 650.
    auto w = props->getIntValue ("window_width", defaultWindowWidth);
    auto h = props->getIntValue ("window_height", defaultWindowHeight);
    // A size no editor can have falls back to the default size.
    if (w > maxWindowDimension || h <= 0 || h > maxWindowDimension)
    {
        w = defaultWindowWidth;
        h = defaultWindowHeight;
    }

    windowScale = sanitiseScale (props->getDoubleValue ("window_scalefactor", 1.0));
    resizeRightCorner = props->getBoolValue ("resize_rightcorner", true);

    if (w != windowWidth)
    {
        windowWidth = w;
        windowHeight = h;
    }

    for (const auto& entry : midiMapStateKeys)
        midiMapStateTree.setProperty (entry.key, props->getIntValue (entry.key, entry.defaultValue), nullptr);

    std::array<juce::String, numControllers> map;
    for (int n = 0; n < numControllers; ++n)
        map[(size_t) n] = props->getValue (midiMapKey (n));
    // Going through setMidiCcEntry fills the id and the row together. A controller without a
    // stored key gets an empty id and row -1, so loading also clears bindings the file does not
    // have. The row comes from the virtual parameterRowOf, so an override must be able to answer
    // by the time settings are loaded.
    for (int n = 0; n < numControllers; ++n)
        setMidiCcEntry (n, map[(size_t) n]);

    // Each fallback is the member's present value, which on a first load is the default folder
    // from the constructor.
    kelmarkPresetFolder = readFolder (*props, "presetLocation_kelmark", kelmarkPresetFolder);
    shapePresetFolder = readFolder (*props, "presetLocation_mpe", shapePresetFolder);
    midiFxPresetFolder = readFolder (*props, "presetLocation_midifx", midiFxPresetFolder);
    scalePresetFolder = readFolder (*props, "presetLocation_scale", scalePresetFolder);
    arpPresetFolder = readFolder (*props, "presetLocation_arp", arpPresetFolder);
    audioFxPresetFolder = readFolder (*props, "presetLocation_audiofx", audioFxPresetFolder);

    // Limited to 0..18, so a stored 25 selects 18 and a negative number selects 0.
    skinMode = juce::jlimit (0, numSkins - 1, props->getIntValue ("skinmode", 0));
    defaultPresetAuthor = props->getValue ("defpresetauthor");
    popupValueDisplay = props->getIntValue ("popupvaldisp", 0) == 1;
    topBarValueDisplay = props->getIntValue ("topbarvaldisp", 0) == 1;
    modPanelPosition = props->getIntValue ("modpanelpos", 0) == 1 ? 1 : 0;

    if (props->containsKey ("vecbookmarks"))
    {
        juce::ValueTree stored;
        if (auto xml = props->getXmlValue ("vecbookmarks"))
            stored = juce::ValueTree::fromXml (*xml);

        // The existing tree is edited rather than replaced, so whoever shares it sees the change.
        // Names absent from the stored tree go first, counting down because a removal shifts the
        // later indices. Text that does not parse leaves the stored tree without properties, and
        // then every bookmark is removed.
        for (int i = vecBookmarksTree.getNumProperties(); --i >= 0;)
        {
            const auto name = vecBookmarksTree.getPropertyName (i);
            if (! stored.hasProperty (name))
                vecBookmarksTree.removeProperty (name, nullptr);
        }
        for (int i = 0; i < stored.getNumProperties(); ++i)
        {
            const auto name = stored.getPropertyName (i);
            vecBookmarksTree.setProperty (name, stored.getProperty (name), nullptr);
        }
    }
}

bool PluginSettingState::saveSettings()
{
    // Nothing to write to before the load has given the file its options.
    if (appProperties.getStorageParameters().applicationName.isEmpty())
        return false;

    // The properties file ignores a value equal to the one it holds, so setting everything below
    // marks it for writing only if something differs.
    auto* props = appProperties.getUserSettings();
    if (props == nullptr)
        return false;

    props->setValue ("presetLocation", presetLocation.toString());
    props->setValue ("openglonoff", openGlOn);

    const auto size = getWindowSize();
    props->setValue ("window_width", size.first);
    props->setValue ("window_height", size.second);
    props->setValue ("window_scalefactor", (double) sanitiseScale ((double) windowScale));
    props->setValue ("resize_rightcorner", resizeRightCorner);

    // The property may hold a number or a text; going through a string turns either into an
    // integer, and a missing property is saved as its default.
    for (const auto& entry : midiMapStateKeys)
        props->setValue (entry.key, midiMapStateTree.getProperty (entry.key, entry.defaultValue).toString().getIntValue());

    props->setValue ("presetLocation_kelmark", kelmarkPresetFolder);
    props->setValue ("presetLocation_mpe", shapePresetFolder);
    props->setValue ("presetLocation_midifx", midiFxPresetFolder);
    props->setValue ("presetLocation_audiofx", audioFxPresetFolder);
    props->setValue ("presetLocation_scale", scalePresetFolder);
    props->setValue ("presetLocation_arp", arpPresetFolder);

    props->setValue ("skinmode", skinMode);
    props->setValue ("defpresetauthor", defaultPresetAuthor.toString());

    std::array<juce::String, numControllers> map;
    // getMidiCcEntry first takes over a learn the audio thread has completed, so a new binding
    // reaches the file even if nothing has read the map since.
    for (int n = 0; n < numControllers; ++n)
        map[(size_t) n] = getMidiCcEntry (n);
    for (int n = 0; n < numControllers; ++n)
        props->setValue (midiMapKey (n), map[(size_t) n]);

    props->setValue ("popupvaldisp", popupValueDisplay ? 1 : 0);
    props->setValue ("topbarvaldisp", topBarValueDisplay ? 1 : 0);
    props->setValue ("modpanelpos", modPanelPosition);

    if (vecBookmarksTree.isValid() && vecBookmarksTree.getNumProperties() > 0)
        if (auto xml = vecBookmarksTree.createXml())
            props->setValue ("vecbookmarks", xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));

    // The lock keeps other threads from changing values between the check for changes and the
    // write. The result is also true when nothing had changed and no write was needed.
    const juce::ScopedLock sl (props->getLock());
    return props->saveIfNeeded();
}

//==============================================================================
std::pair<int, int> PluginSettingState::getWindowSize() const
{
    // Width alone tells whether a size is set. With a width of 0 or less both defaults are
    // returned, so the height never comes from a different source than the width.
    if (windowWidth > 0)
        return { windowWidth, windowHeight };
    return { defaultWindowWidth, defaultWindowHeight };
}

// Changes memory only; the size reaches the file with the next saveSettings.
void PluginSettingState::setWindowSize (int width, int height)
{
    if (width == windowWidth)
        return;
    windowWidth = width;
    windowHeight = height;
}

void PluginSettingState::setWindowScale (float scale)
{
    // A scale that is not a number is never taken.
    if (! std::isfinite (scale) || scale == windowScale)
        return;
    // The scale is kept as given. The range 0.4 to 8 is applied to the stored value, on saving and
    // on loading.
    windowScale = scale;
    saveSettings();
}

void PluginSettingState::setResizeCorner (bool on)
{
    if (on == resizeRightCorner)
        return;
    resizeRightCorner = on;
    saveSettings();
}

//==============================================================================
void PluginSettingState::setPresetLocation (const juce::String& path) { presetLocation = path; }
void PluginSettingState::setCurrentPresetFile (const juce::String&) {}
void PluginSettingState::setPresetName (const juce::String&) {}
juce::String PluginSettingState::getPresetName() { return {}; }

juce::String PluginSettingState::getPresetLocation() const { return presetLocation.toString(); }

juce::File PluginSettingState::getPresetChooserStartFolder() const
{
    const auto path = getPresetLocation();
    // File expects an absolute path, so other texts are turned away before one is built from them.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};
    const juce::File location (path);
    // The chooser opens one level up, where the current folder is itself an entry: for a location
    // ending in "TORVIN/TORVIN Synth" it starts in "TORVIN".
    const auto parent = location.getParentDirectory();
    return parent == juce::File() ? location : parent;
}

void PluginSettingState::choosePresetFolder()
{
    // The launch returns at once, so the chooser has to live in a member until the callback comes.
    // Assigning a new one destroys the chooser of an earlier call.
    folderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of TORVIN", getPresetChooserStartFolder(),
                                                         juce::String(), true, false, nullptr);
    folderChooser->launchAsync (juce::FileBrowserComponent::canSelectDirectories,
                                [this] (const juce::FileChooser& chooser) { presetFolderChosen (chooser); });
}

void PluginSettingState::presetFolderChosen (const juce::FileChooser& chooser)
{
    applyChosenPresetLocation (chooser.getResult());
}

// Works on a copy of the location, so a cancelled chooser neither touches the shared Value nor
// writes the file. A chosen folder is saved at once, even if it equals the old one.
bool PluginSettingState::applyChosenPresetLocation (const juce::File& chosen)
{
    auto location = getPresetLocation();
    if (! takeChosenFolder (location, chosen))
        return false;
    presetLocation = location;
    saveSettings();
    return true;
}

bool PluginSettingState::takeChosenFolder (juce::String& folder, const juce::FileChooser& chooser)
{
    return takeChosenFolder (folder, chooser.getResult());
}

bool PluginSettingState::takeChosenFolder (juce::String& folder, const juce::File& chosen)
{
    // A cancelled chooser yields an invalid File, recognised by its empty path.
    const auto path = chosen.getFullPathName();
    if (path.isEmpty())
        return false;
    folder = path;
    return true;
}

void PluginSettingState::setLastPresetFolder (const juce::String& folder) { currentPresetFolder = folder; }

// Only the folder is stored here directly. The path and the name go to virtual setters whose
// bodies in this class are empty, so a derived class decides what becomes of them.
void PluginSettingState::setCurrentPreset (const juce::File& file)
{
    setCurrentPresetFile (file.getFullPathName());
    setLastPresetFolder (file.getParentDirectory().getFullPathName());
    setPresetName (presetNameOf (file));
}

// A star anywhere in the name counts as the mark, so repeated calls add just one: "Lead" becomes
// "Lead*" and stays so, and an empty name becomes "Preset*".
void PluginSettingState::markPresetModified()
{
    auto name = presetName.toString();
    if (name.containsChar ('*'))
        return;
    if (name.isEmpty())
        name = "Preset";
    presetName = name + "*";
}

void PluginSettingState::resetPresetInfo()
{
    // Name, author and folder are removed rather than emptied, so reading them gives the reader's
    // own default. The null arguments keep these changes out of any undo history.
    presetInfoTree.removeProperty ("preset_name", nullptr);
    presetInfoTree.removeProperty ("preset_author", nullptr);
    presetInfoTree.setProperty ("preset_cate", 100000, nullptr);
    presetInfoTree.setProperty ("preset_rating", 400003, nullptr);
    presetInfoTree.removeProperty ("preset_folder", nullptr);
}

//==============================================================================
juce::String PluginSettingState::sanitiseFileName (const juce::String& typedName)
{
    // createLegalFileName drops separators and other reserved characters and limits the length;
    // control characters are taken out here. "../Lead" first becomes "..Lead" and, after the
    // trimming below, "Lead". The result can be empty, which callers must check.
    juce::String name;
    for (auto c : juce::File::createLegalFileName (typedName))
        if (c >= 0x20 && c != 0x7f)
            name << juce::String::charToString (c);

    // No leading or trailing dots or spaces: "..", "." and hidden names go.
    return name.trim().trimCharactersAtStart (". ").trimCharactersAtEnd (". ");
}

juce::File PluginSettingState::presetFileInFolder (const juce::File& folder, const juce::String& typedName,
                                                   const juce::String& extension)
{
    if (folder == juce::File())
        return {};

    const auto ext = extension.isEmpty() || extension.startsWithChar ('.') ? extension : "." + extension;

    // A typed extension comes off before the name is made legal, so the
    // length limit there counts the name alone.
    auto stem = typedName.trim().trimCharactersAtEnd (". ");
    // The user's spelling of the extension is kept: "Pad.TOR" with extension "tor" splits into
    // "Pad" and ".TOR" and comes back as "Pad.TOR", while "Pad" becomes "Pad.tor". A name that is
    // nothing but the extension leaves an empty stem and is refused below.
    auto suffix = ext;
    if (ext.isNotEmpty() && stem.endsWithIgnoreCase (ext))
    {
        suffix = stem.getLastCharacters (ext.length());
        stem = stem.dropLastCharacters (ext.length());
    }

    auto name = sanitiseFileName (stem);
    if (name.isEmpty())
        return {};
    name << suffix;

    // getChildFile resolves relative parts, so the parent is compared to make sure the file lies
    // directly in the folder.
    const auto file = folder.getChildFile (name);
    if (file.getParentDirectory() != folder)
        return {};
    return file;
}

bool PluginSettingState::hasExtension (const juce::File& file, const juce::String& extension)
{
    // getFileExtension includes the dot, so the extension may be passed with or without one. Only
    // the part from the last dot is compared.
    const auto ext = extension.startsWithChar ('.') ? extension : "." + extension;
    return file.getFileExtension().equalsIgnoreCase (ext);
}

// Only the last extension goes: "Lead.v2.tor" gives "Lead.v2".
juce::String PluginSettingState::presetNameOf (const juce::File& file) { return file.getFileNameWithoutExtension(); }

//==============================================================================
juce::String PluginSettingState::getMidiCcEntry (int controller) const
{
    if (! juce::isPositiveAndBelow (controller, numControllers))
        return {};
    // Must come before the lock: takeCompletedLearn takes the same spin lock, which is not
    // re-entrant, and would wait for itself.
    takeCompletedLearn();
    const juce::SpinLock::ScopedLockType sl (midiMapLock);
    return midiCcMap[(size_t) controller];
}

void PluginSettingState::setMidiCcEntry (int controller, const juce::String& parameterId)
{
    if (! juce::isPositiveAndBelow (controller, numControllers))
        return;
    // A waiting learn is written out first. Left waiting, it would later overwrite the id set here
    // with the learn target.
    takeCompletedLearn();
    {
        const juce::SpinLock::ScopedLockType sl (midiMapLock);
        midiCcMap[(size_t) controller] = parameterId;
    }
    // The row is looked up outside the lock, which keeps the locked part to a string assignment.
    // An id that names no parameter is kept as text but bound to -1.
    midiCcRows[(size_t) controller].store (parameterId.isEmpty() ? -1 : parameterRowOf (parameterId));
}

juce::String PluginSettingState::getMidiLearnTarget() const
{
    const juce::SpinLock::ScopedLockType sl (midiMapLock);
    return midiLearnTargetId;
}

void PluginSettingState::setMidiLearnTarget (const juce::String& parameterId)
{
    // A learn completed for the previous target is written to it first.
    takeCompletedLearn();
    {
        const juce::SpinLock::ScopedLockType sl (midiMapLock);
        midiLearnTargetId = parameterId;
    }
    // The row is worked out in advance, so completeMidiLearn needs neither the id nor a search on
    // the audio thread.
    midiLearnTargetRow.store (parameterId.isEmpty() ? -1 : parameterRowOf (parameterId));
}

int PluginSettingState::getMidiCcRow (int controller) const noexcept
{
    return juce::isPositiveAndBelow (controller, numControllers) ? midiCcRows[(size_t) controller].load() : -1;
}

void PluginSettingState::completeMidiLearn (int controller) noexcept
{
    if (! juce::isPositiveAndBelow (controller, numControllers))
        return;
    // With target row 42 and controller 73, row entry 73 becomes 42, 73 is left for
    // takeCompletedLearn, and learning is disarmed. Disarming comes last, so a thread that sees it
    // can already find the completed controller. No lock is taken and no string is touched,
    // because either could stall the audio thread.
    midiCcRows[(size_t) controller].store (midiLearnTargetRow.load());
    completedLearnController.store (controller);
    midiLearnArmed.store (false);
}

void PluginSettingState::takeCompletedLearn() const
{
    // Reading and clearing in one step means a completed learn is written once. With nothing
    // waiting the value is -1 and the lock is not taken. The method is const, with mutable
    // members, so that getMidiCcEntry can call it.
    const int controller = completedLearnController.exchange (-1);
    if (! juce::isPositiveAndBelow (controller, numControllers))
        return;
    const juce::SpinLock::ScopedLockType sl (midiMapLock);
    midiCcMap[(size_t) controller] = midiLearnTargetId;
}
