#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_LockButton2.h"
#include "gui/laf/VxCLAF_MenuButton.h"
#include "gui/midifx/VxMidiFX_RackContentPanel.h"
#include "gui/midifx/VxMidiFxUnitContext.h"
#include "gui/toolkit/RackMainPanelBase.h"

class MidiFxModels;

// The "MIDI FX" page: a frame with a horizontally scrolling viewport that
// shows the rack content, and a tab with Menu, Lock and Bypass. Keeps the
// scroll position in the "midifx" tree and saves, lists and loads rack
// presets (".torvinmfx").
class VxMidiFX_MainPanel : public RackMainPanelBase
{
public:
    static constexpr const char* presetExtension = ".torvinmfx";

    VxMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, MidiFxModels& models, juce::ValueTree midiFxTree,
                        const VxMidiFxUnitContext& context);
    ~VxMidiFX_MainPanel() override;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;

    // juce::DragAndDropTarget
    void itemDragMove (const SourceDetails& details) override;

    // VxRackMainHost
    void storeScrollPosition() override;
    void restoreScrollPosition();

    void refreshAfterPresetLoad();
    void refreshAfterInit();
    // Rack and Lock back in line with the state (preset load, undo step).
    void refreshRackFromState() { refreshAfterPresetLoad(); }
    void initialiseScaler();

    std::unique_ptr<juce::XmlElement> createRackPresetXml (const juce::String& name) override;
    // The file a chosen save name lands in: in the chosen folder, with the
    // extension appended unless the name already ends in it.
    static juce::File finalPresetFile (const juce::File& chosen);

    // The call-out box points at the Menu button inside this panel.
    void showMessage (const juce::String& text) override;

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    juce::SharedResourcePointer<VxCLAF_MenuButton> menuLook;
    juce::SharedResourcePointer<VxCLAF_LockButton2> lockLook;
    juce::Rectangle<float> area, frame, tab;
    juce::Rectangle<int> buttonArea;
    juce::Path framePath;
    std::unique_ptr<VxMidiFX_RackContentPanel> content;

private:
    RackContentBase* getRackContent() const override { return content.get(); }
    juce::String readFolderSetting (bool& haveEditor) const override;
    void writeFolderSetting (const juce::String& folder) override;
    void setupRackHeaderButton (juce::TextButton& button, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_MainPanel)
};
