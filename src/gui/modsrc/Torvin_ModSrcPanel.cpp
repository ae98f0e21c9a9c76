/*
 * Shows a synth's modulation sources as a strip of tiles between a math panel and a macro panel,
 * and owns the floating window that edits them. A fixed table defines the tiles, and a second list
 * reorders them by source number so that polled engine values can be matched by index. Timers
 * drive the display: one copies values into the tiles, one dims tiles whose unit is off, one
 * relabels after a switch click, and one turns the first two on or off with visibility. The
 * floating content is built on first use and then kept, so closing the window only detaches it
 * from the editor.
 */
#include "gui/modsrc/Torvin_ModSrcPanel.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/ShowingWatch.h"

#include "models/LfoData.h"
#include "models/MathData.h"
#include "models/SahData.h"
#include "models/StepSeqData.h"
#include "models/SynthGlobalData.h"

#include <cmath>
#include "gui/toolkit/VxButtonAttachment.h"

namespace
{
// One row per tile. The short name is the lookup key for findTile, so it must be unique. Field
// order differs from the ModSrcUnit constructor's argument order, which the constructor loop sorts
// out.
struct TileSpec
{
    const char* shortName;
    const char* displayName;
    // Index into the palette's fixed colours, so it does not follow the theme.
    int colourEntry;
    int displayType;
    bool hasPage;
    // Page of the floating window, or -1 without one. It is not the unit number: LFO1 and LFO2
    // share page 0, while SAH is page 1.
    int page;
    // Index into onOffIds, or -1 for a source that cannot be switched. SEQMENV1 has 3, which
    // selects "stepseqmenv1_onoff".
    int unitIndex;
};

// Construction order; the pointer list is in source-number order.
constexpr TileSpec tileSpecs[] = {
    { "PB", "PitchBend", 1064, 1, false, -1, -1 },
    { "MW", "ModWheel", 1064, 0, false, -1, -1 },
    { "PS", "C-Pressure", 1064, 0, false, -1, -1 },
    { "V", "Velocity", 1064, 0, false, -1, -1 },
    { "KT", "KeyTrk", 1064, 1, false, -1, -1 },
    { "A", "Alternate", 1064, 1, false, -1, -1 },
    { "R", "Random", 1064, 1, false, -1, -1 },
    { "ENV1", "Env1", 1066, 0, false, -1, -1 },
    { "ENV2", "Env2", 1066, 0, false, -1, -1 },
    { "ENV3", "Env3", 1066, 0, false, -1, -1 },
    { "ENV4", "Env4", 1066, 0, false, -1, -1 },
    { "LFO1", "LFO1", 1065, 2, true, 0, 0 },
    { "LFO2", "LFO2", 1065, 2, true, 0, 1 },
    { "SAH", "S&H", 1065, 2, true, 1, 2 },
    { "SEQMENV1", "SEQ/MEnv1", 1068, 2, true, 2, 3 },
    { "SEQMENV2", "SEQ/MEnv2", 1068, 2, true, 3, 4 },
    { "SEQMENV3", "SEQ/MEnv3", 1068, 2, true, 4, 5 },
};

// Position here is the source number: entry i displays modulationDisplay[i], so entry 7, LFO1,
// shows value 7. Each name must match a shortName in tileSpecs, otherwise a null pointer enters
// tileList and pollValues dereferences it.
constexpr const char* sourceOrder[] = { "PB", "MW", "PS", "V", "KT", "A", "R", "LFO1", "LFO2", "SAH",
                                        "SEQMENV1", "SEQMENV2", "SEQMENV3", "ENV1", "ENV2", "ENV3", "ENV4" };

// Indexed by TileSpec::unitIndex, so reordering one table means renumbering the other.
constexpr const char* onOffIds[] = { "lfo1_onoff", "lfo2_onoff", "sah_onoff",
                                     "stepseqmenv1_onoff", "stepseqmenv2_onoff", "stepseqmenv3_onoff" };

// Gives the colour as ARGB hex text with alpha first, for example "ffd0d0d0", because the button
// property stores a string.
juce::String hexText (juce::Colour c)
{
    return juce::String::toHexString ((int) c.getARGB());
}

// Scales red, green and blue and keeps alpha. Results are truncated, so 200 at 0.7692308 gives
// 153. The factor must stay within 0 to 1, since a larger one could exceed the 8-bit range.
juce::Colour scaledRgb (juce::Colour c, float k)
{
    auto channel = [k] (juce::uint8 v) { return (juce::uint8) ((float) v * k); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Rounds position and size separately, so the right edge can differ by a pixel from the rounded
// true edge: x 10.4 with width 5.4 becomes 10 and 5, ending at 15 although the exact edge is 15.8.
juce::Rectangle<int> nearest (juce::Rectangle<float> r)
{
    return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
             juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
}
} // namespace

Torvin_ModSrcPanel::Torvin_ModSrcPanel (juce::AudioProcessorValueTreeState& state, LfoData& lfo,
                                        StepSeqData& stepSeq, SahData& sah, MathData& math,
                                        SynthGlobalData& global, juce::ValueTree mpeEnvTree,
                                        juce::ValueTree uiState)
    : parameters (state),
      lfoData (lfo),
      stepSeqData (stepSeq),
      sahData (sah),
      globalData (global),
      mpeEnvMaster (mpeEnvTree),
      uiStateTree (uiState),
      mathPanel (&math),
      macroPanel (uiState)
{
    floatingWindow.onClose = [this] { closeFloatingModWindow(); };
    if (auto* constrainer = floatingWindow.getConstrainer())
        constrainer->setFixedAspectRatio (2.65);

    // Tiles are created in table order, which also fixes their child order. Anything that needs
    // source numbers must use tileList instead.
    for (const auto& spec : tileSpecs)
        tiles.add (new ModSrcUnit (spec.shortName, palette->getFixedColour (spec.colourEntry), spec.displayName,
                                   spec.hasPage, spec.page, spec.displayType, spec.unitIndex));

    addAndMakeVisible (mathPanel);
    mathPanel.attachParameters (parameters);
    addAndMakeVisible (macroPanel);
    macroPanel.attachParameters (parameters);

    for (auto* tile : tiles)
        addAndMakeVisible (tile);

    for (const auto* name : sourceOrder)
        tileList.add (findTile (name));

    setupSwitch (switch1, "C-Pressure", "Arp Mod1",
                 "Selects Channel Pressure or Arp Mod Unit 1 to use for a mod source");
    setupSwitch (switch2, "ModWheel", "Arp Mod2", "Selects ModWheel or Arp Mod Unit 2 to use for a mod source");
    // Without the parameter the switch stays usable as a plain button, but nothing links it to the
    // state.
    if (parameters.getParameter ("settings_modsrc1") != nullptr)
        switch1Attachment = std::make_unique<VxButtonAttachment> (
            parameters, "settings_modsrc1", switch1);
    if (parameters.getParameter ("settings_modsrc2") != nullptr)
        switch2Attachment = std::make_unique<VxButtonAttachment> (
            parameters, "settings_modsrc2", switch2);
}

// Teardown order matters. The shadow goes before the window it follows, and the window leaves the
// editor component, which may still be its parent. The content is then detached because
// floatingContent owns it, not the window. The switches drop their shared look before the members
// are destroyed.
Torvin_ModSrcPanel::~Torvin_ModSrcPanel()
{
    stopTimer (relabelTimer);
    floatingShadow.reset();
    if (auto* parent = floatingWindow.getParentComponent())
        parent->removeChildComponent (&floatingWindow);
    floatingWindow.clearContentComponent();
    tileList.clear();
    switch1Attachment.reset();
    switch2Attachment.reset();
    switch1.setLookAndFeel (nullptr);
    switch2.setLookAndFeel (nullptr);
}

// Exact, case-sensitive search by short name. It returns null for an unknown name, and the callers
// here use the result unchecked, so renaming a tile means updating every literal that looks it up.
ModSrcUnit* Torvin_ModSrcPanel::findTile (const juce::String& shortName) const noexcept
{
    for (auto* tile : tiles)
        if (tile->shortName == shortName)
            return tile;
    return nullptr;
}

void Torvin_ModSrcPanel::setupSwitch (juce::TextButton& button, const juce::String& choice1,
                                      const juce::String& choice2, const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&switchLook.get());
    button.setClickingTogglesState (true);
    button.getProperties().set ("choice1", choice1);
    button.getProperties().set ("choice2", choice2);
    button.setTooltip (tooltip);
    applySwitchColours (button, true);
    // The labels are read from the override values in globalData, not from the button, so they are
    // refreshed 100 ms after the click. Another click within that time restarts the wait, and one
    // refresh serves both tiles.
    button.onClick = [this] { startTimer (relabelTimer, 100); };
}

// Uses one colour set at construction and another after each theme change. The background travels
// as a property rather than a colour id, and it is updated in both cases.
void Torvin_ModSrcPanel::applySwitchColours (juce::TextButton& button, bool initial)
{
    const auto role1 = themeColour (1);
    const auto role24 = themeColour (24);
    const auto role29 = themeColour (29);
    button.getProperties().set ("bgcolor", hexText (role29));
    if (initial)
    {
        // The cast selects the 8-bit overload of withAlpha, where 0x80 is about half opaque. A
        // plain int would be ambiguous with the float overload.
        button.setColour (juce::TextButton::buttonColourId, role24.withAlpha ((juce::uint8) 0x80));
        button.setColour (juce::TextButton::buttonOnColourId, role24);
        button.setColour (juce::TextButton::textColourOffId, scaledRgb (role24, 0.7692308f));
        button.setColour (juce::TextButton::textColourOnId, role29);
    }
    else
    {
        button.setColour (juce::TextButton::buttonColourId, GuiColourPalette::towardsWhite (role1, 0.8f));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffd0d0d0));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
        button.setColour (juce::TextButton::textColourOnId, role1);
    }
}

void Torvin_ModSrcPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (1));
}

void Torvin_ModSrcPanel::resized()
{
    // The floating window is sized from the whole editor, not from this panel, so this is skipped
    // until the panel sits inside one. For a 1200 by 700 editor, x is 240, y is 227, the height is
    // 700 - 454 = 246 and the width 652. Each later resize puts the window back to these bounds,
    // even if it was moved.
    if (auto* services = findParentComponentOfClass<EditorServices>())
    {
        const auto& editor = services->getEditorComponent();
        const int EW = editor.getWidth(), EH = editor.getHeight();
        const int x = (int) (0.2f * (float) EW), y = (int) (0.325f * (float) EH);
        const int h = juce::jmax (0, EH - 2 * y);
        const int w = juce::roundToInt ((float) h * 2.65f);
        defaultFloatBounds = { x, y, w, h };
        floatingWindow.setBounds (defaultFloatBounds);
        floatingWindow.setTitleBarHeight (18);
        const int minW = (int) (0.6f * (float) w), minH = (int) (0.6f * (float) h);
        floatingWindow.setResizeLimits (minW, minH, juce::jmax (minW, 2 * w), juce::jmax (minH, 2 * h));
        // Setting resize limits gives a window without a constrainer its default one, so the ratio
        // is applied again here in case the constructor found none.
        if (auto* constrainer = floatingWindow.getConstrainer())
            constrainer->setFixedAspectRatio (2.65);
    }
    const float W = (float) getWidth(), H = (float) getHeight();
    const float m = juce::jlimit (2.0f, 4.0f, 0.02f * H);
    juce::Rectangle<float> content (2.0f, m, juce::jmax (0.0f, W - 4.0f), juce::jmax (0.0f, H - 2.0f * m));
    const float u = 0.047f * content.getWidth();
    const float top = content.getY();
    const float rowH = content.getHeight() * 0.5f;

    auto rest = content;
    // Cuts the next strip from the left of what remains, so the order of the calls is the order on
    // screen. The width is clamped to the space left, and a very narrow panel yields empty strips
    // rather than negative ones. With a content width of 1000, math takes 200, the three tile
    // blocks about 244, 183 and 94, and the macro panel gets the rest.
    auto take = [&rest] (float w) { return rest.removeFromLeft (juce::jmax (0.0f, juce::jmin (rest.getWidth(), w))); };

    const auto math = take (0.2f * content.getWidth());
    mathArea = nearest (math);
    mathPanel.setBounds (mathArea);
    take (0.0055f * math.getWidth());

    const auto block1 = take (5.2f * u);
    const float c1 = block1.getWidth() / 5.0f;
    const float pad = juce::jmax (1.0f, 0.03f * c1);
    auto cell = [&] (float x0, float colW, int col, int row)
    {
        return juce::Rectangle<float> (x0 + (float) col * colW, top + (float) row * rowH, colW, rowH).reduced (pad);
    };

    // Five columns. Below this row, KT takes column 0, the two switches columns 1 and 2 under PS
    // and MW, and A column 3 under R. Column 4 stays empty.
    const char* topRow[] = { "PB", "PS", "MW", "R", "V" };
    for (int c = 0; c < 5; ++c)
        findTile (topRow[c])->setBounds (nearest (cell (block1.getX(), c1, c, 0)));
    findTile ("KT")->setBounds (nearest (cell (block1.getX(), c1, 0, 1)));
    findTile ("A")->setBounds (nearest (cell (block1.getX(), c1, 3, 1)));
    for (int i = 0; i < 2; ++i)
    {
        auto r = cell (block1.getX(), c1, 1 + i, 1);
        r.removeFromBottom (juce::jmin (r.getHeight(), 0.15f * rowH));
        getSourceSwitch (i).setBounds (nearest (r));
    }

    take (1.0f);
    const auto block2 = take (3.9f * u);
    // The column width is cut to whole pixels so the three columns get equal steps. A block of
    // 183.3 gives 61, and the remainder stays free on the right.
    const float c2 = (float) (int) (block2.getWidth() * 0.333333f);
    const char* block2Names[2][3] = { { "LFO1", "LFO2", "SAH" }, { "SEQMENV1", "SEQMENV2", "SEQMENV3" } };
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 3; ++c)
            findTile (block2Names[row][c])->setBounds (nearest (cell (block2.getX(), c2, c, row)));

    take (1.0f);
    const auto block3 = take (2.0f * u);
    const float c3 = block3.getWidth() / 2.0f;
    const char* block3Names[2][2] = { { "ENV1", "ENV2" }, { "ENV3", "ENV4" } };
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 2; ++c)
            findTile (block3Names[row][c])->setBounds (nearest (cell (block3.getX(), c3, c, row)));

    take (juce::jmax (1.0f, 0.022f * rest.getWidth()));
    const float ch = content.getHeight();
    macroArea = nearest ({ rest.getX(), m, rest.getWidth(), juce::jmax (0.0f, ch - juce::jmax (1.0f, 0.04f * ch)) });
    macroPanel.setBounds (macroArea);
}

void Torvin_ModSrcPanel::applyColourTheme()
{
    for (auto* tile : tiles)
    {
        tile->setTheme (themeIndex);
        tile->repaint();
    }
    // The index is handed over before the child's own applyColourTheme runs, so that call already
    // sees the new theme.
    mathPanel.themeIndex = themeIndex;
    mathPanel.applyColourTheme();
    macroPanel.themeIndex = themeIndex;
    macroPanel.applyColourTheme();
    applySwitchColours (switch1, false);
    applySwitchColours (switch2, false);
    repaint();
}

void Torvin_ModSrcPanel::pollValues()
{
    // Relaxed loads suffice because each value is shown on its own and no other data depends on
    // it. numValues must cover all of tileList, since the next loop indexes lastValues by tile
    // position.
    for (int i = 0; i < numValues; ++i)
        lastValues[i] = globalData.modulationDisplay[i].load (std::memory_order_relaxed);

    for (int i = 0; i < tileList.size(); ++i)
    {
        auto* tile = tileList[i];
        const float v = lastValues[i];
        const float old = tile->getValue();
        // NaN stays NaN: only a different value redraws.
        if (v != old && ! (std::isnan (v) && std::isnan (old)))
            tile->setValue (v);
    }
}

// Copies the engine's enabled flags to the six tiles that have a unit. The other tiles are left
// untouched.
void Torvin_ModSrcPanel::updateActiveStates()
{
    findTile ("LFO1")->setActive (lfoData.units[0].enabled.load());
    findTile ("LFO2")->setActive (lfoData.units[1].enabled.load());
    for (int i = 0; i < 3; ++i)
        findTile ("SEQMENV" + juce::String (i + 1))->setActive (stepSeqData.units[i].enabled.load());
    findTile ("SAH")->setActive (sahData.on.load());
}

void Torvin_ModSrcPanel::relabelSwitchableTiles()
{
    findTile ("PS")->setDisplayName (globalData.modSourceOverride1.load() != 0 ? "ArpMod1" : "C-Pressure");
    findTile ("MW")->setDisplayName (globalData.modSourceOverride2.load() != 0 ? "ArpMod2" : "ModWheel");
}

// Flips a unit's on/off parameter. An index of -1, carried by tiles without a unit, is ignored, as
// is a missing parameter. The tile is not redrawn from here: its dimming follows the engine flag
// at the next updateActiveStates.
void Torvin_ModSrcPanel::toggleModulator (int unitIndex)
{
    if (unitIndex < 0 || unitIndex >= (int) std::size (onOffIds))
        return;
    if (auto* p = parameters.getParameter (onOffIds[unitIndex]))
    {
        const bool on = p->getValue() > 0.5f;
        // The gesture brackets the change so that the host treats it as one complete user edit.
        p->beginChangeGesture();
        p->setValueNotifyingHost (on ? 0.0f : 1.0f);
        p->endChangeGesture();
    }
}

void Torvin_ModSrcPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case pollTimer:
            pollValues();
            break;
        case dimTimer:
            updateActiveStates();
            break;
        case relabelTimer:
            // MultiTimer timers repeat, so stopping it makes the relabelling a one-shot.
            stopTimer (relabelTimer);
            relabelSwitchableTiles();
            break;
        case watchTimer:
            // This timer has to keep running while the panel is hidden or disabled, because this
            // branch is what switches the two ticks back on.
            if (ShowingWatch::isShowing (*this) && isEnabled())
            {
                pollTick.setActive (true);
                dimTick.setActive (true);
            }
            else
            {
                pollTick.setActive (false);
                dimTick.setActive (false);
            }
            break;
        default:
            break;
    }
}

// Builds the content on first request, which may come from an envelope reset before the window was
// ever shown. The window only borrows it, and the false argument keeps the window's size, so the
// content is fitted to the window and the initial 100 by 100 does not last.
Torvin_FloatModSrcWndw& Torvin_ModSrcPanel::getFloatingContent()
{
    if (floatingContent == nullptr)
    {
        floatingContent = std::make_unique<Torvin_FloatModSrcWndw> (parameters, &lfoData, &stepSeqData, sahData,
                                                                    mpeEnvMaster, this);
        floatingContent->setSize (100, 100);
        floatingWindow.setContentNonOwned (floatingContent.get(), false);
    }
    return *floatingContent;
}

// Being a child of the editor component is what counts as shown here; the open and close methods
// use the same test.
bool Torvin_ModSrcPanel::isFloatingModWindowShown() const
{
    auto* services = findParentComponentOfClass<EditorServices>();
    return services != nullptr && floatingWindow.getParentComponent() == &services->getEditorComponent();
}

// Opens the window, changes its page or closes it. Asking for the page already showing closes it,
// so a repeated request acts as a toggle. Out-of-range pages are clamped, so -1 opens page 0.
// Outside an editor nothing happens.
void Torvin_ModSrcPanel::showFloatingModWindow (int page)
{
    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    page = juce::jlimit (0, Torvin_FloatModSrcWndw::closeTab, page);

    if (floatingWindow.getParentComponent() == &editor)
    {
        if (page == lastFloatingPage)
        {
            closeFloatingModWindow();
            return;
        }
        lastFloatingPage = page;
        getFloatingContent().showPage (page);
        return;
    }

    // A position from an earlier opening is kept unless the left edge lies at or beyond the
    // default right edge, in which case the default bounds return.
    if (floatingWindow.getX() >= defaultFloatBounds.getRight())
        floatingWindow.setBounds (defaultFloatBounds);
    floatingWindow.setName ({});
    lastFloatingPage = page;
    getFloatingContent().showPage (page);
    editor.addAndMakeVisible (floatingWindow);
    floatingWindow.toFront (false);

    // The blur grows with the default height, so 246 gives 27. The minimum of 1 is needed because
    // DropShadow requires a positive radius.
    const int radius = juce::jmax (1, (int) (0.11f * (float) defaultFloatBounds.getHeight()));
    floatingShadow = std::make_unique<juce::DropShadower> (juce::DropShadow (juce::Colours::black, radius, {}));
    floatingShadow->setOwner (&floatingWindow);
}

// Also runs from the window's own close callback. Content and bounds survive for the next opening.
// The shadow is released first, while the window still has its parent.
void Torvin_ModSrcPanel::closeFloatingModWindow()
{
    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    if (floatingWindow.getParentComponent() == &editor)
    {
        floatingShadow.reset();
        editor.removeChildComponent (&floatingWindow);
    }
}

// Counts step units 0 to 2, not window pages, which are 2 to 4 for the same units. The first call
// may create the floating content.
void Torvin_ModSrcPanel::resetFloatingEnvelopes()
{
    for (int u = 0; u < 3; ++u)
    {
        auto& page = getFloatingContent().getStepPage (u);
        page.refreshEnvelope (true);
    }
}

void Torvin_ModSrcPanel::reloadFloatingEnvelopes()
{
    for (int u = 0; u < 3; ++u)
        getFloatingContent().getStepPage (u).envelopeEditor.reloadFromMasterTree();
}
