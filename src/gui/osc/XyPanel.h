#pragma once

#include "gui/osc/XyControlPoint.h"
#include "gui/toolkit/VxGuiBase.h"

// The phase-shape pad: a centre cross, the two segments of the phase map
// through the handle, and the handle itself.
class XyPanel : public VxGuiBase
{
public:
    static constexpr int redrawTimer = 0, handOverTimer = 1;

    XyPanel();
    ~XyPanel() override;

    void updateNormalisedFromPoint();
    void rebuildShapePath();
    void rebuildDrawables();
    // Centres the handle at the normalised position (x, y upward).
    void placePoint (float x, float y);

    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;

    juce::Path crossPath, shapePath;
    juce::Rectangle<float> padArea;
    XyControlPoint* draggedPoint = nullptr;
    juce::ComponentDragger dragger;
    juce::DrawablePath crossDrawable, shapeDrawable;
    juce::DrawableComposite background;
    XyControlPoint point;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyPanel)
};
