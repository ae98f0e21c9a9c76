#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/EditorServices.h"

// Base of every panel and most compound controls: one component with the
// common listener interfaces (all callbacks empty), the shared palette and the
// current theme, and the operations through which owners drive every panel
// alike (theme, accent colour, value pop-ups, layout, "Initialize", save choice).
class VxGuiBase : public juce::Component,
                  public juce::AsyncUpdater,
                  public juce::MultiTimer,
                  public juce::Slider::Listener,
                  public juce::Button::Listener,
                  public juce::ComboBox::Listener,
                  public juce::Value::Listener
{
public:
    static constexpr int initialiseItemId = 5000;

    VxGuiBase();
    ~VxGuiBase() override;

    // Empty callbacks, overridden where a panel needs them.
    void handleAsyncUpdate() override {}
    void timerCallback (int) override {}
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

    virtual void setAccentColour (int argb);
    virtual void handleSaveChoice (int choice);
    virtual void applyColourTheme();
    virtual void setValuePopupEnabled (bool on);
    virtual void initialiseParameters();
    virtual void accentColourChanged();
    virtual void updateLayout();
    virtual void setupKnob (juce::Slider& knob, juce::LookAndFeel* look, const juce::String& name,
                            const juce::String& tooltip);

    // The one-item "Initialize" menu at `button`; choosing it calls initialiseParameters.
    void showInitialiseMenu (juce::Button* button);
    void handleInitialiseMenuResult (int result);
    // The "Overwrite existing file?" choice pointing at `anchor`; the answer
    // comes back through handleSaveChoice.
    void showOverwriteDialog (juce::Component* anchor);

    // Popup options of the "Initialize" menu inside `editor`.
    static juce::PopupMenu::Options initialiseMenuOptions (juce::Component& editor, juce::Button* button);

    // Colour of role r in the current theme.
    juce::Colour themeColour (int role) const noexcept { return palette->getColour (role, themeIndex); }

    // The editor's services, from the first ancestor that offers them.
    EditorServices* findEditorServices() const;

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::uint32 accentColour = 0xffffffff;
    int themeIndex = 0;
    bool deletable = false;
    double knobVelocityOffset = 0.033;
    double stepVelocityOffset = 0.041;
    juce::uint32 panelColour = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxGuiBase)
};
