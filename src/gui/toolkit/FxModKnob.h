#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/tables/SharedSCurveTables.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/laf/VxCLAF_ModKnob.h"
#include "gui/toolkit/ModSourceNames.h"
#include "gui/toolkit/VxSliderAttachment.h"

// One modulation slot: a small knob that sets the slot's depth and shows the
// chosen source's one-character label in its group colour. The source comes
// from the right-click menu or from a dropped source tile.
class FxModKnob : public juce::Component,
                  public juce::MultiTimer,
                  public juce::Value::Listener,
                  public juce::DragAndDropTarget
{
public:
    static constexpr int linkTimerId = 1;
    static constexpr int dropRefreshTimerId = 3;

    // The visible amount knob: a right press opens the source menu, and the
    // value snaps to 0.5 just around it.
    class PopupSlider : public juce::Slider
    {
    public:
        PopupSlider() : juce::Slider (RotaryHorizontalVerticalDrag, NoTextBox) {}
        void mouseDown (const juce::MouseEvent& e) override;
        double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;
    };

    FxModKnob();
    ~FxModKnob() override;

    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void valueChanged (juce::Value& value) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& sourceId,
                             const juce::String& depthId);

    // Drops both parameter bindings (before the parameters go away).
    void detachFromParameters() noexcept
    {
        depthAttachment.reset();
        sourceAttachment.reset();
    }
    void setBackgroundColour (juce::Colour colour);
    void setOutlineColour (juce::Colour colour);
    void setSource (double value);
    void setDepth (double value);
    void clearSlot();
    double getDepth() const;
    void setValuePopupEnabled (bool on);

    void updateSourceDisplay();
    void updateSwitchableLabels();
    void showSourceMenu();
    // Result of the source menu: 0 dismissed, k in 1..24 selects source k - 1.
    void handleSourceMenuResult (int result);
    bool linkSharedValues();

    // The amount text: the depth shaped by the S curve, in whole percent.
    juce::String amountText (double value) const;

    // Group colours of a source, 0x00000000 outside 1..23.
    juce::Colour trackColourFor (int source) const;
    juce::Colour textColourFor (int source) const;
    juce::Colour ownerColourFor (int source) const;

    juce::SharedResourcePointer<ModSourceNames> sourceNames;
    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::SharedResourcePointer<VxCLAF_ModKnob> look;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> curves;
    int slotIndex = 0;
    bool linked = false;
    int themeIndex = 0;
    double velocityOffset = 0.033;
    PopupSlider amountKnob;
    juce::Slider sourceSelector { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Colour backgroundColour { 0xff000000 };
    juce::Colour labelBackground { 0xff252525 };
    juce::Colour groupColours[6];
    std::unique_ptr<VxSliderAttachment> depthAttachment, sourceAttachment;
    juce::Value displayRefresh, switchChange;
    juce::String slotLabels[ModSourceNames::numSources];

private:
    void setupAmountKnob();
    int currentSource() const;
    static int groupOf (int source);
    bool acceptsInput() const;
    void linkAndRefresh();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModKnob)
};
