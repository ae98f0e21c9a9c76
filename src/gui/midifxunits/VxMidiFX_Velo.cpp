/*
 * Runs the velocity panel: a curve editor beside a random amount and a Hi/Lo range. The curve
 * takes two routes. Its points live in a value tree shared by the shape panel and this class,
 * which is what gets saved and loaded. The finished table comes in through setCurveTable, waits in
 * curveTable for a short timer, and is passed to the model by handOverCurve. The number boxes
 * instead reach the engine through the parameters tied in attachParameters.
 */
#include "gui/midifxunits/VxMidiFX_Velo.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/midifxunits/MidiFxUnitTexts.h"

// curve and the shape panel refer to the same tree, since copying a ValueTree copies the
// reference. curveTable is the last member built, so no table may be delivered while shapePanel is
// still being constructed.
VxMidiFX_Velo::VxMidiFX_Velo (juce::ValueTree curveTree, juce::UndoManager* undo, MidiFxVeloData* model)
    : VxMidiFX_UnitPanel (model, MidiFxVeloData::stateType),
      shapePanel (curveTree, undo),
      curve (curveTree),
      undoManager (undo),
      veloModel (model),
      curveTable ((size_t) VxEnvPointsControlField::tableSize, 0.0f)
{
    setIdentity ("Velocity", ".midifxvel", 1.5);
    addAndMakeVisible (shapePanel);

    auto setupLabel = [this] (juce::Label& l, const juce::String& text, double size, juce::Justification j)
    {
        addAndMakeVisible (l);
        l.setText (text, juce::dontSendNotification);
        l.setLookAndFeel (&titleLook.get());
        VxStyleProperties::writeNumber (l, "fontsize", size);
        l.setJustificationType (j);
        l.setInterceptsMouseClicks (false, false);
    };
    setupLabel (rndLabel, "Rnd", 0.65, juce::Justification::centred);
    setupLabel (rangeLabel, "Target Velo Range:", 0.7, juce::Justification::centredLeft);

    addAndMakeVisible (rndBox);
    for (auto* box : { &rndBox, &hiBox, &loBox })
        box->knob.setLookAndFeel (&box->minMaxLook.get());
    rndBox.knob.setTooltip ("Sets the amount of random applied to the incoming velocity");
    const char* rangeTip = "Velocity value in this range will be processed by this effect, out range value will go through.";
    addAndMakeVisible (hiBox);
    hiBox.knob.setTooltip (rangeTip);
    addAndMakeVisible (loBox);
    loBox.knob.setTooltip (rangeTip);
    setupLabel (hiLabel, "Hi", 0.7, juce::Justification::centred);
    setupLabel (loLabel, "Lo", 0.7, juce::Justification::centred);

    applyColourTheme();
}

VxMidiFX_Velo::~VxMidiFX_Velo()
{
    // A curve still on its way to the engine is handed over before the
    // editor goes.
    curveEditor().flushPendingTable();
    // A table that arrives during the flush just restarts the timer, so this check has to come
    // after it. The model must still be alive here.
    if (isTimerRunning (handOverTimer))
        handOverCurve();
    stopTimer (handOverTimer);
    for (auto* l : { &rndLabel, &rangeLabel, &hiLabel, &loLabel })
        l->setLookAndFeel (nullptr);
}

void VxMidiFX_Velo::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachPowerButton (state, "fx_vel_onoff");
    rndBox.attachToParameter (state, "fx_vel_rnd");
    hiBox.attachToParameter (state, "fx_vel_rnghi");
    loBox.attachToParameter (state, "fx_vel_rnglo");
    // Set after attaching, because JUCE's slider attachment puts in a text function of its own;
    // updateText then refreshes the text on show.
    rndBox.knob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::percent (v); };
    hiBox.knob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::noteNumber (v); };
    loBox.knob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::noteNumber (v); };
    for (auto* b : { &rndBox, &hiBox, &loBox })
        b->knob.updateText();
    setUnitEnabled (powerButton.getToggleState());
    unitId = 4;
}

// Keeps curveTable at its fixed size: missing entries become 0 and surplus ones are dropped.
// Passing curveTable itself skips the copy and just schedules a hand-over. Each call restarts the
// 10 ms wait, so tables arriving at 0, 4 and 8 ms lead to one hand-over at about 18 ms, with the
// last table.
void VxMidiFX_Velo::setCurveTable (const std::vector<float>& newTable)
{
    if (&newTable != &curveTable)
        for (size_t i = 0; i < curveTable.size(); ++i)
            curveTable[i] = i < newTable.size() ? newTable[i] : 0.0f;
    startTimer (handOverTimer, 10);
}

void VxMidiFX_Velo::timerCallback (int id)
{
    if (id != handOverTimer)
        return;
    // JUCE timers repeat until stopped, so this makes it a single shot.
    stopTimer (handOverTimer);
    handOverCurve();
}

// Without a model the table simply stays here. The vector is never resized after construction, so
// its data pointer stays put for the panel's life.
void VxMidiFX_Velo::handOverCurve()
{
    if (veloModel != nullptr)
        veloModel->setCurve (curveTable.data(), (int) curveTable.size());
}

void VxMidiFX_Velo::addUnitChildren (juce::ValueTree& unitTree)
{
    // A tree can have just one parent, so a copy goes into the unit tree and the live curve stays
    // where it is. loadUnitState finds it again only if the curve's type is "velocurve".
    if (curve.isValid())
        unitTree.appendChild (curve.createCopy(), nullptr);
}

void VxMidiFX_Velo::resized()
{
    layoutHeader();
    wellPath.clear();
    if (minimiseButton.getToggleState())
    {
        // The shape panel is hidden outright, while the labels and boxes keep their last bounds.
        shapePanel.setVisible (false);
        return;
    }

    auto f = [] (float k, int v) { return (int) std::floor (k * (float) v); };
    const int W = getWidth(), H = getHeight();
    const int Ax = (int) bodyArea.getX(), Ay = (int) bodyArea.getY();
    const int Aw = (int) bodyArea.getWidth(), Ah = (int) bodyArea.getHeight();

    // The curve area is square when the body is at least as wide as it is high. For a body at 0,
    // 20 of 300 by 180, m is 5 and S is 170 by 170 at 5, 25.
    const int e = juce::jmin (Aw, Ah);
    const int m = juce::jmax (2, f (0.03f, Ah));
    const juce::Rectangle<int> S (Ax + m, Ay + m, juce::jmax (0, e - 2 * m), juce::jmax (0, Ah - 2 * m));
    shapePanel.setVisible (true);
    shapePanel.setBounds (Ax + 3, S.getY() + 1, juce::jmax (0, S.getWidth() - 2), juce::jmax (0, S.getHeight() - 2));

    // The controls share what is left to the right of the curve. With W = 300 and the body above,
    // X0 is 175, F 120, G 29, X1 213 and V 82, so the boxes are 75 wide. Both min calls keep the
    // columns inside the panel when the space runs out.
    const int g = juce::jmax (2, f (0.012f, W));
    const int X0 = juce::jmin (W - g - 2, Ax + 2 + S.getWidth() + g);
    const int F = (W - g - 2) - X0;
    const int G = juce::jmin (F, f (0.245f, F));
    const int X1 = X0 + G + f (0.1f, F - G);
    const int V = (F - G) - f (0.1f, F - G);
    const int t = f (0.08f, F - G);

    // Rows depend on the panel height alone, not on the body's top. H = 205 gives r = 25 and M =
    // 21, with Rnd at 32, the range title at 77, Hi at 111 and Lo at 146.
    const int r = juce::jmax (0, f (0.125f, H));
    const int Y0 = f (0.07f, H) + juce::jmax (0, f (0.05f, H)) + f (0.04f, H);
    const int Y1 = Y0 + r + f (0.1f, H);
    const int M = juce::jmax (0, f (0.105f, H));
    const int Y2 = Y1 + M + f (0.065f, H);
    const int Y3 = Y2 + r + f (0.05f, H);

    rndLabel.setBounds (X0, Y0 + 2, G, juce::jmax (0, r - 4));
    hiLabel.setBounds (X0, Y2 + 2, G, juce::jmax (0, r - 4));
    loLabel.setBounds (X0, Y3 + 2, G, juce::jmax (0, r - 4));
    rangeLabel.setBounds (X0, Y1 + 2, F, juce::jmax (0, M - 4));

    rndBox.setBounds (X1, Y0, juce::jmax (0, V - t), r);
    hiBox.setBounds (X1, Y2, juce::jmax (0, V - t), r);
    loBox.setBounds (X1, Y3, juce::jmax (0, V - t), r);

    // The wells start where the curve area ends. In the same example the range well covers 70 to
    // 183 and the Rnd well 26 to 63, leaving a gap of 7 between them.
    const float left = (float) (Ax + 2 + S.getWidth());
    const float width = juce::jmax (0.0f, (float) (X1 + V) - left);
    const int rangeTop = Y1 - f (0.35f, M);
    wellPath.addRoundedRectangle (left, (float) rangeTop, width,
                                  (float) juce::jmax (0, Y3 + r + f (0.5f, r) - rangeTop), 2.0f);
    const int p = f (0.27f, r);
    wellPath.addRoundedRectangle (left, (float) (Y0 - p), width, (float) (r + 2 * p), 2.0f);
}

void VxMidiFX_Velo::applyColourTheme()
{
    applyTitleColours();
    const auto r32 = themeColour (32);
    // Themes 5 and 11 share the fixed grey label text, but the box outlines below treat them
    // apart.
    const bool light = themeIndex == 5 || themeIndex == 11;
    for (auto* l : { &rndLabel, &rangeLabel, &hiLabel, &loLabel })
    {
        l->setColour (juce::Label::backgroundColourId, themeColour (33));
        l->setColour (juce::Label::textColourId, light ? juce::Colour (0xffcccccc) : r32.brighter (1.3f));
    }
    for (auto* box : { &hiBox, &loBox, &rndBox })
    {
        box->backgroundColour = themeColour (33);
        box->repaint();
        box->knob.setColour (juce::Slider::backgroundColourId, themeColour (37));
        box->knob.setColour (juce::Slider::textBoxTextColourId, r32.darker (0.6f));
        box->knob.setColour (juce::Slider::textBoxOutlineColourId,
                             themeIndex == 5    ? juce::Colour (0xffcccccc)
                             : themeIndex == 11 ? themeColour (24).darker (0.1f)
                                                : r32.brighter (2.0f));
    }
    // The shape panel has its own theme index, which must be set before it is told to recolour.
    shapePanel.themeIndex = themeIndex;
    shapePanel.applyColourTheme();
    applyHeaderColours();
    repaint();
}

void VxMidiFX_Velo::initialiseUnit()
{
    resetHeader();
    setToDefault (rndBox.knob, 0.0);
    setToDefault (hiBox.knob, 1.0);
    setToDefault (loBox.knob, 0.0);
    curveEditor().resetToDefaults();
}

void VxMidiFX_Velo::loadUnitState (const juce::ValueTree& state)
{
    restoreHeaderState (state);
    restoreSlider (rndBox.knob, state, "fx_vel_rnd");
    restoreSlider (hiBox.knob, state, "fx_vel_rnghi");
    restoreSlider (loBox.knob, state, "fx_vel_rnglo");
    const auto stored = state.getChildWithName ("velocurve");
    if (stored.isValid() && curve.isValid())
    {
        // Starts a new undo step, so undoing the load does not also take back the edit made before
        // it.
        if (undoManager != nullptr)
            undoManager->beginNewTransaction();
        // Fills the existing tree instead of assigning stored to curve, which would merely point
        // this member elsewhere and leave the editor on the old tree. The editor is rebuilt once
        // the new points are in. A state without a curve leaves the present one standing.
        curve.copyPropertiesAndChildrenFrom (stored, undoManager);
        curveEditor().rebuildFromTree();
    }
}

void VxMidiFX_Velo::setUnitEnabled (bool on)
{
    shapePanel.setEnabled (on);
    // Asked for explicitly, since JUCE's setEnabled does not itself repaint a component.
    shapePanel.repaint();
    hiBox.setEnabled (on);
    loBox.setEnabled (on);
    rndBox.setEnabled (on);
}
