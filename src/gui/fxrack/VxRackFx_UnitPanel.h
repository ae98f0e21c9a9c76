#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_FtypeButton.h"
#include "gui/laf/VxCLAF_RackFxFlatMenu.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"
#include "gui/toolkit/VxModulatableNumbBox2.h"

class FxDataModelBase;

// What every audio-effect unit panel has in common: binding its controls to
// the unit's parameters, the unit state for rack presets, initialising,
// enabling, the body shape and, for the panels that have one, the value
// read-out drawn once per change into an image at device resolution.
class VxRackFx_UnitPanel : public VxMidiFxPanelBase
{
public:
    using TextFunction = std::function<juce::String (double)>;

    struct ReadoutStyle
    {
        juce::String title;
        float titleHeight = 0.6f; // T: share of the value band
        float titleFont = 0.78f;  // F
        float valueFont = 0.75f;  // V
        float valueWidth = 0.7f;  // W
        // Two texts: the first fitted into the left W share of the value
        // band, the second (font secondFont) into the rest.
        bool twoTexts = false;
        float secondFont = 0.59f;
        juce::String secondPrefix;
        float fallbackCorner = 4.0f;
    };

    // idPrefix: the unit's parameter prefix ("fx_delay_"); its power id is
    // idPrefix + "onoff".
    VxRackFx_UnitPanel (FxDataModelBase* model, const juce::String& title, const juce::String& idPrefix,
                        double widthFactor);
    ~VxRackFx_UnitPanel() override;

    virtual void attachParameters (juce::AudioProcessorValueTreeState& state);

    // juce::Component
    void paint (juce::Graphics& g) override;
    void resized() override;

    // VxGuiBase
    void applyColourTheme() override;
    void timerCallback (int timerId) override;

    // VxMidiFxPanelBase
    void initialiseUnit() override;
    void saveUnitState (juce::ValueTree& parent) override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;
    std::unique_ptr<juce::XmlElement> getUnitState (const juce::String& presetName) override;

    // Lays out the body right of the header; panels give their own.
    virtual void layoutBody();

    // Read-out panels: the value text(s) of the shown control(s).
    virtual juce::StringArray readoutTexts() { return {}; }
    void renderReadoutImage (const juce::StringArray& texts);
    void restartReadout (int ms);
    bool hasReadout() const noexcept { return readoutStyle.title.isNotEmpty(); }
    // Readout timer tick while hidden: stops the timer and leaves the render
    // to the next paint. Returns whether the panel is hidden.
    bool deferReadoutWhileHidden();

    // Registers a control for binding, initialising and restoring.
    // initValue: the Initialize value (NaN: the parameter's default).
    void registerNumbBox (VxModulatableNumbBox2& box, const juce::String& id, TextFunction text = {},
                          bool refreshesReadout = false, float initValue = std::numeric_limits<float>::quiet_NaN());
    void registerToggle (juce::Button& button, const juce::String& id, bool defaultOn = false);
    // A plain knob: restored from its key, or set to missingValue without one.
    void registerKnob (juce::Slider& knob, const juce::String& id, TextFunction text, float initValue,
                       float missingValue);
    // followsPower false: the combo stays usable while the unit is off.
    void registerCombo (juce::ComboBox& combo, const juce::String& id, int defaultIndex = 0, bool followsPower = true);

    // Drops the attachments and looks of the registered knobs, toggles and
    // combos; every panel that registers any calls it in its destructor.
    void releaseControls();

    // Inset body area that layoutBody fills; empty while minimised.
    juce::Rectangle<int> insetBody (float marginFactor) const;

    // A body of a display strip (upper) over a rounded plate, whose shape is
    // added to bodyShape, holding two rows of boxes boxHeight high in grid,
    // the first at grid's top and the second at secondRowY.
    struct TwoRowBody
    {
        juce::Rectangle<int> upper, grid;
        int width = 0, boxHeight = 0, secondRowY = 0;
    };
    TwoRowBody splitTwoRowBody (double widthMarginFactor);

    FxDataModelBase* getModel() const noexcept { return model; }
    const juce::String& getIdPrefix() const noexcept { return idPrefix; }

    struct NumbBoxEntry
    {
        VxModulatableNumbBox2* box;
        juce::String id;
        TextFunction text;
        bool refreshesReadout;
        float initValue;
    };
    struct ToggleEntry
    {
        juce::Button* button;
        juce::String id;
        bool defaultOn;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;
    };
    struct KnobEntry
    {
        juce::Slider* knob;
        juce::String id;
        TextFunction text;
        float initValue, missingValue;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };
    struct ComboEntry
    {
        juce::ComboBox* combo;
        juce::String id;
        int defaultIndex;
        bool followsPower;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
    };

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    juce::SharedResourcePointer<VxCLAF_FtypeButton> buttonLook;
    juce::SharedResourcePointer<VxCLAF_RackFxFlatMenu> menuLook;
    ReadoutStyle readoutStyle;
    juce::Rectangle<float> readoutArea;
    juce::Path bodyShape;
    juce::Image readoutImage;
    bool readoutPending = false;
    juce::CriticalSection readoutLock;
    float displayScale = 0.0f;
    std::vector<NumbBoxEntry> numbBoxes;
    std::vector<std::unique_ptr<ToggleEntry>> toggles;
    std::vector<std::unique_ptr<ComboEntry>> combos;
    std::vector<std::unique_ptr<KnobEntry>> knobs;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;

private:
    FxDataModelBase* model;
    juce::String idPrefix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_UnitPanel)
};
