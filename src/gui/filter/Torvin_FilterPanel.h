#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/filter/FiltCtrlPanel.h"
#include "gui/filter/FiltEnvSrcButton.h"
#include "gui/filter/FiltInputButton.h"
#include "gui/filter/FiltRoutePanel.h"
#include "gui/filter/FiltTypeButton.h"
#include "gui/filter/FilterDispPanel.h"
#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_SvgButton.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

// The FILTER section: two filter units with type, pole count, inputs, sound
// controls, envelope source and envelope depth, the routing strip, the
// response display and the cutoff link of both units. A unit whose type is
// "--" is off and its controls are disabled.
class Torvin_FilterPanel : public VxGuiBase
{
public:
    explicit Torvin_FilterPanel (FilterData& filterData);
    ~Torvin_FilterPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void updateUnitEnablement();
    void updatePoleVisibility (int unit);
    void refreshAfterDelay();
    void setFourthInputLabel (int oscillatorTypeIndex);

    void resized() override;
    void timerCallback (int timerId) override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void initialiseParameters() override;

    void renderTitleImage();
    void rebuildBackground();

    static juce::String bipolarPercentText (double value);

    // One-shot timers of the delayed refreshes; they die with the panel.
    static constexpr int afterAttachTimerId = 1;
    static constexpr int refreshTimerId = 2;
    juce::Colour unitColour (int unit) const noexcept { return themeColour (unit == 0 ? 24 : 25); }

    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<VxCLAF_SvgButton> svgButtonLook;
    juce::Rectangle<float> upperContentArea;
    FilterDispPanel display;
    FiltRoutePanel routePanel;
    FiltCtrlPanel units[2] { FiltCtrlPanel (true), FiltCtrlPanel (false) };
    VxModulatableKnob envDepthKnobs[2] { VxModulatableKnob (2), VxModulatableKnob (2) };
    FiltTypeButton typeSelectors[2];
    VxComboBox poleBoxes[2];
    FiltEnvSrcButton envSourceSelectors[2];
    FiltInputButton inputSelectors[2];
    VxModulatableKnob cutoffLinkKnob { 2 };
    juce::TextButton menuButton;
    float stripDividerY = 0.0f;
    float bottomPartHeight = 0.0f;
    int headerHeight = 10;
    juce::Path dividerPath;
    float displayScale = 1.0f;
    juce::DrawableImage titleImage;
    juce::DrawablePath backgroundPaths[6];
    juce::DrawableComposite backgroundGroup;
    juce::Colour dividerColour { 0xff000000 };
    std::vector<std::unique_ptr<VxComboBoxAttachment>> poleAttachments;

private:
    void setUpKnob (VxModulatableKnob& knob, const juce::String& caption, double fontSize, int thumbRole,
                    const juce::String& tip);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_FilterPanel)
};
