/*
 * Stacks four pages in a tab component whose tab bar has no height, so the selector on the left,
 * not a tab click, decides which page shows. The selector's value goes through
 * BottomWndwButton::pageForValue to a tab index, at once in showSelectedPage or after a short
 * delay when a reset or preset load has refreshed the racks. resized computes a notched outline
 * for the drawn background and rebuildBackground turns it into drawables; a theme change reuses
 * the stored outline. The Lock state is kept in the UI state tree.
 */
#include "gui/editor/Torvin_BottomPanel.h"

#include "core/TorvinAudioProcessor.h"
#include "gui/laf/VxStyleProperties.h"

Torvin_BottomPanel::Torvin_BottomPanel (TorvinAudioProcessor& processor)
    : keyboardPage (processor.parameters, processor.keyboardState),
      midiFxRack (processor.parameters, processor.midiFxModels, processor.midiFxTree,
                  { &processor.undoManager, processor.scaleTree, processor.veloCurveTree, processor.arpTree }),
      audioFxRack (processor.parameters, &processor.undoManager, processor.fxRackOrder, processor.fxModels,
                   &processor.scope, &processor.scopeThread, processor.fxRackTree), uiStateTree (processor.uiStateTree)
{
    background.fillColour = themeColour (1).getARGB();
    background.setOpaque (true);
    backgroundLayer.setInterceptsMouseClicks (false, false);
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (backgroundLayer);
    backgroundLayer.toBack();
    addAndMakeVisible (background);
    // Sent back after backgroundLayer, so the plain fill ends up beneath the notched shape.
    background.toBack();
    panelColour = themeColour (1).getARGB();

    settingsPanel = std::make_unique<Torvin_SettingPanel> (processor.defaultPresetAuthor);
    settingsPanel->attachParameters (processor.parameters);
    // The false leaves ownership with settingsPanel; the viewport only borrows the component, so
    // the destructor detaches it before freeing it.
    settingsViewport.setViewedComponent (settingsPanel.get(), false);
    settingsViewport.setScrollBarsShown (false, true, false, false);

    pages.setOutline (0);
    pages.setTabBarDepth (0);
    addAndMakeVisible (pages);
    const juce::Colour clear (0x00000000);
    // The order of these calls fixes the indices showSelectedPage works with: 0 keyboard, 1 MIDI
    // effects, 2 audio effects, 3 settings. The last argument keeps the tabs from deleting pages
    // that are members here.
    pages.addTab ("Keyboard", clear, &keyboardPage, false);
    pages.addTab ("MidiFX", clear, &midiFxRack, false);
    pages.addTab ("AudioFX", clear, &audioFxRack, false);
    pages.addTab ("Settings", clear, &settingsViewport, false);

    addAndMakeVisible (selector);
    selector.attach (processor.parameters);

    lockButton.setLookAndFeel (&lockLook.get());
    lockButton.setClickingTogglesState (true);
    lockButton.setTooltip ("Locks bottom panel display");
    VxStyleProperties::writeNumber (lockButton, "reduce", 0.13);
    applyLockColours();
    addAndMakeVisible (lockButton);
    // The stored lock is restored silently and before the listener is added, so opening the panel
    // doesn't write the state back. A missing property counts as unlocked.
    if ((int) uiStateTree.getProperty (lockId, 0) > 0)
        lockButton.setToggleState (true, juce::dontSendNotification);
    lockButton.addListener (this);

    showSelectedPage();
}

Torvin_BottomPanel::~Torvin_BottomPanel()
{
    settingsViewport.setViewedComponent (nullptr, false);
    settingsPanel.reset();
    lockButton.removeListener (this);
    lockButton.setLookAndFeel (nullptr);
    // A DrawableComposite deletes the children it still holds when destroyed, but these drawables
    // are members of the panel, so they are taken out first.
    backgroundLayer.removeAllChildren();
}

void Torvin_BottomPanel::applyLockColours()
{
    // Theme 2 takes the lit colour from the palette; other themes use a fixed light grey.
    const auto on = themeIndex == 2 ? themeColour (24) : juce::Colour (0xffdddddd);
    lockButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff555555));
    lockButton.setColour (juce::TextButton::textColourOnId, on);
    lockButton.setColour (juce::TextButton::buttonOnColourId, on);
    lockButton.setColour (juce::TextButton::buttonColourId, themeColour (1));
}

void Torvin_BottomPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    auto part = [] (float f, int v) { return (int) (f * (float) v); };

    background.setBounds (getLocalBounds());
    backgroundLayer.setBounds (getLocalBounds());
    pages.setTabBarDepth (0);

    // At 1000 by 312 pixels, ih is 310 and iw 998; the fractions are cut to integers, giving k 40,
    // m 41 and sw 119.
    const int ih = juce::jmax (H - 2, 0), iw = juce::jmax (W - 2, 0);
    const int k = part (0.13f, ih);
    const int m = 1 + k;
    const int sw = juce::jmin (iw, part (0.386029f, ih));

    // The outline leaves a notch in its left side for the selector and Lock button. With the
    // numbers above it spans x 1 to 120 and y 42 to 270, with bands of height m above and below
    // it.
    juce::Path notched;
    notched.startNewSubPath (1.0f, 1.0f);
    notched.lineTo (1.0f, (float) (1 + m));
    notched.lineTo ((float) (sw + 1), (float) (1 + m));
    notched.lineTo ((float) (sw + 1), (float) (ih + 1 - m));
    notched.lineTo (1.0f, (float) (ih + 1 - m));
    notched.lineTo (1.0f, (float) (ih + 1));
    notched.lineTo ((float) (iw + 1), (float) (ih + 1));
    notched.lineTo ((float) (iw + 1), 1.0f);
    notched.closeSubPath();
    pageShape = notched.createPathWithRoundedCorners (2.0f);

    // The width follows the height, not the panel's width: 1503 for ih 310, while the page is 877
    // wide, hence the horizontal scroll bar.
    if (settingsPanel != nullptr)
        settingsPanel->setSize (juce::jmax (part (4.85f, ih), 0), juce::jmax (ih - part (0.04f, ih), 0));
    settingsViewport.setScrollBarThickness (juce::jmax (part (0.04f, ih), 1));

    pages.setBounds (sw + 2, 2, juce::jmax (iw - sw - 2, 0), juce::jmax (ih - 2, 0));

    const int D = juce::jmax (ih - 2 * k, 0);
    const int I = juce::jlimit (2, 10, part (0.05f, D));
    const int J = juce::jmax (D - 2 * I, 0);
    const int Kb = juce::jmin (J, part (0.13f, J));
    const int L = juce::jmax (juce::jmax (sw - 4, 0) - 1, 0);
    selector.setBounds (3, m + I, L, J - Kb);

    const int N = juce::jmin (Kb, part (0.1f, Kb));
    const int p = part (0.27f, L);
    lockButton.setBounds (3 + p, m + I + J - Kb + N, juce::jmax (L - 2 * p, 0), juce::jmax (Kb - N, 0));

    rebuildBackground();
}

void Torvin_BottomPanel::rebuildBackground()
{
    // The drawables are members, so they are detached and added again, not deleted. Before the
    // first resized the path is empty and the layer stays bare, so a theme change may come
    // earlier.
    backgroundLayer.removeAllChildren();
    if (pageShape.isEmpty())
        return;

    shapeFill.setPath (pageShape);
    shapeFill.setFill (juce::FillType (themeColour (30)));
    shapeOutline.setPath (pageShape);
    shapeOutline.setFill (juce::FillType (juce::Colours::transparentBlack));
    shapeOutline.setStrokeType (juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    shapeOutline.setStrokeFill (juce::FillType (juce::Colour (0xff535353)));
    backgroundLayer.addAndMakeVisible (shapeFill);
    backgroundLayer.addAndMakeVisible (shapeOutline);
}

void Torvin_BottomPanel::applyColourTheme()
{
    panelColour = themeColour (1).getARGB();
    background.fillColour = panelColour;
    background.repaint();

    for (VxGuiBase* child : std::initializer_list<VxGuiBase*> { &selector, &keyboardPage, &midiFxRack, &audioFxRack,
                                                                settingsPanel.get() })
    {
        if (child == nullptr)
            continue;
        // applyColourTheme takes no argument and works from the child's own themeIndex, so the
        // index is set first.
        child->themeIndex = themeIndex;
        child->applyColourTheme();
    }

    applyLockColours();
    rebuildBackground();
    repaint();
}

void Torvin_BottomPanel::setValuePopupEnabled (bool on)
{
    if (settingsPanel != nullptr)
        settingsPanel->setValuePopupEnabled (on);
    keyboardPage.setValuePopupEnabled (on);
}

void Torvin_BottomPanel::buttonClicked (juce::Button* button)
{
    // No undo manager is passed, so locking doesn't become an undo step.
    if (button == &lockButton)
        uiStateTree.setProperty (lockId, lockButton.getToggleState() ? 1 : 0, nullptr);
}

void Torvin_BottomPanel::showSelectedPage()
{
    const int page = BottomWndwButton::pageForValue (selector.hiddenSlider.getValue());
    pages.setCurrentTabIndex (page);
    // This enables the keyboard and audio-effect pages only when they are the chosen page; the
    // other two pages keep their enablement.
    keyboardPage.setEnabled (page == 0);
    audioFxRack.setEnabled (page == 2);
}

void Torvin_BottomPanel::reselectPageLater()
{
    // The selector is read when the delay ends, not when the call is scheduled, so a value that
    // changes meanwhile is the one used. Only the tab changes here, not which pages are enabled.
    reselectLater.start (pageReselectDelayMs, [this]
                         { pages.setCurrentTabIndex (BottomWndwButton::pageForValue (selector.hiddenSlider.getValue())); });
}

void Torvin_BottomPanel::refreshAfterInit()
{
    midiFxRack.refreshAfterInit();

    audioFxRack.rebuildRackFromStoredOrder();
    // setEnabled does nothing when the state is unchanged, so passing through false makes sure the
    // rack and its rebuilt children get a change notice. The rack ends up enabled whichever page
    // shows.
    audioFxRack.setEnabled (false);
    audioFxRack.setEnabled (true);
    audioFxRack.viewport.setEnabled (! audioFxRack.bypassButton.getToggleState());
    audioFxRack.lockButton.setToggleState (audioFxRack.isLocked(), juce::dontSendNotification);

    reselectPageLater();
}

void Torvin_BottomPanel::refreshAfterPresetLoad()
{
    // Close to refreshAfterInit, but the audio rack's viewport enablement and lock toggle are left
    // as they are.
    midiFxRack.refreshAfterPresetLoad();

    audioFxRack.rebuildRackFromStoredOrder();
    audioFxRack.setEnabled (false);
    audioFxRack.setEnabled (true);

    reselectPageLater();
}

void Torvin_BottomPanel::clearRacksUnlessLocked()
{
    // The panel's own lockButton isn't consulted here; the decision is left to the racks.
    midiFxRack.clearRackUnlessLocked();
    audioFxRack.clearRackUnlessLocked();
}

void Torvin_BottomPanel::rebuildRacksFromStoredOrder()
{
    midiFxRack.refreshRackFromState();
    audioFxRack.rebuildRackFromStoredOrder();
}
