/*
 * Builds, lays out and colours the filter section and ties its controls to the plugin's
 * parameters. The type selectors steer the rest: updateUnitEnablement and updatePoleVisibility
 * read their hidden sliders to decide which other controls are enabled or shown. attachParameters
 * sets up the links and starts a one-shot timer that refreshes the pole boxes and curves. resized
 * computes the bounds and stores the areas that rebuildBackground draws from, so a theme change
 * can redraw the background without a new layout.
 */
#include "gui/filter/Torvin_FilterPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/SectionTitleImage.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "params/ParameterIds.h"

namespace
{
// Scales in float and cuts towards zero, so trunc (401, 0.48f) is 192. The layout often takes one
// part with this and gives the remainder to its neighbour, so the lost fraction goes there.
int trunc (int v, float f) { return (int) ((float) v * f); }
} // namespace

Torvin_FilterPanel::Torvin_FilterPanel (FilterData& filterData) : display (filterData)
{
    addAndMakeVisible (titleImage);
    titleImage.toBack();
    addAndMakeVisible (backgroundGroup);
    addAndMakeVisible (display);
    addAndMakeVisible (routePanel);
    addAndMakeVisible (units[0]);
    addAndMakeVisible (units[1]);
    addAndMakeVisible (envSourceSelectors[0]);
    addAndMakeVisible (envSourceSelectors[1]);
    addAndMakeVisible (inputSelectors[0]);
    addAndMakeVisible (inputSelectors[1]);

    setUpKnob (envDepthKnobs[0], "EnvDep", 1.2, 15, "Controls the modulation depth of the env > filter cutoff");
    setUpKnob (envDepthKnobs[1], "EnvDep", 1.2, 15, "Controls the modulation depth of the env > filter cutoff");
    envDepthKnobs[0].arrangement = 1;
    envDepthKnobs[1].arrangement = 2;

    addAndMakeVisible (typeSelectors[0]);
    addAndMakeVisible (typeSelectors[1]);

    for (int u = 0; u < 2; ++u)
    {
        auto& box = poleBoxes[u];
        addAndMakeVisible (box);
        VxStyleProperties::writeNumber (box, "fontsize", 0.63);
        VxStyleProperties::writeText (box, "fontface", "Medium");
        VxStyleProperties::writeNumber (box, "arrowsize", 0.35);
        box.setColour (juce::ComboBox::backgroundColourId, themeColour (6));
        const auto text = themeColour (u == 0 ? 21 : 22);
        box.setColour (juce::ComboBox::textColourId, text);
        box.setColour (juce::ComboBox::arrowColourId, text.withAlpha ((juce::uint8) 0xcc));
        box.setColour (juce::ComboBox::outlineColourId, themeColour (32).brighter (0.1f));
        box.setLookAndFeel (&menuLook.get());
        // Item ids start at 1 because JUCE keeps 0 for no selection, so an id is the pole count
        // minus one: id 3 is "4".
        box.addItem ("2", 1);
        box.addItem ("3", 2);
        box.addItem ("4", 3);
        box.onChange = [this, u] { updatePoleVisibility (u); };
    }

    setUpKnob (cutoffLinkKnob, "CF 1+2", 1.13, 16, "Controls cutoff frequency of both filter 1 and 2");
    cutoffLinkKnob.arrangement = 3;

    addAndMakeVisible (menuButton);
    menuButton.setButtonText ("Menu");
    menuButton.setLookAndFeel (&svgButtonLook.get());
    menuButton.setTooltip ("Menu: ");
    menuButton.setColour (juce::TextButton::buttonColourId, themeColour (4));
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (4).brighter (0.6f));
    menuButton.getProperties().set ("svgname", "menu");
    VxStyleProperties::writeNumber (menuButton, "scale", 0.8);
    menuButton.onClick = [this] { showInitialiseMenu (&menuButton); };
}

Torvin_FilterPanel::~Torvin_FilterPanel()
{
    stopTimer (afterAttachTimerId);
    stopTimer (refreshTimerId);
    poleAttachments.clear();
    for (auto& box : poleBoxes)
    {
        box.onChange = nullptr;
        box.setLookAndFeel (nullptr);
    }
    cutoffLinkKnob.mainKnob.onValueChange = nullptr;
    menuButton.setLookAndFeel (nullptr);
    // The paths are members of this class, while a DrawableComposite deletes any children left in
    // it when it is destroyed; emptying it here prevents that.
    backgroundGroup.removeAllChildren();
}

void Torvin_FilterPanel::setUpKnob (VxModulatableKnob& knob, const juce::String& caption, double fontSize,
                                    int thumbRole, const juce::String& tip)
{
    addAndMakeVisible (knob);
    knob.setCaption (caption);
    knob.setBackgroundColour (themeColour (2));
    knob.setTextColour (themeColour (17));
    knob.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (thumbRole));
    knob.setCaptionFontSize (fontSize);
    knob.mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (18));
    knob.setTooltip (tip);
    knob.setCentreRange (0.0, 0.02);
}

juce::String Torvin_FilterPanel::bipolarPercentText (double value)
{
    // The cast cuts towards zero and the sign comes from the uncut value: 0.256 gives "+25 %",
    // -0.5 gives "-50 %", 0 gives "0 %" and 0.004 gives "+0 %".
    const int p = (int) (value * 100.0);
    return (value > 0.0 ? "+" : "") + juce::String (p) + " %";
}

//==============================================================================
void Torvin_FilterPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    routePanel.attachParameters (state);
    units[0].attachParameters (state);
    units[1].attachParameters (state);

    envDepthKnobs[0].attachToParameters (state, ParameterIds::filter (1, "_modenv"));
    envDepthKnobs[1].attachToParameters (state, ParameterIds::filter (2, "_modenv"));
    // Set after the knobs are attached, so that a text function installed by the attachment can't
    // replace this one.
    for (auto& knob : envDepthKnobs)
        knob.mainKnob.textFromValueFunction = [] (double v) { return bipolarPercentText (v); };

    inputSelectors[0].attachParameters (state, 0);
    inputSelectors[1].attachParameters (state, 1);

    cutoffLinkKnob.attachToParameters (state, "synth_filter_cflink");
    cutoffLinkKnob.mainKnob.onValueChange = [this]
    {
        updatePoleVisibility (0);
        updatePoleVisibility (1);
    };
    cutoffLinkKnob.mainKnob.textFromValueFunction = [] (double v) { return bipolarPercentText (v); };

    // Old attachments go first, so a second call doesn't leave two of them on one box.
    poleAttachments.clear();
    for (int u = 0; u < 2; ++u)
    {
        typeSelectors[u].attachToParameter (state, ParameterIds::filter (u + 1, "_type"), u);
        const auto poleId = ParameterIds::filter (u + 1, "_pole");
        if (state.getParameter (poleId) != nullptr)
            poleAttachments.push_back (std::make_unique<VxComboBoxAttachment> (state, poleId, poleBoxes[u]));
        poleBoxes[u].setParameterId (poleId);
    }

    envSourceSelectors[0].attachToParameter (state, ParameterIds::filter (1, "_envsrc"), 0);
    envSourceSelectors[1].attachToParameter (state, ParameterIds::filter (2, "_envsrc"), 1);

    // The pole boxes and the curves are refreshed 500 ms later in timerCallback; the enabled
    // states are set at once.
    startTimer (afterAttachTimerId, 500);

    updateUnitEnablement();
}

// Type 0 means off. With types 1 and 0, the first unit's controls are enabled, the second's are
// disabled, and the link knob stays enabled because one active unit is enough. The type selectors
// aren't touched, so a unit that is off can be switched on again.
void Torvin_FilterPanel::updateUnitEnablement()
{
    bool anyActive = false;
    for (int u = 0; u < 2; ++u)
    {
        const int t = juce::jlimit (0, 3, (int) typeSelectors[u].hiddenSlider.getValue());
        const bool active = t > 0;
        anyActive = anyActive || active;
        units[u].setEnabled (active);
        envDepthKnobs[u].setEnabled (active);
        poleBoxes[u].setEnabled (active);
        envSourceSelectors[u].setEnabled (active);
    }
    cutoffLinkKnob.setEnabled (anyActive);
}

// Shows the pole box for types 1 and 3 and hides it for 0 and 2. Values above 3 count as 3, so 5
// shows it, and a negative value hides it. A unit other than 0 or 1 is ignored before it can index
// the arrays.
void Torvin_FilterPanel::updatePoleVisibility (int unit)
{
    if (! juce::isPositiveAndBelow (unit, 2))
        return;
    const int v = (int) typeSelectors[unit].hiddenSlider.getValue();
    const int t = juce::jmin (v, 3);
    poleBoxes[unit].setVisible (v >= 0 && (t == 1 || t == 3));
}

// Only arms the timer; timerCallback does the work 100 ms later and, unlike the refresh after
// attaching, also updates the enabled states but leaves the curves alone.
void Torvin_FilterPanel::refreshAfterDelay()
{
    startTimer (refreshTimerId, 100);
}

void Torvin_FilterPanel::timerCallback (int timerId)
{
    if (timerId == afterAttachTimerId)
    {
        // JUCE timers repeat until stopped, so stopping here makes this a one-shot.
        stopTimer (afterAttachTimerId);
        updatePoleVisibility (0);
        updatePoleVisibility (1);
        display.refreshCurves();
    }
    else if (timerId == refreshTimerId)
    {
        stopTimer (refreshTimerId);
        updateUnitEnablement();
        updatePoleVisibility (0);
        updatePoleVisibility (1);
    }
}

void Torvin_FilterPanel::setFourthInputLabel (int oscillatorTypeIndex)
{
    const auto text = oscillatorTypeIndex == 4 ? "OSC4" : "NOIZ";
    inputSelectors[0].buttons[3].setButtonText (text);
    inputSelectors[1].buttons[3].setButtonText (text);
}

void Torvin_FilterPanel::setValuePopupEnabled (bool on)
{
    envDepthKnobs[0].setValuePopupEnabled (on);
    envDepthKnobs[1].setValuePopupEnabled (on);
    cutoffLinkKnob.setValuePopupEnabled (on);
    units[0].setValuePopupEnabled (on);
    units[1].setValuePopupEnabled (on);
    routePanel.setValuePopupEnabled (on);
}

void Torvin_FilterPanel::initialiseParameters()
{
    units[0].resetToDefaults();
    units[1].resetToDefaults();

    // Synchronous notification runs the listeners before the call returns; a silent change
    // wouldn't reach anything that listens to the control, such as a parameter attachment.
    routePanel.routeButton.setToggleState (false, juce::sendNotificationSync);
    routePanel.balance.setValue (0.5, juce::sendNotificationSync);
    for (auto& slot : routePanel.modPair.slots)
    {
        slot.setSource (0.0);
        slot.setDepth (0.0);
    }

    cutoffLinkKnob.initialise (0.0f);
    envDepthKnobs[0].initialise (0.0f);
    envDepthKnobs[1].initialise (0.0f);

    envSourceSelectors[0].selectIndex (1);
    envSourceSelectors[1].selectIndex (1);

    for (auto& selector : inputSelectors)
        for (auto& b : selector.buttons)
            b.setToggleState (true, juce::sendNotificationSync);

    typeSelectors[0].selectIndex (1);
    typeSelectors[1].selectIndex (0);

    // Id 3 is the item "4". With the async notification, a change is announced later from the
    // message loop, after this method has returned.
    poleBoxes[0].setSelectedId (3, juce::sendNotificationAsync);
    poleBoxes[1].setSelectedId (3, juce::sendNotificationAsync);
}

//==============================================================================
void Torvin_FilterPanel::resized()
{
    const int W = getWidth(), H = getHeight(), T = headerHeight;

    displayScale = SectionTitleImage::mainDisplayScale();
    SectionTitleImage::setBoundingBox (titleImage, W, H, displayScale);

    auto A = getLocalBounds().reduced (1, 1);
    const int widthA = A.getWidth();
    A.removeFromTop (T + 2);

    auto upper = A.removeFromTop (trunc (A.getHeight(), 0.48f));
    auto lower = A;

    upper.removeFromTop (trunc (upper.getHeight(), 0.01f));
    const int uh = upper.getHeight();
    upper = upper.reduced (trunc (uh, 0.055f), trunc (uh, 0.018f));
    upper.removeFromTop (juce::jlimit (2, 8, trunc (upper.getHeight(), 0.01f)));
    // U is cut up from here on while upper keeps the whole area, which the pole row and the
    // divider below still need.
    auto U = upper;
    upperContentArea = U.toFloat();

    auto strip = U.removeFromTop (trunc (U.getHeight(), 0.15f));
    stripDividerY = (float) strip.getBottom();
    const int a = juce::jmax (trunc (strip.getHeight(), 0.11f), 2);
    auto route = strip.reduced (trunc (strip.getWidth(), 0.037f), a);
    route.removeFromTop (2);
    routePanel.setBounds (route);

    const int r = juce::jmax (strip.getHeight() - 2 * a, 0);
    // The bottom part is 2.4 times the strip's inner height, but no more than the space left. A
    // strip 30 high has margins of 3, so r is 24 and the bottom part 57.
    auto bottom = U.removeFromBottom (juce::jmin ((int) (2.4f * (float) r), U.getHeight()));
    bottomPartHeight = (float) bottom.getHeight();

    auto inputRow = bottom.removeFromBottom (trunc (bottom.getHeight(), 0.5f));
    inputRow.removeFromBottom (juce::jlimit (2, 8, trunc (inputRow.getHeight(), 0.15f)));
    auto inputRight = inputRow.removeFromRight (trunc (inputRow.getWidth(), 0.5f));
    auto inputLeft = inputRow;
    inputSelectors[0].setBounds (inputLeft.reduced (trunc (inputLeft.getWidth(), 0.03f), 0));
    inputSelectors[1].setBounds (inputRight.reduced (trunc (inputRight.getWidth(), 0.03f), 0));

    auto typeRow = bottom.reduced (trunc (upper.getWidth(), 0.02f), juce::jmax (trunc (bottom.getHeight(), 0.11f), 2));
    auto leftHalf = typeRow.removeFromLeft (trunc (typeRow.getWidth(), 0.5f));
    auto type0 = leftHalf.removeFromLeft (trunc (leftHalf.getWidth(), 0.69f));
    const int tw = type0.getWidth();
    typeSelectors[0].setBounds (type0);
    // A left half 205 wide gives the type selector 141, leaving 64. The pole box takes 57 of that
    // from the right, loses 11 and ends at 46, before the 1 pixel border. tw and pw carry both
    // widths to the second unit, so the two match where there is room.
    auto pole0 = leftHalf.removeFromRight (trunc (leftHalf.getWidth(), 0.9f));
    pole0.removeFromRight (trunc (pole0.getWidth(), 0.2f));
    const int pw = pole0.getWidth();
    poleBoxes[0].setBounds (pole0.reduced (1, 1));
    auto rightPart = typeRow;
    rightPart.removeFromLeft (trunc (rightPart.getWidth(), 0.03f));
    rightPart.removeFromRight (2);
    typeSelectors[1].setBounds (rightPart.removeFromLeft (tw));
    poleBoxes[1].setBounds (rightPart.removeFromRight (pw).reduced (1, 1));

    auto displayArea = U.reduced (3, 1);
    displayArea.removeFromBottom (2);
    display.setBounds (displayArea);

    const int L = lower.getHeight();
    auto unitArea = lower.removeFromTop (trunc (L, 0.655f));
    const int B = lower.getHeight();
    unitArea = unitArea.reduced (trunc (widthA, 0.025f), 0);
    unitArea.removeFromTop (1);
    unitArea.removeFromBottom (juce::jmax (trunc (unitArea.getHeight(), 0.05f), 1));

    dividerPath.clear();
    {
        const int x = unitArea.getX() + unitArea.getWidth() / 2;
        const int y = upper.getBottom() + 1;
        dividerPath.addRectangle ((float) x, (float) y, 1.0f, (float) juce::jmax (unitArea.getBottom() - y, 0));
        const int side = trunc (widthA, 0.3f);
        const int m = juce::jmax (widthA - 2 * side, 0);
        // The short level line is centred under the units. With widthA at 300, side is 90 and m is
        // 120, so it starts at 115 and is 72 wide, which puts its middle at 151: half of 300 plus
        // the 1 pixel border.
        dividerPath.addRectangle ((float) (1 + side + trunc (m, 0.2f)), (float) unitArea.getBottom(), (float) trunc (m, 0.6f), 1.0f);
    }

    auto unitsArea = unitArea.reduced (2, 1);
    auto unit0 = unitsArea.removeFromLeft (trunc (unitsArea.getWidth(), 0.5f));
    unit0.removeFromRight (2);
    units[0].setBounds (unit0);
    // Taking unit0's width from the right edge keeps both units equally wide, with an odd pixel
    // going into the gap: 201 gives two units of 98 and a gap of 5.
    units[1].setBounds (unitsArea.removeFromRight (unit0.getWidth()));

    const int rowTop = unit0.getBottom() + juce::jmax (trunc (B, 0.1f), 2);
    const int rowH = B - juce::jlimit (1, 5, trunc (B, 0.23f));
    const int rowX = trunc (W, 0.03f);
    const int rowW = trunc (W, 0.97f) - rowX;
    const int c = trunc (rowW, 0.24f);
    const int g = juce::jmax (trunc (c, 0.05f), 1);
    // For W at 410, the row runs from 12 to 397, c is 92 and g is 4. The knobs are 88 wide, the
    // first from 12 and the second from 309, so both outer edges meet the row's ends.
    envDepthKnobs[0].setBounds (rowX, rowTop, juce::jmax (c - g, 0), juce::jmax (rowH, 0));
    envDepthKnobs[1].setBounds (rowX + rowW - c + g, rowTop, juce::jmax (c - g, 0), juce::jmax (rowH, 0));

    const juce::Rectangle<int> middle (rowX + c, rowTop, juce::jmax (rowW - 2 * c, 0), juce::jmax (rowH, 0));
    // s is the width reserved at each end of the middle for an envelope source selector; the link
    // knob gets what is left. With W still at 410, the middle is 201 wide, s is 44 and the knob's
    // area 113 before its border.
    const int s = trunc (c, 0.483f);
    envSourceSelectors[0].setBounds (middle.getX() + 1, rowTop, juce::jmax (s - 1, 0), juce::jmax (trunc (H, 0.989f) - rowTop, 0));
    envSourceSelectors[1].setBounds (middle.getRight() - s, rowTop, juce::jmax (s - 1, 0), middle.getHeight());
    cutoffLinkKnob.setBounds (middle.withTrimmedLeft (s).withTrimmedRight (s).reduced (2, 1));

    const int mm = trunc (T, 0.18f);
    // With T at 10, mm is 1, mh is 7 and the button is 8 wide. The nested limits keep a low header
    // from giving a negative size.
    const int mh = juce::jmax (juce::jmax (T - 2 * mm, 0) - 1, 0);
    const int mw = (int) (1.2f * (float) mh);
    menuButton.setBounds (trunc (mw, 0.38f), mm, mw, mh);

    // Both calls read fields set above, such as displayScale, upperContentArea and dividerPath, so
    // they come last.
    renderTitleImage();
    rebuildBackground();
}

void Torvin_FilterPanel::renderTitleImage()
{
    SectionTitleImage::show (titleImage,
                             SectionTitleImage::render (getWidth(), getHeight(), headerHeight, displayScale, *palette, themeIndex, "FILTER"),
                             displayScale);
}

void Torvin_FilterPanel::rebuildBackground()
{
    backgroundGroup.removeAllChildren();

    const auto U = upperContentArea;
    const float bottomTop = U.getBottom() - bottomPartHeight;
    const juce::Colour line (0xff141414);

    juce::Path face;
    face.addRoundedRectangle (U, 2.0f);
    backgroundPaths[0].setPath (face);
    backgroundPaths[0].setFill (themeColour (9));

    juce::Path centre;
    centre.addRectangle (U.getX() + std::floor (U.getWidth() * 0.5f), bottomTop, 1.0f, bottomPartHeight);
    backgroundPaths[1].setPath (centre);
    backgroundPaths[1].setFill (line);

    juce::Path band;
    band.addRectangle (U.getX(), stripDividerY, U.getWidth(), juce::jmax (bottomTop - stripDividerY, 0.0f));
    backgroundPaths[2].setPath (band);
    backgroundPaths[2].setFill (themeColour (3));

    juce::Path rules;
    rules.addRectangle (U.getX(), stripDividerY, U.getWidth(), 1.0f);
    rules.addRectangle (U.getX(), bottomTop, U.getWidth(), 1.0f);
    backgroundPaths[3].setPath (rules);
    backgroundPaths[3].setFill (line);

    backgroundPaths[4].setPath (dividerPath);
    backgroundPaths[4].setFill (dividerColour);

    juce::Path outline;
    juce::PathStrokeType (1.0f).createStrokedPath (outline, face);
    backgroundPaths[5].setPath (outline);
    backgroundPaths[5].setFill (line);

    // Array order is paint order: the face lies at the bottom and the outline on top, so the fills
    // don't cover its edge.
    for (auto& p : backgroundPaths)
        backgroundGroup.addAndMakeVisible (p);
}

void Torvin_FilterPanel::applyColourTheme()
{
    dividerColour = themeColour (6);
    menuButton.setColour (juce::TextButton::buttonColourId, themeColour (4));
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (5));

    VxGuiBase* children[] = { &routePanel, &units[0], &units[1], &display, &envSourceSelectors[0], &envSourceSelectors[1],
                              &inputSelectors[0], &inputSelectors[1], &typeSelectors[0], &typeSelectors[1] };
    for (auto* child : children)
    {
        // The index has to be handed down first, so that the child's applyColourTheme can work
        // with the new theme.
        child->themeIndex = themeIndex;
        child->applyColourTheme();
    }

    auto colourKnob = [this] (VxModulatableKnob& knob, int thumbRole)
    {
        knob.setOutlineColour (themeColour (26));
        knob.setBackgroundColour (themeColour (2));
        knob.setTextColour (themeColour (17));
        knob.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (thumbRole));
        knob.mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (18));
    };
    colourKnob (cutoffLinkKnob, 16);
    colourKnob (envDepthKnobs[0], 15);
    colourKnob (envDepthKnobs[1], 15);

    // Themes 1 to 6 and 11 get a fainter outline (54 of 255), 7 and 8 a stronger one (76); the
    // rest, 0 among them, keep 66.
    juce::uint8 outlineAlpha = 0x42;
    if ((themeIndex >= 1 && themeIndex <= 6) || themeIndex == 11)
        outlineAlpha = 0x36;
    else if (themeIndex == 7 || themeIndex == 8)
        outlineAlpha = 0x4c;
    for (int u = 0; u < 2; ++u)
    {
        auto& box = poleBoxes[u];
        box.setColour (juce::ComboBox::backgroundColourId, themeColour (9));
        box.setColour (juce::ComboBox::textColourId, unitColour (u));
        box.setColour (juce::ComboBox::arrowColourId, unitColour (u).withAlpha ((juce::uint8) 0xcc));
        box.setColour (juce::ComboBox::outlineColourId, unitColour (u).withAlpha (outlineAlpha));
    }

    renderTitleImage();
    rebuildBackground();
    repaint();
}
