/*
 * Shows one modulation source as a tile with a drag handle, a level bar over a fainter track and,
 * where it has a page, a button that opens it. setValue() only stores the level and starts a
 * timer; timerCallback() draws it through updateLevelPath() if the tile is showing. The bar is
 * computed inside barArea, so resized() must have run before a level can appear. Sources of type
 * askProcessor get their polarity from the enclosing EditorServices, and a double-click toggles
 * them.
 */
#include "gui/modsrc/ModSrcUnit.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/ShowingWatch.h"

#include "gui/modsrc/ModSrcLevelPath.h"
#include "gui/modsrc/Torvin_ModSrcPanel.h"
#include "gui/toolkit/EditorServices.h"

ModSrcUnit::ModSrcUnit (const juce::String& name, juce::Colour tileColour, const juce::String& displayName,
                        bool withPage, int pageIndex, int type, int unit)
    : handle (displayName, name, tileColour, withPage),
      shortName (name),
      colour (tileColour),
      hasPage (withPage),
      page (pageIndex),
      displayType (type),
      unitIndex (unit)
{
    addAndMakeVisible (track);
    track.toBack();
    addAndMakeVisible (levelBar);
    track.setInterceptsMouseClicks (false, false);
    levelBar.setInterceptsMouseClicks (false, false);
    levelBar.setFill (GuiColourPalette::towardsWhite (colour, 0.86956525f));
    addAndMakeVisible (handle);

    // JUCE delivers mouse events to the handle and not to its parent, so the tile has to listen in
    // to see double-clicks made there.
    if (displayType == askProcessor)
        handle.addMouseListener (this, false);

    if (hasPage)
    {
        setupScreenButton();
        screenButton.onClick = [this] { openEditorPage(); };
    }

    startTimer (firstDrawTimer, 50);
    // For the other types isBipolarNow() ignores the answer, so they need no repeated query.
    if (displayType == askProcessor)
        polarityWatch = std::make_unique<WatchTick> ([this] { timerCallback (polarityTimer); });
}

ModSrcUnit::~ModSrcUnit()
{
    for (int id : { firstDrawTimer, redrawTimer })
        stopTimer (id);
    handle.removeMouseListener (this);
    screenButton.setLookAndFeel (nullptr);
}

void ModSrcUnit::setupScreenButton()
{
    addAndMakeVisible (screenButton);
    screenButton.setLookAndFeel (&popupLook.get());
    const auto background = palette->getColour (1, themeIndex);
    auto& props = screenButton.getProperties();
    props.set ("fontsize", 0.1);
    props.set ("istextdisp", 1);
    props.set ("bgcolor", juce::String::toHexString ((int) background.getARGB()));
    screenButton.setColour (juce::TextButton::buttonOnColourId, colour);
    screenButton.setColour (juce::TextButton::buttonColourId, background);
    screenButton.setColour (juce::TextButton::textColourOffId,
                            GuiColourPalette::towardsWhite (colour, 0.8333333f).withAlpha ((juce::uint8) 0xE0));
    screenButton.setColour (juce::TextButton::textColourOnId, background);
}

void ModSrcUnit::resized()
{
    const int W = getWidth(), H = getHeight();
    const int innerH = juce::jmax (0, H - 2);
    // The strip under the handle takes 15 per cent of the inner height, held between 2 and 6
    // pixels. H = 32 gives s = 4 and n = 26, which leaves a bar 2 pixels high at y 28.
    const int s = juce::jlimit (2, 6, (int) (0.15f * (float) innerH));
    const int n = H - 2 - s;

    barArea = { 2, n + 2, juce::jmax (0, W - 4), juce::jmax (1, s - 2) };
    levelBar.setBounds (getLocalBounds());

    if (hasPage)
    {
        // The button's share k follows the height, not the width. With W = 80 and n = 26, k is 21:
        // the handle spans x 1 to 57 and the button starts at 60, 19 wide.
        const int k = juce::jmin (W - 2, (int) (0.82f * (float) n));
        const int g = juce::jmin (k, 2);
        screenButton.setBounds (1 + (W - 2 - k) + g, 1, juce::jmax (0, k - g), juce::jmax (0, n));
        handle.setBounds (1, 1, juce::jmax (0, W - 2 - k - juce::jmin (1, W - 2 - k)), juce::jmax (0, n));
    }
    else
    {
        handle.setBounds (1, 1, juce::jmax (0, W - 2), juce::jmax (0, n));
    }

    // A level of zero yields an empty path, so after a resize the bar stays blank until setValue()
    // brings a new level.
    value = 0.0f;
    updateLevelPath();
    rebuildTrack();
}

void ModSrcUnit::rebuildTrack()
{
    track.setBounds (getLocalBounds());
    track.setFill (colour.withAlpha ((juce::uint8) 0x40));
    juce::Path p;
    if (! barArea.isEmpty())
        p.addRectangle (barArea.toFloat());
    track.setPath (p);
}

bool ModSrcUnit::isBipolarNow() const noexcept
{
    // With askProcessor, any answer other than 1 counts as unipolar.
    return displayType == bipolar || (displayType == askProcessor && polarityAnswer == 1);
}

void ModSrcUnit::updateLevelPath()
{
    // A switched-off source draws no bar; it keeps the polled value, so the
    // next poll finds nothing new.
    if (! active)
    {
        // The empty path is handed over once; later calls while switched off leave the drawable
        // alone.
        if (! levelPath.isEmpty())
        {
            levelPath.clear();
            levelBar.setPath (levelPath);
        }
        return;
    }

    levelPath = computeModSrcLevelPath (value, barArea, isBipolarNow());
    levelBar.setPath (levelPath);
    levelBar.repaint();
}

void ModSrcUnit::setValue (float v)
{
    value = v;
    valueChanged = true;
    // Drawing is left to the timer, so several levels arriving before it fires cost one redraw,
    // which shows the last of them.
    startTimer (redrawTimer, 50);
}

void ModSrcUnit::setActive (bool on)
{
    // Without this check a repeated call with the same state would wipe the bar that is being
    // shown.
    if (on == active)
        return;
    active = on;
    handle.setAlpha (on ? 1.0f : 0.39f);
    levelPath.clear();
    levelBar.setPath (levelPath);
    // Set directly and not through setValue(), because the bar has just been cleared and needs no
    // further redraw.
    value = 0.0f;
    rebuildTrack();
}

void ModSrcUnit::setDisplayName (const juce::String& text)
{
    handle.setDisplayText (text);
    // A new text does not change the handle's size, so JUCE would not call resized() by itself.
    handle.resized();
    handle.repaint();
}

void ModSrcUnit::queryPolarity()
{
    // While no EditorServices encloses the tile, the previous answer stands. A new answer is not
    // drawn here but takes effect at the next updateLevelPath().
    if (auto* services = findParentComponentOfClass<EditorServices>())
        polarityAnswer = services->isModSourceBipolar (shortName) ? 1 : 0;
}

void ModSrcUnit::timerCallback (int timerId)
{
    // Stopped before the visibility test, so this timer fires once even on a hidden tile.
    // valueChanged then stays set, but it takes another setValue() to start the timer again.
    // firstDrawTimer, in contrast, keeps running until the tile is showing.
    if (timerId == redrawTimer)
        stopTimer (redrawTimer);

    if (! ShowingWatch::isShowing (*this))
        return;

    switch (timerId)
    {
        case polarityTimer:
            queryPolarity();
            break;
        case firstDrawTimer:
            // Waits until the tile is on screen, then draws once.
            stopTimer (firstDrawTimer);
            if (firstDrawPending)
            {
                // Clears valueChanged as well, since this draw already covers a level that was
                // waiting for redrawTimer.
                firstDrawPending = valueChanged = false;
                updateLevelPath();
            }
            break;
        case redrawTimer:
            if (valueChanged)
            {
                valueChanged = false;
                updateLevelPath();
            }
            break;
        default:
            break;
    }
}

void ModSrcUnit::openEditorPage()
{
    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;

    // Position 0 sends the page to the bottom panel; any other value opens it in a floating window
    // through the enclosing strip, and does nothing if there is no strip.
    if (services->getModPanelPosition() != 0)
    {
        if (auto* strip = findParentComponentOfClass<Torvin_ModSrcPanel>())
            strip->showFloatingModWindow (page);
    }
    else
    {
        services->showBottomModPanel (page);
    }
}

void ModSrcUnit::mouseDoubleClick (const juce::MouseEvent&)
{
    // Double-clicks on the tile's own surface arrive here for every type, not just through the
    // handle listener, so the type is tested again.
    if (displayType != askProcessor)
        return;
    if (auto* strip = findParentComponentOfClass<Torvin_ModSrcPanel>())
        strip->toggleModulator (unitIndex);
}
