#pragma once

#include "gui/toolkit/ShowingWatch.h"

#include "gui/toolkit/VxGuiBase.h"
#include "gui/vecosc/VecPathPoint.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"

#include <array>
#include <vector>

// The five-point path of the vector mixing point: the user drags the points
// "0" to "4"; all five are stored in the synth data shortly after a drag.
// Also shows the playing voices' mixing positions.
class VecOsc_PathPanel : public VxGuiBase
{
public:
    static constexpr int numPoints = 5;

    VecOsc_PathPanel (SynthGlobalData* synthData, OscData* oscData);
    ~VecOsc_PathPanel() override;

    void updatePointsFromData();
    void setPointsToDefaults();
    void setPathMode (int mode);
    void updatePathDrawing();
    void updatePositionTrail();
    void storeDraggedPointPosition();
    void storePathPoints();
    bool pollTrail();

    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback (int id) override;
    void applyColourTheme() override;

    static juce::Point<float> defaultPoint (int i);
    juce::Colour pathColour() const;

    juce::Path gridShape, pathLine;
    float d = 2.0f;
    int pathMode = 0;
    juce::Rectangle<float> innerArea;
    juce::ComponentDragger dragger;
    juce::DrawablePath gridDrawable, pathDrawable;
    juce::DrawableComposite composite;
    juce::DrawablePath trailDrawable;
    std::unique_ptr<VecPathPoint> points[numPoints];
    std::vector<VectorTracePoint> trail;
    juce::Rectangle<float> trailArea;
    float trailDotSize = 2.0f;
    VecPathPoint* draggedPoint = nullptr;
    SynthGlobalData* synthData = nullptr;
    OscData* oscData = nullptr;

private:
    std::array<VectorTracePoint, OscData::vectorTraceCapacity> batch {};

    // The voices' trail is polled while the panel can be seen.
    ShowingWatch showingWatch { *this, [this] (bool shown) { pollWhileShown (shown); } };

    void pollWhileShown (bool shown);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_PathPanel)
};
