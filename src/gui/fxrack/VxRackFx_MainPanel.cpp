/*
 * Hosts the effect rack in a horizontally scrolling viewport, with a side tab holding the menu,
 * lock and bypass buttons, and writes the rack's presets. The content panel owns the row of units;
 * this class sizes it, passes it the theme and rebuilds it when the stored state changes. The
 * state tree links the parts: it supplies the unit order and keeps the scroll position as a
 * fraction of the content's width. Layout and theming tolerate a missing content panel, since it
 * is created late in the constructor.
 */
#include "gui/fxrack/VxRackFx_MainPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/EditorServices.h"

namespace
{
// A free function, because its result goes to the base constructor before any member of the panel
// exists.
RackMainPanelBase::PresetRules presetRules()
{
    RackMainPanelBase::PresetRules rules { VxRackFx_MainPanel::presetExtension, {}, false };
    rules.scan.subfolderTypes = juce::File::findDirectories;
    rules.scan.subfolderFileTypes = juce::File::findFiles | juce::File::ignoreHiddenFiles;
    return rules;
}
} // namespace

VxRackFx_MainPanel::VxRackFx_MainPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager,
                                        FxRackOrder& rackOrder, FxModels& models, ScopeData* scopeData,
                                        juce::TimeSliceThread* scopeThread, juce::ValueTree rackTree)
    : RackMainPanelBase (rackTree, presetRules(),
                         { "audiofx_lock", "If lock is active, all plugged audio effects will ignore any main preset change",
                           "byp_audiofx", "Audio FX Bypass switch" })
{
    setupHeaderButton (menuButton);
    VxStyleProperties::writeText (menuButton, "svgname", "menu");
    VxStyleProperties::writeNumber (menuButton, "scale", 0.8);
    menuButton.setTooltip ("Audio FX rack menu");
    menuButton.onClick = [this] { showRackMenu (&menuButton); };

    setupHeaderButton (lockButton);
    setupHeaderButton (bypassButton);
    setupLockBypassAndViewport (state, lockLook.get());

    content = std::make_unique<VxRackFX_RackContentPanel> (state, undoManager, rackOrder, models, scopeData, scopeThread, stateTree);
    // Passing false leaves ownership with the unique_ptr, so the viewport will not delete the
    // content as well.
    viewport.setViewedComponent (content.get(), false);
    updateViewportEnablement();
}

VxRackFx_MainPanel::~VxRackFx_MainPanel()
{
    // Comes first because the fraction is worked out from the content's width. The content is
    // destroyed after the rack page is released, and the buttons drop their look-and-feel last.
    storeScrollPosition();
    releaseRackPage();
    content.reset();
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
        b->setLookAndFeel (nullptr);
}

// haveEditor lets the caller tell an empty folder setting from a panel that finds no editor
// services, as both return an empty string.
juce::String VxRackFx_MainPanel::readFolderSetting (bool& haveEditor) const
{
    auto* services = findEditorServices();
    haveEditor = services != nullptr;
    return services != nullptr ? services->getAudioFxPresetFolder() : juce::String();
}

void VxRackFx_MainPanel::writeFolderSetting (const juce::String& folder)
{
    if (auto* services = findEditorServices())
        services->setAudioFxPresetFolder (folder);
}

void VxRackFx_MainPanel::setupHeaderButton (juce::TextButton& button)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&menuLook.get());
    button.setColour (juce::TextButton::buttonColourId, themeColour (29));
}

//==============================================================================
void VxRackFx_MainPanel::resized()
{
    if (content == nullptr)
        return;
    const float W = (float) getWidth(), H = (float) getHeight();
    // The vertical margin is held between 1 and 10. For a panel of 1000 by 200 the margins are 8
    // and 10, the strip at the right is 18, and the area ends up 966 by 180 with s = 8.1.
    auto area = juce::Rectangle<float> (0.0f, 0.0f, W, H)
                    .reduced (0.04f * H, juce::jlimit (1.0f, 10.0f, 0.065f * H));
    const float strip = juce::jmin (area.getWidth(), 0.1f * area.getHeight());
    area.removeFromRight (strip);
    rackArea = area;
    const float s = juce::jmax (2.0f, 0.045f * area.getHeight());

    const auto rounded = area.toNearestInt();
    // The row is measured at the height left above a scroll bar, 172 in that example, and returns
    // the width it needs. Only when that exceeds the visible width is the content made wider and
    // kept short enough for the bar; otherwise it fills the whole area.
    const int required = content->layoutRow (rounded.withHeight (juce::jmax (0, rounded.getHeight() - (int) s)));
    viewport.setBounds (rounded);
    viewport.setScrollBarThickness ((int) s);
    if (required > rounded.getWidth())
        content->setBounds (rounded.getX(), rounded.getY(), required,
                            rounded.getHeight() - juce::jmin (rounded.getHeight(), (int) s));
    else
        content->setBounds (rounded.getX(), rounded.getY(), rounded.getWidth(), rounded.getHeight());

    // The body reaches 4 beyond the area on each side, and the tab starts exactly at its right
    // edge. The corners where they meet stay square, so the two shapes look like one.
    backgroundPath.clear();
    backgroundPath.addRoundedRectangle (area.getX() - 4.0f, area.getY(), area.getWidth() + 8.0f, area.getHeight(), 3.0f,
                                        3.0f, true, false, true, true);
    tabArea = { area.getRight() + 4.0f, area.getY(), 0.102529f * area.getHeight(), 0.48f * area.getHeight() };
    backgroundPath.addRoundedRectangle (tabArea.getX(), tabArea.getY(), tabArea.getWidth(), tabArea.getHeight(), 3.0f,
                                        3.0f, false, true, false, true);

    // Stacks menu, lock and bypass in the tab. With a height of 84, n is 55, e is 5 and half is
    // 27, which gives buttons 19, 18 and 17 high at offsets 5, 34 and 62.
    const auto D = tabArea.reduced (1.0f).toNearestInt();
    const int n = juce::jmax (0, juce::jmin (D.getHeight(), (int) (0.66 * D.getHeight())));
    const int e = juce::jmax (0, (int) (0.095 * n));
    const int half = juce::jmax (0, juce::jmin (n, (int) (0.5 * n)));
    menuButton.setBounds (D.getX(), D.getY() + e, D.getWidth(), juce::jmax (0, D.getHeight() - n - 2 * e));
    lockButton.setBounds (D.getX(), D.getY() + D.getHeight() - n + e, D.getWidth(), juce::jmax (0, n - half - 2 * e));
    bypassButton.setBounds (D.getX(), D.getY() + D.getHeight() - half + e, D.getWidth(), juce::jmax (0, half - 2 * e));

    // Restores the stored fraction once the content has its new width: 0.25 of 1200 scrolls to
    // 300. Missing or non-finite values give 0, and the rest are limited to 0 to 1. Each resize
    // uses the stored value, not the current scroll position.
    const double factor = stateTree.getProperty ("viewposfactorx").toString().getDoubleValue();
    const double safeFactor = std::isfinite (factor) ? juce::jlimit (0.0, 1.0, factor) : 0.0;
    viewport.setViewPosition ((int) (content->getWidth() * safeFactor), 0);
}

void VxRackFx_MainPanel::paint (juce::Graphics& g)
{
    g.setColour (themeColour (29));
    g.fillPath (backgroundPath);
}

void VxRackFx_MainPanel::applyColourTheme()
{
    if (content != nullptr)
    {
        content->themeIndex = themeIndex;
        content->applyColourTheme();
    }
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffcccccc));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::backgroundColourId, themeColour (51).brighter (0.12f));
    menuButton.setColour (juce::TextButton::buttonColourId, themeColour (29));
    menuButton.setColour (juce::TextButton::buttonOnColourId, themeColour (32).darker (1.0f));
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (32).brighter (2.0f));
    menuButton.setColour (juce::TextButton::textColourOnId, themeColour (32).darker (1.0f));
    for (auto* b : { &lockButton, &bypassButton })
    {
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff414141));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
        b->setColour (juce::TextButton::buttonColourId, themeColour (29));
    }
    repaint();
}

//==============================================================================
void VxRackFx_MainPanel::storeScrollPosition()
{
    // Stores a fraction rather than pixels, so the position still fits after the content changes
    // width. The width test avoids dividing by zero.
    const double x = content != nullptr && content->getWidth() > 0
                         ? (double) viewport.getViewPositionX() / (double) content->getWidth()
                         : 0.0;
    if (stateTree.isValid())
        stateTree.setProperty ("viewposfactorx", x, nullptr);
}

void VxRackFx_MainPanel::itemDragMove (const SourceDetails& details)
{
    // Dragging a unit near an edge scrolls the rack. The active border is 8 % of the width but at
    // least 10, so 80 for a width of 1000, and the speed is capped at 5.
    viewport.autoScroll (details.localPosition.x, details.localPosition.y, juce::jmax (10, (int) (0.08 * getWidth())),
                         5);
}

//==============================================================================
void VxRackFx_MainPanel::refreshFromState()
{
    rebuildRack();
    updateViewportEnablement();
    // Set without notification, so matching the button to the state does not act like a click.
    lockButton.setToggleState (isLocked(), juce::dontSendNotification);
}

void VxRackFx_MainPanel::rebuildRack()
{
    if (content == nullptr)
        return;
    content->rebuildFromStoredOrder();
    // Calling setEnabled (true) on an enabled component does nothing, so it is switched off and on
    // to send the enablement change down to the rebuilt units. The content always ends up enabled.
    content->setEnabled (false);
    content->setEnabled (true);
}

//==============================================================================
juce::File VxRackFx_MainPanel::finalPresetFile (const juce::File& chosen)
{
    return RackPresetFiles::completedFile (chosen, presetExtension);
}

std::unique_ptr<juce::XmlElement> VxRackFx_MainPanel::createRackPresetXml (const juce::String& name)
{
    juce::ValueTree tree ("AudioFxRack");
    if (content != nullptr)
    {
        for (auto* unit : content->plugged)
            unit->saveUnitState (tree);
        // Must run before fx_order is read from stateTree below, so that an order it stores there
        // reaches the preset.
        content->storeUnitOrder();
    }
    tree.setProperty ("fx_order", stateTree.getProperty ("fx_order"), nullptr);
    auto xml = tree.createXml();
    // The order goes first among the root's attributes.
    xml->removeAttribute ("fx_order");
    // The root is built afresh, so it carries only the two attributes set here; the units' data
    // travels in the child elements.
    auto ordered = std::make_unique<juce::XmlElement> ("AudioFxRack");
    ordered->setAttribute ("fx_order", stateTree.getProperty ("fx_order").toString());
    ordered->setAttribute ("presetname", name);
    // Each child is detached without being deleted and then owned by the new root. Taking the
    // first one each time keeps the order and ends the loop when none are left.
    while (auto* child = xml->getFirstChildElement())
    {
        xml->removeChildElement (child, false);
        ordered->addChildElement (child);
    }
    return ordered;
}
