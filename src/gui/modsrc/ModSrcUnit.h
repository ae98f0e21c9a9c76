#pragma once

#include "gui/laf/GuiColourPalette.h"
#include "gui/laf/VxCLAF_PopupButton.h"
#include "gui/modsrc/DraggableItemBase3.h"
#include "gui/toolkit/WatchTick.h"

// One tile of the modulation source strip: the drag handle with the source's
// name, a level bar of its current value over a dim track and, for the
// editable modulators, a screen button that opens the modulator's page. A
// double-click on a modulator tile switches the modulator on or off.
class ModSrcUnit : public juce::Component,
                   public juce::MultiTimer
{
public:
    enum DisplayType { unipolar = 0, bipolar = 1, askProcessor = 2 };
    enum TimerId { polarityTimer = 1, firstDrawTimer = 2, redrawTimer = 3 };

    ModSrcUnit (const juce::String& shortName, juce::Colour colour, const juce::String& displayName,
                bool hasPage, int page, int displayType, int unitIndex);
    ~ModSrcUnit() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    void setDisplayName (const juce::String& text);
    void setActive (bool active);
    bool isActive() const noexcept { return active; }
    // Stores a polled value; the bar follows on the tile's redraw timer.
    void setValue (float v);
    float getValue() const noexcept { return value; }
    // Rebuilds the level bar from the current value.
    void updateLevelPath();
    // Asks the editor whether this modulator is bipolar now.
    void queryPolarity();
    // Opens the modulator's page where the settings say.
    void openEditorPage();
    void setTheme (int theme) { themeIndex = theme; }

    bool isBipolarNow() const noexcept;

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::SharedResourcePointer<VxCLAF_PopupButton> popupLook;
    DraggableItemBase3 handle;
    juce::TextButton screenButton;
    juce::DrawablePath track, levelBar;

    const juce::String shortName;
    const juce::Colour colour;
    const bool hasPage;
    const int page;
    const int displayType;
    const int unitIndex;
    int themeIndex = 0;
    int polarityAnswer = 0;

    juce::Rectangle<int> getBarArea() const noexcept { return barArea; }
    const juce::Path& getLevelPath() const noexcept { return levelPath; }

private:
    void setupScreenButton();
    void rebuildTrack();

    bool active = true;
    bool firstDrawPending = true;
    bool valueChanged = false;
    float value = -1.0f;
    juce::Rectangle<int> barArea;
    juce::Path levelPath;
    // Last, so that it goes first: the polarity question on the editor's shared tick.
    std::unique_ptr<WatchTick> polarityWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSrcUnit)
};
