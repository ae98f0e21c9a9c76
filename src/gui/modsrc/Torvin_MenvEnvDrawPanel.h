#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/modsrc/EnvControlPoint.h"
#include "gui/modsrc/SustainPoint.h"
#include "gui/toolkit/VxSlider.h"
#include "gui/toolkit/VxSliderAttachment.h"

class StepSeqData;

// Editor of a step-sequencer unit's multi-point envelope. Points are placed
// with a right click on empty space, dragged, turned from corners into curve
// points and deleted with further right clicks; the sustain marker rides the
// top edge. After each change the drawn curve is sampled into the 1024-level
// table the envelope engine plays, and the points are written into the
// unit's "mpenv_unit" tree of the shared "mpenv_master" tree.
class Torvin_MenvEnvDrawPanel : public juce::Component,
                                public juce::ComponentListener,
                                public juce::MultiTimer,
                                private juce::ValueTree::Listener
{
public:
    enum TimerId { sampleTimer = 0, saveTimer = 1, followTimer = 2 };
    static constexpr int numSamples = 1024;
    static constexpr int maxPoints = 256;

    Torvin_MenvEnvDrawPanel (StepSeqData* data, juce::ValueTree masterTree, int unitIndex);
    ~Torvin_MenvEnvDrawPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void timerCallback (int timerId) override;

    void attachSustainParameter (juce::AudioProcessorValueTreeState& state);
    void createDefaultPoints();
    void resetPoints();
    void createRandomPoints();
    void randomiseOrReset (bool reset) { reset ? resetPoints() : createRandomPoints(); }
    void saveToState();
    void loadFromState (const juce::XmlElement& xml);
    void reloadFromMasterTree();
    juce::ValueTree copyUnitTree() const;
    void updateSustainMarker();

    // Samples the current shape and hands the table to the engine at once,
    // then writes the tree: what the timers do after an edit. Works while
    // the editor is hidden or not yet laid out.
    void commitNow();
    // The table of the current shape (as the engine would get it).
    void sampleShape();

    // The unit's tree was changed by another view of the unit (the docked and
    // the floating editor share it): the points follow it.
    void followTree();

    void sortPoints();
    void setPointLimits();
    void addPointAt (const juce::MouseEvent& e);

    int getNumPoints() const noexcept { return points.size(); }
    EnvControlPoint& getPoint (int i) const noexcept { return *points[i]; }
    const std::array<float, numSamples>& getSamples() const noexcept { return samples; }
    juce::Rectangle<int> getArea() const noexcept { return area; }
    int getPointSize() const noexcept { return pointSize; }
    int getUnitIndex() const noexcept { return unitIndex; }
    juce::String unitTreeName() const { return "mpenv_unit" + juce::String (unitIndex + 1); }

    EnvControlPoint* dragTarget = nullptr;
    SustainPoint sustainMarker;
    VxSlider sustainSlider;

private:
    friend class EnvControlPoint;
    friend class SustainPoint;

    // The layout for a size: drawing area, point size and line widths.
    struct Geometry
    {
        juce::Rectangle<int> area;
        int pointSize = 1;
        float lineThickness = 1.0f, sampleReach = 0.0f;
        int width = 0, height = 0;
    };
    static Geometry geometryFor (int W, int H);
    // Point rectangles: the laid-out bounds, or (not laid out) the ones a
    // layout at a nominal size would give.
    std::vector<juce::Rectangle<int>> pointRects (const Geometry& g) const;
    struct PlacedPoint
    {
        juce::Rectangle<int> bounds;
        bool breakFlag = true;
        int type = MpenvConstrainer::middlePoint;
    };
    // Sorted by centre, the start point first and the end point last.
    static void sortPlaced (std::vector<PlacedPoint>& placed);
    static juce::Path buildCurvePath (const Geometry& g, const std::vector<PlacedPoint>& placed);
    void sampleInto (const Geometry& g);
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override;
    void noteTreeChange (const juce::ValueTree& tree);
    EnvControlPoint* appendPoint (float x, float y, int type, bool isBreak);
    // Points from a unit tree: values checked and kept in range, at most
    // maxPoints, completed to a start and an end point.
    void rebuildPoints (const juce::ValueTree& unitTree);
    // The samples to the engine, unless it already has exactly these.
    void handOver();
    bool sustainShown() const;

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::OwnedArray<EnvControlPoint> points;
    juce::Rectangle<int> area;
    int pointSize = 1;
    float lineThickness = 1.0f;
    float sampleReach = 0.0f;
    int unitIndex;
    juce::ComponentDragger dragger;
    juce::Path curvePath, samplePath;
    std::array<float, numSamples> samples {}, lastHandedOver {};
    bool handedOver = false;
    bool writingTree = false;
    // A mouse edit or a random shape of this view not yet written to the tree.
    bool localEdit = false;
    StepSeqData* data;
    juce::ValueTree masterTree;
    std::unique_ptr<VxSliderAttachment> sustainAttachment;
    juce::Random random;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MenvEnvDrawPanel)
};
