#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/fxrack/VxRackFX_RackContentPanel.h"
#include "gui/laf/VxCLAF_LockButton2.h"
#include "gui/laf/VxCLAF_SvgButton.h"
#include "gui/toolkit/RackMainPanelBase.h"

class FxModels;
class FxRackOrder;
class ScopeData;

// The audio-effect rack page: a header tab with Menu, Lock and Bypass and a
// horizontally scrolling viewport with the row of units. Keeps the scroll
// position in the rack tree and saves, lists and loads rack presets.
class VxRackFx_MainPanel : public RackMainPanelBase
{
public:
    static constexpr const char* presetExtension = ".torvinafx";

    VxRackFx_MainPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager,
                        FxRackOrder& rackOrder, FxModels& models, ScopeData* scopeData,
                        juce::TimeSliceThread* scopeThread, juce::ValueTree rackTree);
    ~VxRackFx_MainPanel() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;

    // VxRackMainHost
    void storeScrollPosition() override;

    // juce::DragAndDropTarget
    void itemDragMove (const SourceDetails& details) override;

    void refreshFromState();
    void rebuildRack();
    void rebuildRackFromStoredOrder() { rebuildRack(); }

    std::unique_ptr<juce::XmlElement> createRackPresetXml (const juce::String& name) override;

    // The file a chosen save name lands in: in the chosen folder, with the
    // preset extension appended unless it already ends in it.
    static juce::File finalPresetFile (const juce::File& chosen);

    std::unique_ptr<VxRackFX_RackContentPanel> content;
    juce::SharedResourcePointer<VxCLAF_SvgButton> menuLook;
    juce::SharedResourcePointer<VxCLAF_LockButton2> lockLook;
    juce::Path backgroundPath;
    juce::Rectangle<float> rackArea, tabArea;

private:
    RackContentBase* getRackContent() const override { return content.get(); }
    juce::String readFolderSetting (bool& haveEditor) const override;
    void writeFolderSetting (const juce::String& folder) override;
    void setupHeaderButton (juce::TextButton& button);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_MainPanel)
};
