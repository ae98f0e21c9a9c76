#pragma once

#include "gui/toolkit/ShowingWatch.h"

#include "gui/osc/XyControlPoint.h"
#include "gui/toolkit/VxGuiBase.h"
#include "models/OscData.h"

#include <array>
#include <cmath>
#include <vector>

// The XY pad of the vector mixing point: grid, the draggable point and one
// dot per playing voice at its current mixing position.
class VecOsc_XyPanel : public VxGuiBase
{
public:
    explicit VecOsc_XyPanel (OscData* data);
    ~VecOsc_XyPanel() override;

    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback (int id) override;
    void applyColourTheme() override;

    // Places the point at a mixing position (x right, y up) unless it is being dragged.
    void setPointPosition (float x, float y);
    juce::Point<float> pointCentre() const { return point.getBounds().toFloat().getCentre(); }
    bool isDragging() const noexcept { return draggedPoint != nullptr; }
    // Takes a ready batch of voice positions; false when none was ready.
    bool pollTrail();

    float d = 2.0f;
    juce::Rectangle<float> innerArea;
    float pointX = 0.5f, pointY = 0.5f;
    juce::Path gridShape;
    juce::DrawableComposite composite;
    juce::DrawablePath gridDrawable, trailDrawable;
    // Set by the point's press, cleared on release.
    XyControlPoint* draggedPoint = nullptr;
    XyControlPoint point;
    std::vector<VectorTracePoint> trail;
    OscData* data = nullptr;

private:
    void storePointPosition();
    void rebuildGrid();
    void rebuildTrail();

    juce::ComponentDragger dragger;
    std::array<VectorTracePoint, OscData::vectorTraceCapacity> batch {};

    // The voices' trail is polled while the pad can be seen.
    ShowingWatch showingWatch { *this, [this] (bool shown) { pollWhileShown (shown); } };

    void pollWhileShown (bool shown);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_XyPanel)
};
