#pragma once

#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/toolkit/MappableButton.h"

// The panel of the simple delay and the base of the delay family: time,
// L-R offset, feedback, feedback high- and low-pass and dry/wet boxes, the
// sync-type selector, ping-pong and cross-feedback toggles, and a read-out of
// the delay time and the offset.
class VxRackFx_DelayPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_DelayPanel (FxDataModelBase* model);
    ~VxRackFx_DelayPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    juce::StringArray readoutTexts() override;

    // Value texts (x the box's value 0..1; syncIndex the sync item index, -1
    // for none).
    static juce::String delayTimeToText (double x, int syncIndex);
    static juce::String lrOffsetToText (double x);
    // Exponential sweep lo..hi Hz, written as the feedback filters write it.
    static juce::String sweepToText (double x, double lo, double hi);
    static juce::String feedbackHighPassToText (double x) { return sweepToText (x, 20.0, 1200.0); }
    static juce::String feedbackLowPassToText (double x) { return sweepToText (x, 500.0, 19900.0); }
    // (20^x - 1) / 19 through the [4/4] Pade approximation of exp.
    static double exp20Curve (double x);

    VxModulatableNumbBox2 timeBox { "Time", true, 0.25f }, offsetBox { "L-R Offset", true, 0.25f },
        feedbackBox { "FB", true, 0.25f }, highPassBox { "HP", true, 0.25f }, lowPassBox { "LP", true, 0.25f },
        mixBox { "D/W", true, 0.25f };
    VxComboBox syncTypeBox;
    MappableButton pingPongButton, crossFeedbackButton;

protected:
    VxRackFx_DelayPanel (FxDataModelBase* model, const juce::String& title, const juce::String& prefix,
                         double widthFactor);

    // Builds the six boxes, the toggles and the sync combo; `extra` runs
    // after the boxes before them are styled in this order.
    void buildDelayControls();
    // Registers the six delay boxes (after the panel's own, as each panel's
    // attach order asks).
    void registerDelayBoxes();
    void setupSideCombo (VxComboBox& combo, const juce::String& tooltip, const juce::StringArray& items);

    // Geometry the family's layouts share.
    struct Rows
    {
        juce::Rectangle<int> inner, controls, selectors, boxes;
        int rowHeight = 0, boxHeight = 0, row1Y = 0, row2Y = 0, itemHeight = 0;
    };
    // Readout, plates and main-section rows; sideShare 0 for one section.
    Rows layoutDelayRows (float marginXFactor, float sideShare, float sideTrim, float selectorShare,
                          float columnShare, juce::Rectangle<int>& side);
    void placeMainSection (const Rows& rows, int mainWidth, float columnShare);

    static constexpr double minTimeSeconds = 0.003, maxTimeSeconds = 1.0;

private:
    void applyPingPongRule();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_DelayPanel)
};
