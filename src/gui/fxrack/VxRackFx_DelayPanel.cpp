/*
 * Builds, wires and lays out a delay unit's panel, and turns raw knob values into the text shown
 * for them. The constructors style and register the controls; attachParameters then gives the
 * buttons and the sync combo their parameter ids and installs the callbacks that let one control
 * affect another. The sync choice feeds into the time text, so changing it redraws the time box
 * and restarts the read-out. Layout runs from layoutBody through layoutDelayRows to
 * placeMainSection, with the row geometry passed along in a Rows value.
 */
#include "gui/fxrack/VxRackFx_DelayPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/SyncRateText.h"

using Helpers = VxRackFx_PanelHelpers;

VxRackFx_DelayPanel::VxRackFx_DelayPanel (FxDataModelBase* modelIn)
    : VxRackFx_DelayPanel (modelIn, "Delay", "fx_delay_", 1.02667)
{
    buildDelayControls();
    registerDelayBoxes();
}

// Sets the read-out style but builds no controls, so a derived panel can create its own around
// them. A constructor that starts from this one has to call buildDelayControls and
// registerDelayBoxes itself.
VxRackFx_DelayPanel::VxRackFx_DelayPanel (FxDataModelBase* modelIn, const juce::String& title,
                                          const juce::String& prefix, double factor)
    : VxRackFx_UnitPanel (modelIn, title, prefix, factor)
{
    readoutStyle.title = title;
    readoutStyle.valueFont = 0.7f;
    readoutStyle.valueWidth = 0.435f;
    readoutStyle.twoTexts = true;
    readoutStyle.secondPrefix = "Offset: ";
    readoutStyle.fallbackCorner = 2.0f;
}

VxRackFx_DelayPanel::~VxRackFx_DelayPanel()
{
    // Called here because the registered boxes and buttons are members of this class and are
    // already destroyed when the base destructor runs.
    releaseControls();
}

void VxRackFx_DelayPanel::buildDelayControls()
{
    struct Box
    {
        VxModulatableNumbBox2* box;
        const char* tooltip;
        bool bipolar;
    };
    for (const auto& b : { Box { &timeBox, "Sets the delay time", false },
                           Box { &offsetBox, "Sets the offset between left and right delay time", true },
                           Box { &feedbackBox, "Sets the feedback level", false },
                           Box { &highPassBox, "Sets the cutoff of feedback highpass filter", false },
                           Box { &lowPassBox, "Sets the cutoff of feedback lowpass filter", false },
                           Box { &mixBox, "Sets the mix level", true } })
        Helpers::addStyledNumbBox (*this, *b.box, b.tooltip, b.bipolar);
    mixBox.addExpCurveButton();

    Helpers::addRackToggleButton (*this, pingPongButton, "PPong", "Turns on ping-pong delay mode", buttonLook.get());
    Helpers::addRackToggleButton (*this, crossFeedbackButton, "XFB", "Turns on cross feedback mode", buttonLook.get());

    Helpers::setupSyncComboBox (*this, syncTypeBox, menuLook.get());
    VxStyleProperties::writeNumber (syncTypeBox, "arrowsize", 0.33);
    // Ids start at 1 because JUCE uses 0 for no selection. The order matters: delayTimeToText
    // takes index 0 as free time and 1 to 3 as the synced kinds.
    syncTypeBox.addItemList ({ "Free", "Note", "Trip", "Dot" }, 1);
    syncTypeBox.setTooltip ("Sets the sync mode of the delay time");
}

void VxRackFx_DelayPanel::setupSideCombo (VxComboBox& combo, const juce::String& tooltip,
                                          const juce::StringArray& items)
{
    addAndMakeVisible (combo);
    combo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff202020));
    combo.setColour (juce::ComboBox::textColourId, themeColour (43).brighter (1.3f));
    combo.setColour (juce::ComboBox::outlineColourId, themeColour (43).brighter (0.1f));
    combo.setTooltip (tooltip);
    combo.setLookAndFeel (&menuLook.get());
    combo.addItemList (items, 1);
}

void VxRackFx_DelayPanel::registerDelayBoxes()
{
    const auto& p = getIdPrefix();
    auto timeText = [this] (double x) { return delayTimeToText (x, syncTypeBox.getSelectedItemIndex()); };
    registerNumbBox (timeBox, p + "time", timeText, true, 0.55f);
    registerNumbBox (offsetBox, p + "lr", [] (double x) { return lrOffsetToText (x); }, true, 0.5f);
    registerNumbBox (feedbackBox, p + "fb", [] (double x) { return Helpers::percentToText (x); }, false, 0.5f);
    registerNumbBox (highPassBox, p + "hp", [] (double x) { return feedbackHighPassToText (x); }, false, 0.0f);
    registerNumbBox (lowPassBox, p + "lp", [] (double x) { return feedbackLowPassToText (x); }, false, 0.7528f);
    registerNumbBox (mixBox, p + "mix", [] (double x) { return Helpers::dryWetToText (x); }, false, 0.25f);
    registerCombo (syncTypeBox, p + "sync", 3, false);
    registerToggle (pingPongButton, p + "ppong");
    registerToggle (crossFeedbackButton, p + "xfb");
}

void VxRackFx_DelayPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    VxRackFx_UnitPanel::attachParameters (state);
    const auto& p = getIdPrefix();
    pingPongButton.setParameterId (p + "ppong");
    crossFeedbackButton.setParameterId (p + "xfb");
    syncTypeBox.setParameterId (p + "sync");
    // This callback is set after the base class has attached, so the direct call below it covers a
    // toggle state that was already in place.
    pingPongButton.onStateChange = [this] { applyPingPongRule(); };
    applyPingPongRule();
    // A sync change alters the time text but not the knob's value, hence the explicit repaints.
    syncTypeBox.onChange = [this]
    {
        timeBox.repaint();
        timeBox.mainKnob.repaint();
        restartReadout (10);
    };
}

void VxRackFx_DelayPanel::applyPingPongRule()
{
    // Hides the cross-feedback button while ping-pong is on; its own toggle state is left as it
    // was.
    crossFeedbackButton.setVisible (! pingPongButton.getToggleState());
}

juce::StringArray VxRackFx_DelayPanel::readoutTexts()
{
    return { timeBox.mainKnob.getTextFromValue (timeBox.mainKnob.getValue()),
             offsetBox.mainKnob.getTextFromValue (offsetBox.mainKnob.getValue()) };
}

//==============================================================================
double VxRackFx_DelayPanel::exp20Curve (double x)
{
    // At x = 0, e is 1 and the result 0. At x = 1 the fraction gives about 19.98, not 20, so the
    // curve ends near 0.99896 and a range scaled by it stops just short of its upper limit.
    const double y = x * std::log (20.0);
    const double e = ((((y + 20.0) * y + 180.0) * y + 840.0) * y + 1680.0)
                     / ((((y - 20.0) * y + 180.0) * y - 840.0) * y + 1680.0);
    return (e - 1.0) / 19.0;
}

juce::String VxRackFx_DelayPanel::delayTimeToText (double x, int syncIndex)
{
    if (! std::isfinite (x))
        x = 0.0;
    // Index 0 (free) and -1 (no selection) fall through to milliseconds; 1 to 3 become rate kinds
    // 0 to 2, and larger indices are held at 2.
    if (syncIndex >= 1)
        return syncRateToText (juce::jmin (syncIndex, 3) - 1, x);
    const double seconds = (maxTimeSeconds - minTimeSeconds) * exp20Curve (x) + minTimeSeconds;
    // The factor 100000 gives hundredths of a millisecond, which floor cuts to whole ones. x = 0
    // gives 3 ms and x = 1 about 998.96 ms.
    return juce::String (std::floor (seconds * 100000.0) * 0.01) + " ms";
}

juce::String VxRackFx_DelayPanel::lrOffsetToText (double x)
{
    if (! std::isfinite (x))
        x = 0.5;
    // The span is -33.3 to 33.3 and floor rounds downwards, so x = 1 reads +33% and x = 0 reads
    // -34%. The centre, also the fallback for a non-finite x, reads 0% without a sign.
    const int n = (int) std::floor ((x * 666.0 - 333.0) * 0.1);
    return juce::String (x > 0.5 ? "+" : "") + juce::String (n) + "%";
}

juce::String VxRackFx_DelayPanel::sweepToText (double x, double lo, double hi)
{
    if (! std::isfinite (x))
        x = 0.0;
    // Interpolates between the logarithms, so equal knob steps multiply the frequency by equal
    // factors; lo and hi must be above zero. For 20 to 1200 Hz, x = 0.5 gives the geometric mean,
    // shown as 154.9 Hz.
    const double f = std::exp ((std::log (hi) - std::log (lo)) * x + std::log (lo));
    if (f < 1000.0)
    {
        const double d = f < 100.0 ? std::floor (100.0 * f) * 0.01 : std::floor (10.0 * f) * 0.1;
        return juce::String (d) + " Hz";
    }
    return juce::String (std::floor (0.1 * f) * 0.01) + " kHz";
}

//==============================================================================
VxRackFx_DelayPanel::Rows VxRackFx_DelayPanel::layoutDelayRows (float marginXFactor, float sideShare, float sideTrim,
                                                                float selectorShare, float columnShare,
                                                                juce::Rectangle<int>& side)
{
    // The plates are added to bodyShape without clearing it, so the caller must clear it first.
    // The side rectangle is written when sideShare is above zero and otherwise left as passed in.
    Rows rows;
    const auto B = bodyArea.toNearestInt();
    const int my = juce::jlimit (2, 10, (int) (0.022 * B.getHeight()));
    const int mx = juce::jlimit (2, 10, (int) (marginXFactor * (float) B.getWidth()));
    auto I = B.reduced (mx, my);
    if (I.getWidth() >= 1)
        I.removeFromLeft (1);
    rows.inner = I;

    // The controls take the lower 76.5 percent and the read-out gets the remainder: a height of
    // 100 splits into 76 and 24. The gap g comes off the controls afterwards, so the read-out
    // keeps its size.
    auto Q = I.withTop (I.getBottom() - juce::jmin (I.getHeight(), (int) (0.765 * I.getHeight())));
    readoutArea = juce::Rectangle<int> (I.getX(), I.getY(), I.getWidth(), I.getHeight() - Q.getHeight()).toFloat();

    const int sw = sideShare > 0.0f ? juce::jmin (I.getWidth(), (int) (sideShare * (float) I.getWidth())) : 0;
    const int mainWidth = I.getWidth() - sw;
    const int g = juce::jmin (Q.getHeight(), juce::jlimit (2, 8, (int) (0.03 * Q.getHeight())));
    Q.removeFromTop (g);

    bodyShape.addRoundedRectangle ((float) I.getX() + 1.0f, (float) Q.getY() + 1.0f, (float) juce::jmax (0, mainWidth - 2),
                                   (float) juce::jmax (0, Q.getHeight() - 2), 2.0f);
    if (sw > 0)
    {
        side = juce::Rectangle<int> (I.getX() + mainWidth, Q.getY(), sw, Q.getHeight());
        side.removeFromLeft (juce::jmin (sw, (int) (sideTrim * (float) sw)));
        bodyShape.addRoundedRectangle ((float) side.getX() + 1.0f, (float) Q.getY() + 1.0f,
                                       (float) juce::jmax (0, side.getWidth() - 2), (float) juce::jmax (0, Q.getHeight() - 2),
                                       2.0f);
    }
    rows.controls = Q;

    const int p = (int) (0.05 * Q.getHeight());
    auto area = Q.reduced (0, p);
    rows.selectors = area.removeFromTop (juce::jmin (area.getHeight(), (int) (selectorShare * (float) area.getHeight())));
    rows.boxes = area;
    rows.rowHeight = juce::jmin (area.getHeight(), (int) (0.5 * area.getHeight()));
    rows.boxHeight = juce::jmax (0, rows.rowHeight - 2);
    const int r = area.getHeight() - rows.rowHeight - 2;
    rows.row1Y = area.getY() + 1;
    // Centres the second row's boxes in what remains below the first. With 100 pixels for both
    // rows, rowHeight is 50, boxHeight 48 and r 48, so the rows start at offsets 1 and 51.
    rows.row2Y = area.getY() + rows.rowHeight + 1 + (r / 2 - rows.boxHeight / 2);
    const int sh = rows.selectors.getHeight();
    rows.itemHeight = juce::jmax (0, sh - juce::jmin (sh, juce::jlimit (2, 10, (int) (0.165 * sh))));

    placeMainSection (rows, mainWidth, columnShare);
    return rows;
}

void VxRackFx_DelayPanel::placeMainSection (const Rows& rows, int W, float columnShare)
{
    const int bw = juce::jmax (0, (int) (columnShare * (float) W));
    // A quarter of the spare width per gap makes the two gaps and the two outer margins about
    // equal. W = 310 at a share of 0.29 gives 89-pixel boxes, 10-pixel gaps and a left margin of
    // 11.
    const int gc = juce::jmax (0, (int) (0.25 * (W - 3 * bw)));
    int x = rows.inner.getX() + (W - 3 * bw - 2 * gc) / 2;
    int columns[3];
    for (int& c : columns)
    {
        c = x;
        x += bw + gc;
    }
    VxModulatableNumbBox2* row1[] = { &timeBox, &offsetBox, &feedbackBox };
    VxModulatableNumbBox2* row2[] = { &highPassBox, &lowPassBox, &mixBox };
    juce::Component* selectors[] = { &syncTypeBox, &pingPongButton, &crossFeedbackButton };
    for (int i = 0; i < 3; ++i)
    {
        row1[i]->setBounds (columns[i], rows.row1Y, bw, rows.boxHeight);
        row2[i]->setBounds (columns[i], rows.row2Y, bw, rows.boxHeight);
        selectors[i]->setBounds (columns[i] + bw / 2 - bw / 2, rows.selectors.getY(), bw, rows.itemHeight);
    }
}

void VxRackFx_DelayPanel::layoutBody()
{
    // Cleared before the minimised check, so a minimised panel keeps no plate outlines.
    bodyShape.clear();
    displayScale = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                       ? (float) juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale
                       : 1.0f;
    if (minimiseButton.getToggleState())
        return;
    juce::Rectangle<int> side;
    layoutDelayRows (0.029f, 0.0f, 0.0f, 0.18f, 0.29f, side);
}
