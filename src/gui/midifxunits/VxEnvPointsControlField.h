#pragma once

#include "gui/midifxunits/ControlPoint.h"
#include "gui/midifxunits/MyConstrainer.h"
#include "gui/toolkit/VxGuiBase.h"

// Breakpoint editor of the velocity curve: draggable points kept in a curve
// tree (edited through the undo manager), the curve drawn through them and
// sampled into a table of 1024 values that goes to the enclosing velocity
// unit panel.
class VxEnvPointsControlField : public VxGuiBase,
                                public juce::ComponentListener,
                                public juce::SettableTooltipClient
{
public:
    static constexpr int tableSize = 1024;
    static constexpr int tableTimer = 0;

    VxEnvPointsControlField (juce::ValueTree curveTree, juce::UndoManager* undo);
    ~VxEnvPointsControlField() override;

    void rebuildFromTree();
    void resetToDefaults();

    void resized() override;
    void updateLayout() override;
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;
    void accentColourChanged() override;
    void timerCallback (int id) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void componentMovedOrResized (juce::Component& c, bool wasMoved, bool wasResized) override;

    // Samples the drawn curve now and hands the table on.
    void updateCurveTable();
    // When a table is still due (the editor was painted less than 300 ms
    // ago), computes it from the current points and hands it on at once.
    void flushPendingTable();

    ControlPoint* findPointAt (juce::Point<int> position) const;
    int indexOf (const ControlPoint* p) const { return points.indexOf (p); }
    void sortPoints();
    juce::Path buildCurvePath() const;

    juce::OwnedArray<ControlPoint> points;
    juce::ValueTree tree;
    juce::UndoManager* undoManager = nullptr;
    ControlPoint* dragTarget = nullptr;
    int dragIndex = -1;
    juce::ComponentDragger dragger;
    MyConstrainer constrainer;
    juce::Path curvePath;
    float strokeThickness = 1.0f;
    int pointSide = 0;
    std::vector<float> table;
    juce::CriticalSection lock;

private:
    ControlPoint* makePoint (bool isBreak, float x, float y, int kind);
    void createDefaultPoints (bool writeTree);
    void addPointAt (const juce::MouseEvent& e);
    void cyclePointAt (juce::Point<int> position);
    void commitDraggedPoint();
    void placePoint (ControlPoint& p) const;
    void handOver();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxEnvPointsControlField)
};
