#pragma once

#include "engine/midifx/models/MidiFxVeloData.h"
#include "gui/midifxunits/VeloShapePanel.h"
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"
#include "gui/toolkit/VxMidiFxNumbBox.h"

// Unit panel of the velocity effect: the curve, the random amount and the
// velocity range it works on. Each curve table the editor delivers reaches
// the model 10 ms later, or at once when the panel closes before that.
class VxMidiFX_Velo : public VxMidiFX_UnitPanel
{
public:
    static constexpr int handOverTimer = 1;

    VxMidiFX_Velo (juce::ValueTree curveTree, juce::UndoManager* undo, MidiFxVeloData* model);
    ~VxMidiFX_Velo() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void setCurveTable (const std::vector<float>& newTable);

    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int id) override;

    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    VxEnvPointsControlField& curveEditor() { return shapePanel.curveEditor; }

    VeloShapePanel shapePanel;
    juce::Label rndLabel, rangeLabel;
    VxMidiFxNumbBox rndBox { "----" };
    VxMidiFxNumbBox hiBox { "----" };
    VxMidiFxNumbBox loBox { "----" };
    juce::Label hiLabel, loLabel;
    juce::ValueTree curve;
    juce::UndoManager* undoManager = nullptr;
    MidiFxVeloData* veloModel = nullptr;
    std::vector<float> curveTable;

protected:
    void addUnitChildren (juce::ValueTree& unitTree) override;

private:
    void handOverCurve();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_Velo)
};
