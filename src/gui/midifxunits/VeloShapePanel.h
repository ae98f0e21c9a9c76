#pragma once

#include "gui/midifxunits/VxEnvPointsControlField.h"
#include "gui/toolkit/VxGuiBase.h"

// Frame of the velocity curve: the grid behind the curve editor, which it
// hides while disabled.
class VeloShapePanel : public VxGuiBase
{
public:
    VeloShapePanel (juce::ValueTree curveTree, juce::UndoManager* undo);
    ~VeloShapePanel() override;

    void resized() override;
    void updateLayout() override;
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;
    void enablementChanged() override;

    VxEnvPointsControlField curveEditor;
    juce::Rectangle<int> inner;
    float displayScale = 1.0f;
    juce::Path coarseGrid, fineGrid;
    juce::Image background;
    juce::CriticalSection imageLock;

private:
    void renderBackground();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeloShapePanel)
};
