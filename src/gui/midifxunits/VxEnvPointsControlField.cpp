/*
 * Edits a curve through draggable points and turns it into a lookup table. Mouse actions change
 * the point components and the matching tree children; moving a point triggers a repaint, which
 * sorts the points, draws the path and starts a 300 ms timer. When the timer fires, the path is
 * sampled and the table goes to the nearest enclosing VxMidiFX_Velo. Point i and tree child i are
 * treated as the same point, so both orders must change together. Positions are stored as factors
 * of the field's size, with y counted downwards.
 */
#include "gui/midifxunits/VxEnvPointsControlField.h"

#include "gui/midifxunits/VxMidiFX_Velo.h"

namespace
{
// A stored factor: finite and within 0..1.
float readFactor (const juce::ValueTree& child, const juce::Identifier& id)
{
    // Reading through text accepts numbers and strings alike. A missing property gives 0, "1.7"
    // gives 1, and an infinite or NaN value gives 0.
    const auto v = (float) child.getProperty (id).toString().getDoubleValue();
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}
} // namespace

VxEnvPointsControlField::VxEnvPointsControlField (juce::ValueTree curveTree, juce::UndoManager* undo)
    : tree (curveTree), undoManager (undo), table ((size_t) tableSize, 0.0f)
{
    setTooltip ("Right-click a blank space, adding a control point.  Right-click a control point, break > curve > delete");
    // An empty valid tree is first filled with the default points, and the rebuild below then
    // replaces these components with ones read from the tree. With an invalid tree the defaults
    // exist only as components.
    if (! tree.isValid() || tree.getNumChildren() == 0)
        createDefaultPoints (true);
    if (tree.isValid())
        rebuildFromTree();
}

VxEnvPointsControlField::~VxEnvPointsControlField()
{
    // Unregisters from the points while this listener is still whole; the points themselves are
    // deleted later with the array.
    stopTimer (tableTimer);
    for (auto* p : points)
        p->removeComponentListener (this);
}

ControlPoint* VxEnvPointsControlField::makePoint (bool isBreak, float x, float y, int kind)
{
    // The array owns the point and appends it at the end, so callers that need another position
    // move it afterwards. Registering as listener is what makes later moves repaint the curve.
    auto* p = points.add (new ControlPoint());
    addAndMakeVisible (p);
    p->setBreakPoint (isBreak);
    p->xFactor = x;
    p->yFactor = y;
    p->kind = kind;
    p->colour = juce::Colour (accentColour);
    p->setMouseCursor (juce::MouseCursor::NoCursor);
    p->addComponentListener (this);
    return p;
}

void VxEnvPointsControlField::createDefaultPoints (bool writeTree)
{
    // Since y counts downwards, (0, 1) is the lower left corner and (1, 0) the upper right: a
    // rising straight line.
    makePoint (true, 0.0f, 1.0f, ControlPoint::startPoint);
    makePoint (true, 1.0f, 0.0f, ControlPoint::endPoint);
    if (! writeTree || ! tree.isValid())
        return;

    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    tree.removeAllChildren (undoManager);
    // This is a temporary holder. Copying from it gives the tree the two children and removes
    // properties the holder lacks, but leaves the tree's own type unchanged.
    juce::ValueTree shape ("wsshape");
    for (int i = 0; i < 2; ++i)
    {
        juce::ValueTree child ("point" + juce::String (i + 1));
        child.setProperty ("xfactor", i == 0 ? 0.0 : 1.0, nullptr);
        child.setProperty ("yfactor", i == 0 ? 1.0 : 0.0, nullptr);
        child.setProperty ("breakflag", true, nullptr);
        shape.appendChild (child, nullptr);
    }
    tree.copyPropertiesAndChildrenFrom (shape, undoManager);
}

void VxEnvPointsControlField::rebuildFromTree()
{
    const juce::ScopedLock sl (lock);
    // Points are read from a snapshot, so the loop does not depend on the live tree.
    const auto copy = tree.isValid() ? tree.createCopy() : juce::ValueTree();
    const int n = copy.getNumChildren();

    // The points are about to be deleted, so a drag in progress must not keep a pointer to one.
    dragTarget = nullptr;
    dragIndex = -1;
    for (auto* p : points)
        p->removeComponentListener (this);
    points.clear();

    if (n < 2)
    {
        // A curve needs its two ends: a tree with fewer points gets the
        // default curve.
        createDefaultPoints (tree.isValid());
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const auto child = copy.getChild (i);
            // The flag is parsed as an integer: a stored bool converts to "1" or "0".
            const bool isBreak = child.getProperty ("breakflag").toString().getIntValue() != 0;
            // Kind follows from position, not from stored data: first child is the start, last is
            // the end. Both ends become break points whatever their flag says.
            const int kind = i == 0 ? ControlPoint::startPoint : (i == n - 1 ? ControlPoint::endPoint : ControlPoint::middlePoint);
            makePoint (isBreak || kind != ControlPoint::middlePoint, readFactor (child, "xfactor"),
                       readFactor (child, "yfactor"), kind);
        }
    }
    updateLayout();
    repaint();
}

void VxEnvPointsControlField::resetToDefaults()
{
    const juce::ScopedLock sl (lock);
    dragTarget = nullptr;
    dragIndex = -1;
    for (auto* p : points)
        p->removeComponentListener (this);
    points.clear();
    createDefaultPoints (true);
    updateLayout();
    repaint();
}

void VxEnvPointsControlField::resized()
{
    updateLayout();
}

void VxEnvPointsControlField::updateLayout()
{
    // Bounds are centred on the factor position. In a field of 300 x 200 a point is 20 wide, so
    // xFactor 0.5 gives a left edge of 150 - 10 = 140. End points at factor 0 or 1 lie half
    // outside the field.
    const int W = getWidth(), H = getHeight();
    pointSide = (int) (0.1f * (float) H);
    strokeThickness = juce::jmax (1.0f, 0.017f * (float) H);
    for (auto* p : points)
        p->setBounds ((int) ((float) W * p->xFactor) - pointSide / 2, (int) ((float) H * p->yFactor) - pointSide / 2,
                      pointSide, pointSide);
}

void VxEnvPointsControlField::placePoint (ControlPoint& p) const
{
    p.setBounds (juce::roundToInt ((float) getWidth() * p.xFactor) - pointSide / 2,
                 juce::roundToInt ((float) getHeight() * p.yFactor) - pointSide / 2, pointSide, pointSide);
}

void VxEnvPointsControlField::sortPoints()
{
    // Stable, so points with equal centres keep their order. The passes below then force the start
    // to the front and the end to the back, even where a middle point shares their x.
    std::stable_sort (points.begin(), points.end(), [] (ControlPoint* a, ControlPoint* b)
                      { return a->getBounds().getCentreX() < b->getBounds().getCentreX(); });
    for (int i = 0; i < points.size(); ++i)
        if (points[i]->kind == ControlPoint::startPoint && i != 0)
        {
            points.move (i, 0);
            break;
        }
    for (int i = 0; i < points.size(); ++i)
        if (points[i]->kind == ControlPoint::endPoint && i != points.size() - 1)
        {
            points.move (i, points.size() - 1);
            break;
        }
}

juce::Path VxEnvPointsControlField::buildCurvePath() const
{
    juce::Path path;
    if (points.isEmpty())
        return path;

    auto centre = [] (const ControlPoint* p)
    {
        const auto b = p->getBounds();
        return juce::Point<float> ((float) b.getX() + 0.5f * (float) b.getWidth(),
                                   (float) b.getY() + 0.5f * (float) b.getHeight());
    };
    path.startNewSubPath (centre (points[0]));
    for (int i = 0; i < points.size(); ++i)
    {
        const auto v = centre (points[i]);
        // The last point takes this branch too, which keeps points[i + 1] below within range.
        if (points[i]->isBreakPoint() || i == points.size() - 1)
        {
            path.lineTo (v);
            continue;
        }
        const auto next = centre (points[i + 1]);
        // A point that is not a break point pulls the curve without lying on it. Between two such
        // neighbours the curve ends halfway: (40, 20) and (60, 60) join at (50, 40), so the next
        // piece continues smoothly.
        const auto end = points[i + 1]->isBreakPoint() ? next : (v + next) * 0.5f;
        path.quadraticTo (v, end);
    }
    return path.createPathWithRoundedCorners (4.0f);
}

void VxEnvPointsControlField::paint (juce::Graphics& g)
{
    // buildCurvePath() relies on list order, so the points are sorted before it runs.
    sortPoints();
    if (points.isEmpty())
        return;

    const auto path = buildCurvePath();
    g.setColour (themeColour (24).brighter (0.1f));
    g.strokePath (path, juce::PathStrokeType (strokeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    curvePath = path;
    // Each repaint restarts the delay, so during a drag the table is computed after the movement
    // pauses, not for every frame.
    startTimer (tableTimer, 300);
}

void VxEnvPointsControlField::applyColourTheme()
{
    repaint();
}

void VxEnvPointsControlField::accentColourChanged()
{
    for (auto* p : points)
    {
        p->colour = juce::Colour (accentColour);
        p->repaint();
    }
    repaint();
}

void VxEnvPointsControlField::timerCallback (int id)
{
    if (id != tableTimer)
        return;
    // Stopping here makes the timer fire once per request.
    stopTimer (tableTimer);
    updateCurveTable();
}

void VxEnvPointsControlField::updateCurveTable()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // Without a size there is nothing to sample, and the table keeps its previous contents.
    if (W <= 0.0f || H <= 0.0f)
        return;

    // The five extra steps keep the probes off the edges: at width 1029, d is 1 and x runs from 2
    // to 1025.
    const float d = W / (float) (tableSize + 5);
    for (int i = 0; i < tableSize; ++i)
    {
        const float x = (float) (i + 2) * d;
        const juce::Line<float> probe (x, 0.0f, x, H);
        float y = 0.0f;
        // Walks the path as short straight pieces and takes the first one that crosses the
        // vertical probe.
        for (juce::PathFlatteningIterator it (curvePath, {}, 1.0f); it.next();)
        {
            juce::Point<float> hit;
            if (juce::Line<float> (it.x1, it.y1, it.x2, it.y2).intersects (probe, hit))
            {
                y = hit.y;
                break;
            }
        }
        // Flips the axis so that up is larger: y 50 in a height of 200 gives 0.75.
        const float v = juce::jlimit (0.0f, 1.0f, 1.0f - y / H);
        table[(size_t) i] = std::isfinite (v) ? v : 0.0f;
    }
    handOver();
}

void VxEnvPointsControlField::flushPendingTable()
{
    // A running timer is the sign that a table is still due; otherwise there is nothing to do.
    if (! isTimerRunning (tableTimer))
        return;
    stopTimer (tableTimer);
    // The points may have moved since the last paint, so the path is rebuilt instead of using the
    // stored one.
    sortPoints();
    curvePath = buildCurvePath();
    updateCurveTable();
}

void VxEnvPointsControlField::handOver()
{
    // The unit panel need not be the direct parent, so the search climbs the hierarchy. Without
    // such an ancestor the table just stays here.
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* velo = dynamic_cast<VxMidiFX_Velo*> (c))
        {
            velo->setCurveTable (table);
            return;
        }
}

ControlPoint* VxEnvPointsControlField::findPointAt (juce::Point<int> position) const
{
    // Where points overlap, the earliest in the list wins.
    for (auto* p : points)
        if (p->getBounds().contains (position))
            return p;
    return nullptr;
}

void VxEnvPointsControlField::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    if (wasMoved)
        repaint();
}

void VxEnvPointsControlField::mouseDown (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();
    if (e.mods.isRightButtonDown())
    {
        auto* p = findPointAt (pos);
        // A right click on empty space adds a point, while one on a point advances it from break
        // to curve to deleted.
        if (p == nullptr)
            addPointAt (e);
        else if (points.size() >= 2)
            cyclePointAt (pos);
        repaint();
        return;
    }

    dragTarget = findPointAt (pos);
    if (dragTarget == nullptr)
    {
        dragIndex = -1;
        return;
    }
    // Remembered as the tree child to update on release, since sorting during the drag can change
    // the point's place in the list.
    dragIndex = points.indexOf (dragTarget);
    constrainer.kind = dragTarget->kind;
    dragger.startDraggingComponent (dragTarget, e);
}

void VxEnvPointsControlField::addPointAt (const juce::MouseEvent& e)
{
    const float W = (float) juce::jmax (1, getWidth()), H = (float) juce::jmax (1, getHeight());
    const float x = juce::jlimit (0.0f, 1.0f, (float) e.x / W);
    const float y = juce::jlimit (0.0f, 1.0f, (float) e.y / H);

    // Finds the first point further right. With points at 0, 0.4 and 1, a click at 0.6 gives place
    // 2, just before the end.
    int place = -1;
    for (int i = 0; i < points.size(); ++i)
        if (points[i]->xFactor > x)
        {
            place = i;
            break;
        }
    int endIndex = points.size() - 1;
    for (int i = 0; i < points.size(); ++i)
        if (points[i]->kind == ControlPoint::endPoint)
            endIndex = i;
    // Index 0 belongs to the start. If no point lies further right, as for a click at x 1, the new
    // one takes the end's index and pushes the end back.
    if (place == 0)
        place = 1;
    else if (place < 0)
        place = juce::jmax (1, endIndex);
    place = juce::jlimit (0, points.size(), place);

    auto* p = makePoint (true, x, y, ControlPoint::middlePoint);
    points.move (points.indexOf (p), place);

    if (tree.isValid())
    {
        // The type name may repeat among children, because rebuildFromTree() goes by position and
        // properties.
        juce::ValueTree child ("point1");
        child.setProperty ("xfactor", (double) x, nullptr);
        child.setProperty ("yfactor", (double) y, nullptr);
        child.setProperty ("breakflag", true, nullptr);
        tree.addChild (child, place, undoManager);
    }

    placePoint (*p);
    // The new point becomes the drag target at once, so the same press can go on to move it.
    dragTarget = p;
    dragIndex = place;
    constrainer.kind = ControlPoint::middlePoint;
    dragger.startDraggingComponent (p, e);
}

void VxEnvPointsControlField::cyclePointAt (juce::Point<int> position)
{
    auto* p = findPointAt (position);
    // Start and end points are left alone, so a curve keeps its two ends.
    if (p == nullptr || p->kind != ControlPoint::middlePoint)
        return;
    // Taken before any removal, because the tree child with the same index is needed afterwards.
    const int index = points.indexOf (p);

    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    if (p->isBreakPoint())
    {
        p->setBreakPoint (false);
        if (tree.isValid() && index < tree.getNumChildren())
            tree.getChild (index).setProperty ("breakflag", false, undoManager);
        p->repaint();
    }
    else
    {
        if (dragTarget == p)
            dragTarget = nullptr;
        // Unregisters first, since removeObject() also deletes the component.
        p->removeComponentListener (this);
        points.removeObject (p);
        if (tree.isValid() && index < tree.getNumChildren())
            tree.removeChild (index, undoManager);
    }
}

void VxEnvPointsControlField::mouseDrag (const juce::MouseEvent& e)
{
    if (dragTarget != nullptr)
        dragger.dragComponent (dragTarget, e, &constrainer);
}

void VxEnvPointsControlField::mouseUp (const juce::MouseEvent&)
{
    if (dragTarget != nullptr)
        commitDraggedPoint();
    dragTarget = nullptr;
}

void VxEnvPointsControlField::commitDraggedPoint()
{
    auto* p = dragTarget;
    // Turns the dragged bounds back into factors: a left edge of 140 and width 20 in a field 300
    // wide give 150 / 300 = 0.5.
    const auto b = p->getBounds();
    const float W = (float) juce::jmax (1, getWidth()), H = (float) juce::jmax (1, getHeight());
    const float cx = (float) b.getX() + 0.5f * (float) b.getWidth();
    const float cy = (float) b.getY() + 0.5f * (float) b.getHeight();
    // A curve point stays at 0.005 or more in x, while a break point may reach 0.
    p->xFactor = juce::jlimit (p->isBreakPoint() ? 0.0f : 0.005f, 1.0f, cx / W);
    p->yFactor = juce::jlimit (0.0f, 1.0f, cy / H);

    const bool hasChild = tree.isValid() && juce::isPositiveAndBelow (dragIndex, tree.getNumChildren());
    if (hasChild)
    {
        // Opens a new undo step for the property writes and the possible move of the child below.
        if (undoManager != nullptr)
            undoManager->beginNewTransaction();
        auto child = tree.getChild (dragIndex);
        child.getPropertyAsValue ("xfactor", undoManager) = (double) p->xFactor;
        child.getPropertyAsValue ("yfactor", undoManager) = (double) p->yFactor;
        child.getPropertyAsValue ("breakflag", undoManager) = p->isBreakPoint();
    }

    // The list in left-to-right order, as painting leaves it.
    sortPoints();
    // Finds the new slot. If the point at 0.3 in 0, 0.3, 0.5, 1 is dragged to 0.8, sorting puts it
    // third, so t is 2 and the child moves from 1 to 2.
    int t = 0;
    for (int i = 0; i < points.size(); ++i)
        if (points[i]->xFactor >= p->xFactor)
        {
            t = i;
            break;
        }
    // Equal x values can yield an end's slot, so a middle point is shifted inwards by one.
    if (t == 0 && p->kind != ControlPoint::startPoint)
        t = 1;
    else if (t == points.size() - 1 && p->kind != ControlPoint::endPoint)
        t = t - 1;

    if (dragIndex >= 0 && hasChild && t != dragIndex && t < tree.getNumChildren())
        tree.moveChild (dragIndex, t, undoManager);
    // Sorting by pixel centre may break ties differently from the factor search, so the list is
    // moved to the slot chosen for the tree.
    const int from = points.indexOf (p);
    if (from >= 0 && t != from)
        points.move (from, t);
}
