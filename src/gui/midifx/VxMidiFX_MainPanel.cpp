/*
 * Hosts the MIDI-effect rack: a row of units in a horizontally scrolling viewport, with menu, lock
 * and bypass buttons on a tab at its right. The constructor creates the content after the header
 * is set up, and resized() does nothing until it exists. The scroll position is kept in the state
 * tree as a share of the content's width, so it survives a change of size. Preset saving gathers
 * each plugged unit's state into XML, and the refresh methods bring the content and lock button
 * back in line with the state.
 */
#include "gui/midifx/VxMidiFX_MainPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/presets/VxMeessageWndw.h"
#include "gui/toolkit/EditorServices.h"

namespace
{
juce::Colour halved (juce::Colour c)
{
    // Fractions are cut off, so 85 becomes 42; the alpha is unchanged.
    return juce::Colour ((juce::uint8) (int) (c.getRed() * 0.5f), (juce::uint8) (int) (c.getGreen() * 0.5f),
                         (juce::uint8) (int) (c.getBlue() * 0.5f), c.getAlpha());
}

RackPresetFiles::ScanRules midiScanRules()
{
    RackPresetFiles::ScanRules rules;
    rules.ignoreCase = false;
    return rules;
}

juce::Colour towardWhite (juce::Colour c, float keep)
{
    // Scales the distance to white: a keep of 1 leaves the colour alone and 0 gives white. A
    // channel of 55 with keep 0.333 becomes 255 - 66.7, cut to 188.
    auto ch = [keep] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * keep); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}
} // namespace

VxMidiFX_MainPanel::VxMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, MidiFxModels& models,
                                        juce::ValueTree midiFxTree, const VxMidiFxUnitContext& context)
    : RackMainPanelBase (midiFxTree, { presetExtension, midiScanRules(), true },
                         { "midifx_lock", "If lock is active, all plugged midi effects will ignore any main preset change",
                           "byp_midifx", "Midi FX Bypass switch" })
{
    setupRackHeaderButton (menuButton, "Menu");
    menuButton.onClick = [this] { showRackMenu (&menuButton); };

    setupRackHeaderButton (lockButton, "Lock");
    setupRackHeaderButton (bypassButton, "Bypass");
    setupLockBypassAndViewport (state, lockLook.get());

    content = std::make_unique<VxMidiFX_RackContentPanel> (state, models, stateTree, context);
    // Passing false leaves ownership with the content pointer; otherwise the viewport would delete
    // the component as well.
    viewport.setViewedComponent (content.get(), false);

    auto& bar = viewport.getHorizontalScrollBar();
    bar.setLookAndFeel (&baseLook.get());
    bar.setColour (juce::ScrollBar::backgroundColourId, towardWhite (palette->getColour (29, 0), 0.89285713f));
    // Passing true also delivers events from the bar's child components. mouseWheelMove() relies
    // on this.
    bar.addMouseListener (this, true);
    updateViewportEnablement();
}

VxMidiFX_MainPanel::~VxMidiFX_MainPanel()
{
    // Must come first, because it needs the content's width and the viewport's position, both of
    // which are lost once the content is deleted.
    storeScrollPosition();
    auto& bar = viewport.getHorizontalScrollBar();
    bar.removeMouseListener (this);
    // The looks are not owned by the components that use them, so the pointers are cleared here
    // and below before a look can go away.
    bar.setLookAndFeel (nullptr);
    releaseRackPage();
    content.reset();
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
        b->setLookAndFeel (nullptr);
}

void VxMidiFX_MainPanel::setupRackHeaderButton (juce::TextButton& button, const juce::String& text)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setLookAndFeel (&menuLook.get());
    button.setTooltip ("Midi FX Menu: ");
    const auto c = themeColour (32);
    button.setColour (juce::TextButton::buttonOnColourId, halved (c));
    button.setColour (juce::TextButton::buttonColourId, themeColour (29));
    button.setColour (juce::TextButton::textColourOffId, towardWhite (c, 0.33333334f));
    button.setColour (juce::TextButton::textColourOnId, halved (c));
}

//==============================================================================
void VxMidiFX_MainPanel::resized()
{
    if (content == nullptr)
        return;
    const float W = (float) getWidth(), H = (float) getHeight();
    // The margin is 6.5 % of the height, held between 1 and 10: a height of 100 gives 6.5, and 200
    // gives 10.
    const float m = H * 0.065f < 1.0f ? 1.0f : juce::jmin (10.0f, H * 0.065f);

    area = { H * 0.04f, m, juce::jmax (0.0f, W - 2.0f * H * 0.04f), juce::jmax (0.0f, H - 2.0f * m) };
    // Leaves room on the right for the button tab. At 800 x 200 the area is 784 x 180 and shrinks
    // to a width of 766; the tab then ends at about x = 796, still inside the panel.
    area.setWidth (area.getWidth() - juce::jmin (area.getWidth(), 0.1f * area.getHeight()));
    const float s = juce::jmax (2.0f, 0.045f * area.getHeight());

    const int ax = juce::roundToInt (area.getX()), ay = juce::roundToInt (area.getY());
    const int aw = juce::roundToInt (area.getWidth()), ah = juce::roundToInt (area.getHeight());
    // layoutRow() is given the height without the scroll bar's strip, and its result decides
    // whether scrolling is needed.
    const int total = content->layoutRow ({ ax, ay, aw, juce::roundToInt (juce::jmax (0.0f, area.getHeight() - s)) });

    viewport.setBounds (ax, ay, aw, ah);
    viewport.setScrollBarThickness ((int) s);
    // A row wider than the view gets its full width and gives up the strip for the bar. A narrower
    // one is stretched to fill the view.
    if (juce::jmax (0, total) > aw)
        content->setBounds (ax, ay, total, juce::roundToInt (area.getHeight() - juce::jmin (area.getHeight(), s)));
    else
        content->setBounds (ax, ay, aw, ah);

    frame = { area.getX() - 4.0f, area.getY(), area.getWidth() + 8.0f, area.getHeight() };
    framePath.clear();
    // The corner flags run top left, top right, bottom left, bottom right. The frame's top right
    // corner and the tab's left corners stay square, so that the two join without a notch.
    framePath.addRoundedRectangle (frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight(), 3.0f, 3.0f, true,
                                   false, true, true);
    const float fh = frame.getHeight();
    tab = { frame.getRight(), frame.getY(), juce::jmax (0.0f, fh * 0.102529f), fh - juce::jmin (fh, fh * 0.52f) };
    framePath.addRoundedRectangle (tab.getX(), tab.getY(), tab.getWidth(), tab.getHeight(), 3.0f, 3.0f, false, true,
                                   false, true);

    buttonArea = juce::Rectangle<float> (tab.getX() + 1.0f, tab.getY() + 1.0f, juce::jmax (0.0f, tab.getWidth() - 2.0f),
                                         juce::jmax (0.0f, tab.getHeight() - 2.0f))
                     .toNearestInt();
    const int x0 = buttonArea.getX(), y0 = buttonArea.getY(), w0 = buttonArea.getWidth(), h0 = buttonArea.getHeight();
    // Lock and bypass share the lower 66 % of the tab, and the menu button takes the rest. With h0
    // = 84, a is 55, p is 5 and b is 27, which gives heights of 19 for menu, 18 for lock and 17
    // for bypass, each with 5 px above and below.
    const int a = juce::jmin (h0, (int) ((float) h0 * 0.66f));
    const int p = (int) ((float) a * 0.095f);
    const int b = juce::jmin (a, (int) ((float) a * 0.5f));
    menuButton.setBounds (x0, y0 + p, juce::jmax (0, w0), juce::jmax (0, h0 - a - 2 * p));
    lockButton.setBounds (x0, y0 + h0 - a + p, juce::jmax (0, w0), juce::jmax (0, a - b - 2 * p));
    bypassButton.setBounds (x0, y0 + h0 - b + p, juce::jmax (0, w0), juce::jmax (0, b - 2 * p));

    // Has to follow the layout, since the stored share is multiplied by the content's new width.
    restoreScrollPosition();
}

void VxMidiFX_MainPanel::paint (juce::Graphics& g)
{
    g.setColour (themeColour (29));
    g.fillPath (framePath);
}

void VxMidiFX_MainPanel::applyColourTheme()
{
    if (content != nullptr)
    {
        // The content gets the theme index before it is told to recolour, so that it does not
        // apply the previous theme.
        content->themeIndex = themeIndex;
        content->applyColourTheme();
    }
    lockButton.setColour (juce::TextButton::buttonColourId, themeColour (29));
    menuButton.setColour (juce::TextButton::buttonColourId, themeColour (29));
    auto& bar = viewport.getHorizontalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffcccccc));
    bar.setColour (juce::ScrollBar::backgroundColourId, towardWhite (themeColour (51), 0.89285713f));
    repaint();
}

//==============================================================================
void VxMidiFX_MainPanel::storeScrollPosition()
{
    // A content without width stores 0, never a division by zero.
    const double factor = content != nullptr && content->getWidth() > 0
                              ? (double) viewport.getViewPositionX() / (double) content->getWidth()
                              : 0.0;
    // Updates the property only where it already exists; a tree without it is not extended. A view
    // at x = 150 in a content 1200 wide stores 0.125.
    if (stateTree.isValid() && stateTree.hasProperty ("viewposfactorx"))
        stateTree.setProperty ("viewposfactorx", factor, nullptr);
}

void VxMidiFX_MainPanel::restoreScrollPosition()
{
    if (content == nullptr || ! stateTree.isValid() || ! stateTree.hasProperty ("viewposfactorx"))
        return;
    // Going through text accepts both a number and the string that a tree loaded from XML holds.
    const double factor = stateTree.getProperty ("viewposfactorx").toString().getDoubleValue();
    // Text can also parse to a value that is not finite, which the limits alone would not reliably
    // catch, so that case falls back to the start of the row.
    const double safe = std::isfinite (factor) ? juce::jlimit (0.0, 1.0, factor) : 0.0;
    viewport.setViewPosition ((int) (content->getWidth() * safe), 0);
}

void VxMidiFX_MainPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaX == 0.0f && wheel.deltaY == 0.0f)
        return;
    auto& bar = viewport.getHorizontalScrollBar();
    const auto pos = e.getEventRelativeTo (&bar).getPosition();
    // The panel also gets wheel events as an ordinary component, so events that do not come from
    // the bar or its children are dropped.
    if (e.eventComponent != &bar && ! bar.isParentOf (e.eventComponent))
        return;
    if (pos.x < 0 || pos.y < 0 || pos.x >= bar.getWidth() || pos.y >= bar.getHeight() || ! bar.hitTest (pos.x, pos.y))
        return;
    // Converted to the viewport's coordinates, because the viewport does the scrolling.
    viewport.mouseWheelMove (e.getEventRelativeTo (&viewport), wheel);
    startTimer (0, 300);
}

void VxMidiFX_MainPanel::itemDragMove (const SourceDetails& details)
{
    // Dragging near an edge scrolls the row by at most 5 pixels per call. The active border is 8 %
    // of the width, about 64 px at 800, and at least 10 px.
    viewport.autoScroll (details.localPosition.x, details.localPosition.y, juce::jmax (10, (int) ((float) getWidth() * 0.08f)),
                         5);
}

//==============================================================================
void VxMidiFX_MainPanel::refreshAfterPresetLoad()
{
    if (content == nullptr)
        return;
    content->refreshFromState();
    updateViewportEnablement();
    // Set without notification, so that showing the state does not act like a click on the button.
    lockButton.setToggleState (isLocked(), juce::dontSendNotification);
}

void VxMidiFX_MainPanel::initialiseScaler()
{
    if (content != nullptr)
        if (auto* scaler = content->getUnit (VxMidiFxPanelBase::scalerUnit))
            scaler->initialiseUnit();
}

void VxMidiFX_MainPanel::refreshAfterInit()
{
    if (content == nullptr)
        return;
    initialiseScaler();
    content->refreshFromState();
    content->refreshFromState();
    updateViewportEnablement();
    lockButton.setToggleState (isLocked(), juce::dontSendNotification);
}

//==============================================================================
juce::String VxMidiFX_MainPanel::readFolderSetting (bool& haveEditor) const
{
    auto* services = findEditorServices();
    // Lets the caller tell a missing editor from a folder setting that is merely empty; both
    // return an empty string.
    haveEditor = services != nullptr;
    return services != nullptr ? services->getMidiFxPresetFolder() : juce::String();
}

void VxMidiFX_MainPanel::writeFolderSetting (const juce::String& folder)
{
    if (auto* services = findEditorServices())
        services->setMidiFxPresetFolder (folder);
}

juce::File VxMidiFX_MainPanel::finalPresetFile (const juce::File& chosen)
{
    return RackPresetFiles::completedFile (chosen, presetExtension);
}

std::unique_ptr<juce::XmlElement> VxMidiFX_MainPanel::createRackPresetXml (const juce::String& name)
{
    // A temporary tree collects the units, so saving a preset adds no children to the live state
    // tree.
    juce::ValueTree tree ("MidiFxRack");
    if (content != nullptr)
    {
        for (auto* unit : content->plugged)
            unit->saveUnitState (tree);
        // Must run before "midifx_order" is read below, or the preset could carry an outdated
        // order.
        content->storeUnitOrder();
    }
    auto xml = std::make_unique<juce::XmlElement> ("MidiFxRack");
    xml->setAttribute ("midifx_order", stateTree.getProperty ("midifx_order").toString());
    for (const auto& child : tree)
        if (auto childXml = child.createXml())
            xml->addChildElement (childXml.release());
    xml->setAttribute ("presetname", name);
    return xml;
}

//==============================================================================
void VxMidiFX_MainPanel::showMessage (const juce::String& text)
{
    // When a sink is set it takes the text in place of the call-out, and no editor is needed.
    if (messageSink)
    {
        messageSink (text);
        return;
    }
    auto* services = findEditorServices();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    auto message = std::make_unique<VxMeessageWndw> (text, juce::Colour (0xff303030), juce::Colour (0xffdddddd));
    // Sized from the editor's height in both directions: 600 gives 150 x 42.
    message->setSize ((int) (editor.getHeight() * 0.25), (int) (editor.getHeight() * 0.07));
    // The box takes over the message and deletes itself when closed. The button's bounds are
    // relative to this panel, which is why the panel is passed as the parent.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (message), menuButton.getBounds(), this);
    box.setColour (VxCLAF_Base::callOutFillColourId, juce::Colour (0xff303030));
    box.setColour (VxCLAF_Base::callOutOutlineColourId, juce::Colour (0xffaaaaaa));
}
