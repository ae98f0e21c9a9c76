/*
 * Splits the window by fractions of its height and swaps views in and out of that layout. The
 * constructor ties the header and preset location to the processor's own Value objects and leaves
 * reopening the bottom modulation panel to a delayed callback. Showing or hiding that panel sets a
 * flag, records the page in the UI state and calls resized, which reads the flag to divide the
 * bottom row. The preset browser is a child only while it is open, and valueChanged relies on that
 * to decide whether to relist.
 */
#include "gui/editor/Torvin_MainPanel.h"

#include "core/TorvinAudioProcessor.h"

Torvin_MainPanel::Torvin_MainPanel (TorvinAudioProcessor& processor, const juce::String& presetLocation)
    : upperPanel (processor.parameters, processor.synthGlobalData, processor.oscData, processor.filterData,
                  processor.uiStateTree, processor.vecBookmarksTree),
      bottomPanel (processor),
      modSrcPanel (processor.parameters, processor.lfoData, processor.stepSeqData, processor.sahData,
                   processor.mathData, processor.synthGlobalData, processor.mpeEnvTree, processor.uiStateTree),
      header (processor.presetNameTree),
      presetBrowser (processor.presetInfoTree, presetLocation, &processor.presetBrowserState),
      presetFolder (presetLocation),
      torvin (processor),
      uiStateTree (processor.uiStateTree)
{
    background.fillColour = themeColour (0).getARGB();
    background.setOpaque (true);

    addAndMakeVisible (backgroundLayer);
    backgroundLayer.toBack();
    addAndMakeVisible (background);
    background.toBack();
    backgroundLayer.setInterceptsMouseClicks (false, false);
    background.setInterceptsMouseClicks (false, false);
    panelColour = themeColour (0).getARGB();

    addAndMakeVisible (upperPanel);
    addAndMakeVisible (bottomPanel);
    addAndMakeVisible (modSrcPanel);
    addAndMakeVisible (tooltipPanel);
    addAndMakeVisible (header);

    // referTo shares the processor's underlying value instead of copying it, so later changes
    // there reach the header and this panel's listener.
    header.presetNameValue.referTo (processor.presetName);
    presetLocationValue.referTo (processor.presetLocation);
    presetLocationValue.addListener (this);
    if (const auto name = processor.presetName.toString(); name.isNotEmpty())
        header.presetButton.setButtonText (name);

    // Called once by hand so that the browser and the panels match the toggle's initial state.
    updatePresetBrowserVisibility();
    modSrcPanel.startTimer (Torvin_ModSrcPanel::relabelTimer, 100);

    restoreLater.start (startupRestoreDelayMs, [this] { restoreBottomModPanel(); });
}

Torvin_MainPanel::~Torvin_MainPanel()
{
    // The shadower watches bottomPanel, so it goes while that panel still exists.
    bottomShadower.reset();
    backgroundLayer.removeAllChildren();
}

void Torvin_MainPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    auto nearest = [] (float v) { return juce::roundToInt (v); };

    // The layer places itself around the content fill: a drawable composite
    // keeps its children's offset from its own position, so moving it to the
    // panel's corner would draw the fill that far up, over the header band.
    background.setBounds (getLocalBounds());

    // At 1600 by 1000 the header band hh is 36, the tooltip strip th is 32.4 and starts at ty
    // 967.6, which leaves ch 931.6 for the content. Positions stay in floats until bounds are set,
    // so rounding errors don't add up down the window.
    const float hh = juce::jmin (H, 0.036f * H);
    const float th = juce::jmin (H - hh, 0.9f * hh);
    const float ty = H - th;
    const float ch = H - hh - th;

    contentPath.clear();
    contentPath.addRectangle (juce::Rectangle<int> (0, nearest (hh), nearest (W), nearest (ch)).toFloat());

    const float w = juce::jmax (W - 4.0f, 0.0f);
    const float h = juce::jmax (ch - 4.0f, 0.0f);

    // In the same example h is 927.6 and the upper panel takes 530.4. Of the 397.2 left, the
    // bottom panel takes 304.5 at the lower end, and the modulation strip gets the 92.8 in
    // between.
    const float up = juce::jmin (h, 0.5717668f * h);
    upperPanel.setBounds (2, nearest (hh + 2.0f), nearest (w), nearest (up));

    const float r = h - up;
    const float yb = hh + 2.0f + up;
    const float bh = juce::jmin (r, 0.76649f * r);
    const float ybot = yb + r - bh;
    const float bhInner = bh - juce::jmin (bh, 1.0f);
    const float ms = r - bh;

    float bottomWidth = w;
    if (bottomModPanelShown)
    {
        // The modulation panel's share comes off the bottom panel's width: for w 1596, mw is
        // 718.2, so the bottom panel is 878 wide and the modulation panel starts at x 888, past
        // the gap g.
        const float mw = juce::jmin (w, 0.45f * w);
        bottomWidth = w - mw;
        const float g = juce::jmin (mw, 0.012f * mw);
        const float m = juce::jmax (0.01f * bhInner, 1.0f);
        const float w2 = juce::jmax (mw - g, 0.0f);
        bottomModPanel().setBounds (nearest (2.0f + w - mw + g), nearest (ybot + m),
                                    nearest (juce::jmax (w2 - juce::jmax (0.007f * w2, 1.0f), 0.0f)),
                                    nearest (juce::jmax (bhInner - 2.0f * m, 0.0f)));
    }

    bottomPanel.setBounds (2, nearest (ybot), nearest (bottomWidth), nearest (bhInner));
    // The shadow's radius follows the panel height, so a resize makes a new shadower; an inner
    // height of 303 gives a radius of 24.
    bottomShadower = std::make_unique<juce::DropShadower> (
        juce::DropShadow (juce::Colours::black, (int) juce::jmax (0.08f * bhInner, 1.0f), {}));
    bottomShadower->setOwner (&bottomPanel);

    modSrcPanel.setBounds (3, nearest (yb + 1.0f), nearest (juce::jmax (w - 2.0f, 0.0f)),
                           nearest (juce::jmax (ms - 2.0f, 0.0f)));
    tooltipPanel.setBounds (0, nearest (ty), nearest (W), nearest (th - juce::jmin (th, 2.0f)));

    const float mh = juce::jmax (0.12f * hh, 1.0f);
    header.setBounds (0, nearest (mh), nearest (W), nearest (juce::jmax (hh - 2.0f * mh, 0.0f)));

    const float pm = juce::jmax (0.004f * W, 2.0f);
    const int top = (int) (hh + 2.0f);
    const int bottom = juce::jmax (top, (int) (ty - 2.0f));
    // Only stored here; updatePresetBrowserVisibility gives these bounds to the browser when it
    // opens.
    presetBrowserBounds = { nearest (pm), top, nearest (juce::jmax (W - 2.0f * pm, 0.0f)), bottom - top };

    rebuildBackground();
}

void Torvin_MainPanel::rebuildBackground()
{
    backgroundLayer.removeAllChildren();
    // contentPath leaves out the header band and the tooltip strip, so the base fill in colour 0
    // stays behind those two. It is empty until the first resized, and then nothing is added.
    if (! contentPath.isEmpty())
    {
        contentFill.setPath (contentPath);
        contentFill.setFill (juce::FillType (themeColour (1)));
        backgroundLayer.addAndMakeVisible (contentFill);
    }
}

void Torvin_MainPanel::applyColourTheme()
{
    panelColour = themeColour (0).getARGB();
    background.fillColour = panelColour;
    background.repaint();

    for (VxGuiBase* child : std::initializer_list<VxGuiBase*> { &upperPanel, &bottomPanel, &modSrcPanel, &tooltipPanel, &header })
    {
        child->themeIndex = themeIndex;
        child->applyColourTheme();
    }

    rebuildBackground();
    repaint();
}

void Torvin_MainPanel::setValuePopupEnabled (bool on)
{
    bottomPanel.setValuePopupEnabled (on);
    upperPanel.setValuePopupEnabled (on);
}

void Torvin_MainPanel::valueChanged (juce::Value& value)
{
    // JUCE hands listeners a copy of the Value, so it is matched by its source, not its address. A
    // closed browser is skipped because it catches up when opened.
    if (value.refersToSameSourceAs (presetLocationValue) && presetBrowser.getParentComponent() == this)
        presetBrowser.followPresetLocation();
}

void Torvin_MainPanel::updatePresetBrowserVisibility()
{
    const bool on = header.browserButton.getToggleState();
    presetBrowser.setEnabled (on);
    presetBrowser.setVisible (on);

    if (on)
    {
        addAndMakeVisible (presetBrowser);
        presetBrowser.toFront (false);
        // Location changes were ignored while the browser was closed, so it follows the folder
        // first and selects the current preset afterwards.
        presetBrowser.followPresetLocation();
        presetBrowser.selectCurrentPreset();
        presetBrowser.setBounds (presetBrowserBounds);
    }
    else
    {
        removeChildComponent (&presetBrowser);
    }

    // The header and tooltip strip stay visible, so the toggle that closes the browser can still
    // be reached.
    upperPanel.setVisible (! on);
    bottomPanel.setVisible (! on);
    modSrcPanel.setVisible (! on);
}

Torvin_BtmModPanel& Torvin_MainPanel::bottomModPanel()
{
    // Made once and then kept as long as the main panel lives. Creating it doesn't add it as a
    // child; showBottomModPanel does that.
    if (bottomModPanelStorage == nullptr)
        bottomModPanelStorage = std::make_unique<Torvin_BtmModPanel> (torvin.parameters, &torvin.lfoData, &torvin.stepSeqData,
                                                                     torvin.sahData, torvin.mpeEnvTree, torvin.uiStateTree);
    return *bottomModPanelStorage;
}

void Torvin_MainPanel::showBottomModPanel (int page)
{
    bottomModPanelShown = true;
    auto& pages = bottomModPanel();
    addAndMakeVisible (pages);
    pages.toFront (false);

    const int last = pages.getNumPageButtons() - 1;
    // The button index is clamped: with three buttons, page 5 picks button 2. A button that is
    // already on sends no notification, so the tab is also set directly.
    if (auto* button = pages.getPageButton (juce::jlimit (0, juce::jmax (last, 0), page)))
        button->setToggleState (true, juce::sendNotification);
    pages.setCurrentTab (page);

    bottomPanel.setCompactKeyboard (true);
    uiStateTree.setProperty (bottomModPanelId, page, nullptr);
    // The main panel's own size hasn't changed, so JUCE wouldn't lay it out again by itself.
    resized();
}

void Torvin_MainPanel::hideBottomModPanel()
{
    bottomModPanelShown = false;
    // Taken out of view but not destroyed, so the next show reuses the same object.
    if (bottomModPanelStorage != nullptr)
        removeChildComponent (bottomModPanelStorage.get());
    bottomPanel.setCompactKeyboard (false);
    // A negative page is what restoreBottomModPanel reads as closed.
    uiStateTree.setProperty (bottomModPanelId, -1, nullptr);
    resized();
}

void Torvin_MainPanel::restoreBottomModPanel()
{
    // A missing property also reads as -1, so a new state leaves the panel closed.
    const int page = (int) uiStateTree.getProperty (bottomModPanelId, -1);
    if (page >= 0)
        showBottomModPanel (page);
}

void Torvin_MainPanel::resetAfterInit()
{
    upperPanel.refreshFromState();
    bottomPanel.refreshAfterInit();
    modSrcPanel.resetFloatingEnvelopes();
    modSrcPanel.resetMacroNames();
    modSrcPanel.startTimer (Torvin_ModSrcPanel::relabelTimer, 100);

    // This may create the panel but doesn't show it. The first button may already be on and then
    // sends nothing, so showSelectedPage is called explicitly.
    auto& pages = bottomModPanel();
    pages.resetEnvelopePages();
    if (auto* first = pages.getPageButton (0))
        first->setToggleState (true, juce::sendNotification);
    pages.showSelectedPage();
}
