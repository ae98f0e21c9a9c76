#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_VecArwButton.h"
#include "gui/laf/VxCLAF_VecLoadButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/vecosc/UserWaveformReader.h"

#include <array>
#include <functional>

// The waveform strip of one vector oscillator: shows the oscillator's user
// wavetable and loads single-cycle files into it through "Load", "<" / ">"
// (previous / next file of the last folder) or a dropped file.
class VecUnitWavePanel : public VxGuiBase,
                         public juce::FileDragAndDropTarget
{
public:
    static constexpr int tableSize = UserWaveformReader::tableSize;

    VecUnitWavePanel();
    ~VecUnitWavePanel() override;

    // The one entry for a new waveform. True when the file was loaded.
    bool loadWaveFile (const juce::File& file);
    // Steps to the previous or next audio file of the last folder, passing
    // over files that do not load.
    void stepWaveFile (bool forward);
    void openWaveLoader();
    void setWaveDisplay (const double* table);

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void resized() override;
    void applyColourTheme() override;

    // Where "<" / ">" look when "lastdir" names no folder.
    static juce::File factoryWaveFolder();
    juce::File stepFolder() const;
    const juce::String& getMessage() const noexcept { return message; }

    juce::SharedResourcePointer<VxCLAF_VecLoadButton> loadLook;
    juce::SharedResourcePointer<VxCLAF_VecArwButton> arrowLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    int unitIndex = 0;
    juce::File currentFile;
    juce::Array<juce::File> fileList;
    UserWaveformReader reader;
    juce::TextButton loadButton { "Load" }, prevButton { "<" }, nextButton { ">" };
    juce::Label messageLabel;
    juce::Rectangle<float> displayArea;
    juce::Path framePath, boxPath, wavePath;
    juce::DrawableComposite layers;
    juce::DrawablePath frameFill, frameOutline, boxOutline, waveLine;
    std::array<double, tableSize> waveTable {};
    juce::ValueTree settingsTree;
    // Replaces the browser the Load button opens.
    std::function<void()> onOpenLoader;

private:
    void showWave (const float* samples, int length);
    void showWave (const double* samples, int length, float step);
    void fitWave();
    void rebuildLayers();
    void showMessage (const juce::String& text);
    juce::Colour waveColour() const;

    juce::String message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecUnitWavePanel)
};
