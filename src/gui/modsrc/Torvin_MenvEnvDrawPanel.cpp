/*
 * Edits the envelope of one unit as a list of points and turns it into a table of samples for the
 * engine. An edit changes the points, sampleTimer then samples the shape and hands it over, and
 * saveTimer writes the points to the unit's child of the master tree; commitNow does all of this
 * at once. Changes made to the tree from elsewhere come back through noteTreeChange, followTimer
 * and followTree. writingTree masks the panel's own writes, and localEdit holds following back
 * until an edit has been saved.
 */
#include "gui/modsrc/Torvin_MenvEnvDrawPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include "gui/toolkit/ColourSteps.h"
#include "models/StepSeqData.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

namespace
{
// The size a shape is sampled at while the editor has none of its own.
constexpr int nominalWidth = 1000, nominalHeight = 300;
// Fractions of the editor's width and height for a point's top left corner, not its centre, which
// is why the start can be slightly negative. At 1000 by 300 the start lands at x = -1 with its
// centre at 14.
constexpr float defaultStartX = -0.0014619883f, defaultEndX = 0.98099416f, defaultY = 0.9057971f;

// NaN and infinity become 0, anything else is clamped, so damaged stored numbers cannot reach the
// layout.
float finiteIn (double v, float lo, float hi)
{
    return std::isfinite (v) ? juce::jlimit (lo, hi, (float) v) : 0.0f;
}
} // namespace

Torvin_MenvEnvDrawPanel::Torvin_MenvEnvDrawPanel (StepSeqData* d, juce::ValueTree master, int unit)
    : unitIndex (juce::jlimit (0, 2, unit)), data (d), masterTree (master)
{
    addChildComponent (sustainMarker);
    sustainMarker.setAlwaysOnTop (true);
    sustainMarker.setMouseCursor (juce::MouseCursor::NoCursor);
    sustainSlider.setRange (0.0, 1.0);
    addChildComponent (sustainSlider);

    const auto unitTree = masterTree.getChildWithName (unitTreeName());
    if (unitTree.isValid())
        rebuildPoints (unitTree);
    else
        createDefaultPoints();
    // Registered once the points exist, so no tree callback can meet a half-built panel. The
    // destructor has to remove it through the same ValueTree object, as listeners belong to that
    // object and not to the shared data.
    masterTree.addListener (this);
}

Torvin_MenvEnvDrawPanel::~Torvin_MenvEnvDrawPanel()
{
    masterTree.removeListener (this);
    stopTimer (followTimer);
    // An edit still waiting for its timers is not lost with the editor.
    const bool pending = isTimerRunning (sampleTimer) || isTimerRunning (saveTimer);
    stopTimer (sampleTimer);
    stopTimer (saveTimer);
    if (pending)
        commitNow();
    sustainAttachment.reset();
    dragTarget = nullptr;
    points.clear();
}

void Torvin_MenvEnvDrawPanel::attachSustainParameter (juce::AudioProcessorValueTreeState& state)
{
    // The old attachment goes first, so the slider is never tied to two at once. A missing
    // parameter leaves the slider unattached.
    sustainAttachment.reset();
    const auto id = ParameterIds::stepSequencer (unitIndex + 1, "_sustainpos");
    if (state.getParameter (id) != nullptr)
        sustainAttachment = std::make_unique<VxSliderAttachment> (state, id, sustainSlider);
}

EnvControlPoint* Torvin_MenvEnvDrawPanel::appendPoint (float x, float y, int type, bool isBreak)
{
    // The array owns the point. Its type is kept both in the point and in its constrainer, and the
    // two must stay equal. No bounds are set here, so the caller has to lay the point out.
    auto* p = points.add (new EnvControlPoint (*this));
    p->xFactor = x;
    p->yFactor = y;
    p->pointType = type;
    p->constrainer.pointType = type;
    p->breakFlag = isBreak;
    p->setMouseCursor (juce::MouseCursor::NoCursor);
    p->addComponentListener (this);
    addChildComponent (p);
    p->setVisible (isEnabled());
    return p;
}

void Torvin_MenvEnvDrawPanel::createDefaultPoints()
{
    appendPoint (defaultStartX, defaultY, MpenvConstrainer::startPoint, true);
    appendPoint (defaultEndX, defaultY, MpenvConstrainer::endPoint, true);
}

void Torvin_MenvEnvDrawPanel::resetPoints()
{
    {
        const juce::ScopedLock sl (lock);
        // dragTarget points into the list, so it has to be cleared before the points are deleted.
        dragTarget = nullptr;
        points.clear();
        createDefaultPoints();
    }
    // Gives the new points their bounds; commitNow then stops the timer that resized started and
    // does its work directly.
    resized();
    commitNow();
}

void Torvin_MenvEnvDrawPanel::createRandomPoints()
{
    // Keeps followTree from replacing the random shape before saveToState has stored it.
    localEdit = true;
    {
        const juce::ScopedLock sl (lock);
        dragTarget = nullptr;
        points.clear();
        appendPoint (defaultStartX, defaultY, MpenvConstrainer::startPoint, true);
        random.setSeedRandomly();
        // n is 2 to 31 and m is 0 to 11. There are n break points and k curve points, k being 1
        // when m is 0 and otherwise at most half of n: n = 9 and m = 7 give k = 4, so 13 points
        // between start and end. Their x values are in no order until resized sorts them.
        const int n = juce::jmax (2, random.nextInt (32));
        const int m = random.nextInt (12);
        const int k = m == 0 ? 1 : juce::jmin (n / 2, m);
        for (int i = 0; i < n + k; ++i)
        {
            const float f1 = random.nextFloat();
            const float f2 = random.nextFloat();
            appendPoint (0.025f + 0.94f * f1, 0.11f + 0.78f * f2, MpenvConstrainer::middlePoint, i < n);
        }
        appendPoint (defaultEndX, defaultY, MpenvConstrainer::endPoint, true);
    }
    resized();
    // While the panel is showing, the sample timer started by resized does this work; a hidden
    // panel commits at once.
    if (! ShowingWatch::isShowing (*this))
        commitNow();
}

void Torvin_MenvEnvDrawPanel::saveToState()
{
    localEdit = false;
    juce::ValueTree tree (unitTreeName());
    for (int i = 0; i < points.size(); ++i)
    {
        const auto* p = points[i];
        // Reading goes by the order of the children, not by their names, so the order of the
        // points in the list is what gets stored.
        juce::ValueTree point ("poinst" + juce::String (i + 1));
        point.setProperty ("xfactor", (double) p->xFactor, nullptr);
        point.setProperty ("yfactor", (double) p->yFactor, nullptr);
        point.setProperty ("breakflag", p->breakFlag, nullptr);
        point.setProperty ("ptype", p->pointType, nullptr);
        tree.appendChild (point, nullptr);
    }

    const juce::ScopedValueSetter<bool> writing (writingTree, true);
    auto existing = masterTree.getChildWithName (unitTreeName());
    if (existing.isValid())
    {
        // The copy replaces every property of the existing tree, so the preset name is taken out
        // first and put back afterwards.
        const auto name = existing.getProperty ("presetname");
        existing.copyPropertiesAndChildrenFrom (tree, nullptr);
        if (! name.isVoid())
            existing.setProperty ("presetname", name, nullptr);
    }
    else if (masterTree.isValid())
    {
        masterTree.appendChild (tree, nullptr);
    }
}

void Torvin_MenvEnvDrawPanel::loadFromState (const juce::XmlElement& xml)
{
    // Loading needs a unit tree that already exists in the master tree; without one the call does
    // nothing. Invalid XML leaves that tree as it was, and the points are rebuilt from it.
    auto unitTree = masterTree.getChildWithName (unitTreeName());
    if (! unitTree.isValid())
        return;

    {
        const juce::ScopedLock sl (lock);
        const auto loaded = juce::ValueTree::fromXml (xml);
        const juce::ScopedValueSetter<bool> writing (writingTree, true);
        if (loaded.isValid())
            unitTree.copyPropertiesAndChildrenFrom (loaded, nullptr);
    }
    rebuildPoints (unitTree);
    // Before the first layout there is nothing to place, and sampling does not need bounds because
    // it works from the stored fractions.
    if (area.getWidth() > 0)
        resized();
    commitNow();
}

// Replaces the points with those stored in the tree, up to maxPoints, and makes sure that at least
// two exist. The caller still has to run the layout, since new points have no bounds.
void Torvin_MenvEnvDrawPanel::rebuildPoints (const juce::ValueTree& unitTree)
{
    {
        const juce::ScopedLock sl (lock);
        dragTarget = nullptr;
        points.clear();
        for (int i = 0; i < unitTree.getNumChildren() && i < maxPoints; ++i)
        {
            const auto child = unitTree.getChild (i);
            // Values are read through text because a tree that came from XML holds strings, while
            // one written by saveToState holds numbers and booleans.
            const auto number = [&child] (const char* name) { return child.getProperty (name).toString().getDoubleValue(); };
            appendPoint (finiteIn (number ("xfactor"), -0.1f, 1.1f), finiteIn (number ("yfactor"), -0.1f, 1.1f),
                         juce::jlimit (0, 2, child.getProperty ("ptype").toString().getIntValue()),
                         child.getProperty ("breakflag").toString().getIntValue() != 0
                             || child.getProperty ("breakflag").toString().equalsIgnoreCase ("true"));
        }

        // An empty tree gets the default start and end. With a single stored point the defaults
        // are added behind it, and the move turns point, start, end into start, point, end.
        if (points.size() < 2)
        {
            createDefaultPoints();
            if (points.size() == 3)
                points.move (0, 1);
        }
        else if (points.size() == 2)
        {
            // Two points can only be the two ends, whatever type was stored. With three or more
            // the stored types are kept.
            points[0]->pointType = points[0]->constrainer.pointType = MpenvConstrainer::startPoint;
            points[1]->pointType = points[1]->constrainer.pointType = MpenvConstrainer::endPoint;
        }
    }
}

void Torvin_MenvEnvDrawPanel::reloadFromMasterTree()
{
    // The state's own table stays with the engine until the shape is edited.
    const auto unitTree = masterTree.getChildWithName (unitTreeName());
    if (unitTree.isValid())
    {
        rebuildPoints (unitTree);
        if (area.getWidth() > 0)
            resized();
        return;
    }
    {
        const juce::ScopedLock sl (lock);
        dragTarget = nullptr;
        points.clear();
        createDefaultPoints();
    }
    resized();
    commitNow();
}

juce::ValueTree Torvin_MenvEnvDrawPanel::copyUnitTree() const
{
    const auto unitTree = masterTree.getChildWithName (unitTreeName());
    // The copy is detached, so changing it does not touch the state. Without a unit tree the
    // result is an invalid tree.
    return unitTree.isValid() ? unitTree.createCopy() : juce::ValueTree();
}

bool Torvin_MenvEnvDrawPanel::sustainShown() const
{
    if (data == nullptr)
        return false;
    const auto& u = data->units[unitIndex];
    // The marker has a meaning only when sustain and retrigger are both on.
    return u.sustainOn.load() && u.retrigger.load();
}

void Torvin_MenvEnvDrawPanel::updateSustainMarker()
{
    sustainMarker.setVisible (sustainShown() && isEnabled());
    repaint();
}

// Works out all measures from a size alone, so the screen and the sampling share one layout rule.
// At 1000 by 300 the gap is 15 and the top trim 21, which makes the area x = 15, y = 36, 970 by
// 249; pointSize is 30, sampleReach 18 and the line thickness is capped at 2.
Torvin_MenvEnvDrawPanel::Geometry Torvin_MenvEnvDrawPanel::geometryFor (int W, int H)
{
    Geometry g;
    g.width = W;
    g.height = H;
    const int gap = (int) (0.05f * (float) H);
    auto a = juce::Rectangle<int> (gap, gap, juce::jmax (W - 2 * gap, 0), juce::jmax (H - 2 * gap, 0));
    const int d = juce::jmin (a.getHeight(), (int) (0.08f * (float) a.getHeight()));
    g.area = a.withTrimmedTop (d);
    g.lineThickness = juce::jlimit (1.0f, 2.0f, 0.012f * (float) H);
    g.pointSize = juce::roundToInt (0.1f * (float) H);
    g.sampleReach = 0.06f * (float) H;
    return g;
}

void Torvin_MenvEnvDrawPanel::resized()
{
    const auto g = geometryFor (getWidth(), getHeight());
    area = g.area;
    lineThickness = g.lineThickness;
    pointSize = g.pointSize;
    sampleReach = g.sampleReach;

    const int sw = juce::jmax ((int) (1.1f * (float) pointSize), 0);
    sustainMarker.setBounds ((int) ((float) area.getWidth() * (float) sustainSlider.getValue()), 0, sw, area.getY());
    sustainMarker.constrainer.limits = { area.getX(), area.getY() / 2, area.getWidth(), 0 };

    const auto rects = pointRects (g);
    for (int i = 0; i < points.size(); ++i)
        points[i]->setBounds (rects[(size_t) i]);

    // Has to follow setBounds, because both the sorting and the limits are taken from the points'
    // current bounds.
    setPointLimits();
    samplePath = curvePath;
    samplePath.closeSubPath();
    startTimer (sampleTimer, 200);
}

std::vector<juce::Rectangle<int>> Torvin_MenvEnvDrawPanel::pointRects (const Geometry& g) const
{
    std::vector<juce::Rectangle<int>> rects;
    const int bottomY = g.area.getBottom() - (int) (0.5f * (float) g.pointSize);
    const int snap = juce::jmax (2, (int) (0.21f * (float) g.pointSize));
    for (auto* p : points)
    {
        juce::Rectangle<int> r ((int) (p->xFactor * (float) g.width), (int) (p->yFactor * (float) g.height), g.pointSize, g.pointSize);
        // A point close to the bottom, or below it, is set with its centre on the bottom of the
        // area. At height 300 bottomY is 270 and snap is 6, so the default y of 271 becomes 270.
        if (bottomY - r.getY() <= snap)
            r.setY (bottomY);
        rects.push_back (r);
    }
    return rects;
}

// Orders the points by the centre of their current bounds, then forces the start point to the
// front and the end point to the back, even if another point lies further out. Points with equal
// centres may swap here, while sortPlaced keeps them in list order.
void Torvin_MenvEnvDrawPanel::sortPoints()
{
    std::sort (points.begin(), points.end(), [] (const EnvControlPoint* a, const EnvControlPoint* b)
               { return a->getBounds().getCentreX() < b->getBounds().getCentreX(); });

    if (! points.isEmpty() && points.getFirst()->pointType != MpenvConstrainer::startPoint)
        for (int i = 0; i < points.size(); ++i)
            if (points[i]->pointType == MpenvConstrainer::startPoint)
            {
                points.move (i, 0);
                break;
            }
    if (! points.isEmpty() && points.getLast()->pointType != MpenvConstrainer::endPoint)
        for (int i = 0; i < points.size(); ++i)
            if (points[i]->pointType == MpenvConstrainer::endPoint)
            {
                points.move (i, points.size() - 1);
                break;
            }
}

void Torvin_MenvEnvDrawPanel::setPointLimits()
{
    sortPoints();
    const int h = (int) (0.5f * (float) pointSize);
    for (int i = 0; i < points.size(); ++i)
    {
        auto* p = points[i];
        if (p->pointType == MpenvConstrainer::startPoint)
            p->constrainer.limits = { area.getX(), area.getY(), 0, area.getHeight() };
        else if (p->pointType == MpenvConstrainer::endPoint)
            p->constrainer.limits = { area.getRight(), area.getY(), 0, area.getHeight() };
        else if (i > 0 && i + 1 < points.size())
        {
            const auto prev = points[i - 1]->getBounds(), next = points[i + 1]->getBounds();
            // The limits are meant for the centre and end one pixel inside the neighbours'
            // centres. With pointSize 30, neighbours at x = 100 and 200 give c = 116 and e = 214.
            // When the neighbours are too close, c exceeds e and the width becomes 0.
            const int c = prev.getRight() - h + 1, e = next.getX() + h - 1;
            p->constrainer.limits = { juce::jmin (c, e), area.getY(), juce::jmax (e - c, 0), area.getHeight() };
        }
    }
}

// The same ordering as sortPoints, but on plain copies, so that sampling at another size does not
// disturb the order of the components.
void Torvin_MenvEnvDrawPanel::sortPlaced (std::vector<PlacedPoint>& placed)
{
    std::stable_sort (placed.begin(), placed.end(), [] (const PlacedPoint& a, const PlacedPoint& b)
                      { return a.bounds.getCentreX() < b.bounds.getCentreX(); });
    auto moveType = [&placed] (int type, bool toFront)
    {
        auto it = std::find_if (placed.begin(), placed.end(), [type] (const PlacedPoint& p) { return p.type == type; });
        if (it == placed.end())
            return;
        // Copied before the erase, which invalidates the iterator.
        const auto item = *it;
        placed.erase (it);
        placed.insert (toFront ? placed.begin() : placed.end(), item);
    };
    if (! placed.empty() && placed.front().type != MpenvConstrainer::startPoint)
        moveType (MpenvConstrainer::startPoint, true);
    if (! placed.empty() && placed.back().type != MpenvConstrainer::endPoint)
        moveType (MpenvConstrainer::endPoint, false);
}

// Break points are joined to the path as corners, while the others only pull the curve as
// quadratic control points. Two control points in a row meet halfway: a break at (0, 100),
// controls at (50, 0) and (100, 0) and a break at (150, 100) give one curve ending at (75, 0) and
// a second ending at (150, 100). The list must already be sorted, and an empty one gives an empty
// path.
juce::Path Torvin_MenvEnvDrawPanel::buildCurvePath (const Geometry& g, const std::vector<PlacedPoint>& rects)
{
    juce::Path path;
    if (rects.empty())
        return path;

    std::vector<juce::Point<float>> c;
    for (const auto& r : rects)
        c.push_back (r.bounds.toFloat().getCentre());

    path.startNewSubPath (0.0f, c[0].y);
    path.lineTo (c[0]);
    const size_t n = c.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (rects[i].breakFlag)
        {
            path.lineTo (c[i]);
            continue;
        }
        juce::Point<float> end;
        if (i + 1 < n)
            end = rects[i + 1].breakFlag ? c[i + 1] : (c[i] + c[i + 1]) * 0.5f;
        else
            end = { (float) g.width, rects[0].bounds.getX() >= 2 ? (float) g.height : c[0].y };
        path.quadraticTo (c[i], end);
    }
    return path;
}

void Torvin_MenvEnvDrawPanel::paint (juce::Graphics& gr)
{
    // A drag moves bounds without touching the list, so the order is renewed before the curve is
    // built from it.
    sortPoints();
    const bool enabled = isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
    if (enabled)
    {
        const auto g = geometryFor (getWidth(), getHeight());
        std::vector<PlacedPoint> rects;
        for (auto* p : points)
            rects.push_back ({ p->getBounds(), p->breakFlag, p->pointType });
        curvePath = buildCurvePath (g, rects);
        gr.setColour (ColourSteps::scaled (palette->getFixedColour (1068), 1.0f / 1.3f));
        gr.strokePath (curvePath, juce::PathStrokeType (lineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        if (sustainShown())
        {
            const float m = (float) sustainMarker.getBounds().getCentreX();
            gr.setColour (juce::Colour (0xFFDDDDDD));
            gr.drawLine (m, (float) area.getY(), m, (float) area.getBottom(), lineThickness);
        }
        samplePath = curvePath;
        if (! points.isEmpty())
            samplePath.lineTo ((float) getWidth(), (float) points.getLast()->getBounds().getCentreY());
    }
    // A running timer is left alone, so that frequent repaints cannot keep pushing the sampling
    // back.
    if (! isTimerRunning (sampleTimer))
        startTimer (sampleTimer, 300);
}

void Torvin_MenvEnvDrawPanel::sampleInto (const Geometry& g)
{
    // The points stand where a layout at the sampling size puts them, taken
    // from their stored fractions, so every view of a unit (docked, floating,
    // hidden or not laid out) gives the engine the same table.
    std::vector<PlacedPoint> rects;
    const auto r = pointRects (g);
    for (int i = 0; i < points.size(); ++i)
        rects.push_back ({ r[(size_t) i], points[i]->breakFlag, points[i]->pointType });
    sortPlaced (rects);

    // The path is built from the stored fractions, which a drag updates only on release, and not
    // from the bounds on screen as in paint.
    auto path = buildCurvePath (g, rects);
    if (! rects.empty())
        path.lineTo ((float) g.width, rects.back().bounds.toFloat().getCentreY());

    const auto a = g.area;
    const float step = (float) a.getWidth() / (float) juce::jmax (numSamples - 1, 1);
    const float h = (float) juce::jmax (a.getHeight(), 1);

    for (int i = 0; i < numSamples; ++i)
    {
        const float x = juce::jlimit ((float) a.getX(), (float) (a.getRight() - 1), (float) a.getX() + (float) i * step);
        // The probe reaches below the area so that a curve dipping under the bottom is still hit
        // and reads as 0. A probe that hits nothing leaves y at 0, which comes out as the top
        // value.
        const juce::Line<float> probe (x, (float) a.getY(), x, (float) a.getBottom() + g.sampleReach);
        float y = 0.0f;
        for (juce::PathFlatteningIterator it (path); it.next();)
        {
            juce::Point<float> hit;
            if (juce::Line<float> (it.x1, it.y1, it.x2, it.y2).intersects (probe, hit))
            {
                y = hit.y;
                break;
            }
        }
        // With the area's top at 36, height 249 and a reach of 18, a hit at 160.5 gives 0.5 +
        // 0.072 = 0.572, the top gives about 1.072 and the bottom 0. Table values can therefore
        // exceed 1.
        float v = 1.0f - juce::jmax (y - (float) a.getY(), 0.0f) / h;
        if (v < 0.0f)
            v = 0.0f;
        else
        {
            v = juce::jmin (v, 1.0f);
            if (v > 0.0f)
                v += g.sampleReach / h;
        }
        // Every value above 0 has been raised by about 0.072, so the cut at 0.078 flattens only
        // what lies within about 1.4 pixels of the bottom. NaN also ends up as 0.
        if (! std::isfinite (v) || v < 0.078f)
            v = 0.0f;
        samples[(size_t) i] = v;
    }
}

void Torvin_MenvEnvDrawPanel::sampleShape()
{
    sampleInto (geometryFor (nominalWidth, nominalHeight));
}

void Torvin_MenvEnvDrawPanel::handOver()
{
    // The engine's table must have exactly the sampled length, otherwise nothing is handed over.
    if (data == nullptr || data->tableSize != numSamples)
        return;
    // An unchanged shape is not sent again, which matters because repaints also lead here through
    // the sample timer.
    if (handedOver && samples == lastHandedOver)
        return;
    // The shape is remembered only on success, so a refused table is tried again at the next call.
    if (data->replaceEnvelopeTable (samples.data(), numSamples, unitIndex))
    {
        lastHandedOver = samples;
        handedOver = true;
    }
}

// Does the work of both timers right away. They are stopped first so that it does not run a second
// time.
void Torvin_MenvEnvDrawPanel::commitNow()
{
    stopTimer (sampleTimer);
    stopTimer (saveTimer);
    sampleShape();
    handOver();
    saveToState();
}

void Torvin_MenvEnvDrawPanel::timerCallback (int timerId)
{
    if (timerId == sampleTimer)
    {
        // These timers repeat by nature, so each branch stops its own to act once. Restarting
        // sampleTimer on each edit merges quick edits into one sampling, and saving follows 200 ms
        // after it.
        stopTimer (sampleTimer);
        sampleShape();
        // Handed over whether or not the page is showing: a hidden page's
        // shape is the one the engine has to play.
        handOver();
        startTimer (saveTimer, 200);
    }
    else if (timerId == saveTimer)
    {
        stopTimer (saveTimer);
        saveToState();
    }
    else if (timerId == followTimer)
    {
        stopTimer (followTimer);
        followTree();
    }
}

// Reacts to the master tree itself and to this unit's subtree; changes inside other units are
// ignored. The short timer gathers the many callbacks of one load into a single followTree.
void Torvin_MenvEnvDrawPanel::noteTreeChange (const juce::ValueTree& tree)
{
    if (writingTree)
        return;
    const auto unitTree = masterTree.getChildWithName (unitTreeName());
    if (tree == masterTree || (unitTree.isValid() && (tree == unitTree || tree.isAChildOf (unitTree))))
        startTimer (followTimer, 1);
}

void Torvin_MenvEnvDrawPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&) { noteTreeChange (tree); }
void Torvin_MenvEnvDrawPanel::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) { noteTreeChange (parent); }
void Torvin_MenvEnvDrawPanel::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) { noteTreeChange (parent); }

void Torvin_MenvEnvDrawPanel::followTree()
{
    // An edit of this view still waiting for its timers is not thrown away:
    // it is written first, and the tree followed after that.
    if (dragTarget != nullptr || localEdit)
    {
        // Tries again later; saveToState clears localEdit once the edit is stored.
        startTimer (followTimer, 250);
        return;
    }
    stopTimer (saveTimer);
    const auto unitTree = masterTree.getChildWithName (unitTreeName());
    // If the unit tree has been removed, the current points stay as they are.
    if (! unitTree.isValid())
        return;
    rebuildPoints (unitTree);
    if (area.getWidth() > 0)
        resized();
    sampleShape();
    // Marks the sampled shape as handed over without sending it, so the engine keeps the table it
    // has until the sampled shape differs from this one.
    lastHandedOver = samples;
    handedOver = true;
    stopTimer (sampleTimer);
    repaint();
}

void Torvin_MenvEnvDrawPanel::mouseDown (const juce::MouseEvent& e)
{
    localEdit = true;
    // Buttons other than the right one only drag, and only when dragTarget is already set. The
    // right button edits: on empty ground it adds a point, on a middle break point it makes a
    // curve point, and on a curve point it deletes it. Start and end points are left alone.
    if (! e.mods.isRightButtonDown())
    {
        if (dragTarget != nullptr)
            dragger.startDraggingComponent (dragTarget, e.getEventRelativeTo (dragTarget));
        return;
    }

    EnvControlPoint* hit = nullptr;
    for (auto* p : points)
        if (p->getBounds().contains (e.getPosition()))
        {
            hit = p;
            break;
        }

    if (hit == nullptr)
    {
        addPointAt (e);
        return;
    }

    if (points.size() >= 2 && hit->pointType == MpenvConstrainer::middlePoint)
    {
        if (hit->breakFlag)
        {
            hit->breakFlag = false;
            dragTarget = hit;
        }
        else
        {
            // removeObject deletes the point, so a drag target pointing at it has to be dropped
            // first.
            if (dragTarget == hit)
                dragTarget = nullptr;
            points.removeObject (hit);
            setPointLimits();
        }
    }
    repaint();
}

void Torvin_MenvEnvDrawPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (dragTarget != nullptr)
        dragger.dragComponent (dragTarget, e.getEventRelativeTo (dragTarget), &dragTarget->constrainer);
}

void Torvin_MenvEnvDrawPanel::mouseUp (const juce::MouseEvent&)
{
    localEdit = true;
    if (dragTarget != nullptr)
    {
        // Stores the top left corner as a fraction, matching how pointRects places it. The lower
        // bound of 10 avoids a division by zero in a panel without size.
        dragTarget->xFactor = (float) dragTarget->getX() / (float) juce::jmax (getWidth(), 10);
        dragTarget->yFactor = (float) dragTarget->getY() / (float) juce::jmax (getHeight(), 10);
    }
    setPointLimits();
    dragTarget = nullptr;
    startTimer (sampleTimer, 200);
}

void Torvin_MenvEnvDrawPanel::addPointAt (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();
    // Clicks outside the area and clicks on a full list are ignored.
    if (! area.contains (pos) || points.size() >= maxPoints)
        return;

    const float W = (float) juce::jmax (getWidth(), 10), H = (float) juce::jmax (getHeight(), 10);
    auto* p = appendPoint ((float) pos.x / W, (float) pos.y / H, MpenvConstrainer::middlePoint, true);
    p->setVisible (true);
    // The fractions above come from the click itself, while the bounds are centred on it. As the
    // drag target, the point gets its true corner stored on release: a click at 400 of 1000 with
    // pointSize 30 sets x = 385 and then stores 0.385.
    dragTarget = p;
    const int cx = juce::roundToInt ((float) getWidth() * p->xFactor), cy = juce::roundToInt ((float) getHeight() * p->yFactor);
    p->setBounds (cx - pointSize / 2, cy - pointSize / 2, pointSize, pointSize);
    setPointLimits();
    repaint();
}

void Torvin_MenvEnvDrawPanel::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    // The curve is drawn by this panel from the bounds of the points, so moving a child has to
    // repaint the parent.
    if (wasMoved)
        repaint();
}

void Torvin_MenvEnvDrawPanel::enablementChanged()
{
    const bool on = isEnabled();
    for (auto* p : points)
        p->setVisible (on);
    // Turned off for the panel and its children together, so a disabled editor lets clicks through
    // to what lies behind it.
    setInterceptsMouseClicks (on, on);
    updateSustainMarker();
}
