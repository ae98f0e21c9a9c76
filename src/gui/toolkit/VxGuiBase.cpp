/*
 * Supplies what panels inherit: empty hooks to override, a common knob set-up, the "Initialize"
 * menu and the overwrite dialog. Both pop-ups look for the editor services among the parents,
 * because the editor component gives them their size and their parent; without services nothing
 * opens. The menu's answer arrives later in handleInitialiseMenuResult.
 */
#include "gui/toolkit/VxGuiBase.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxOverWritePresetWndw.h"

VxGuiBase::VxGuiBase() = default;

VxGuiBase::~VxGuiBase()
{
    // Neither the timer nor a pending update may call into a panel that is being destroyed.
    stopTimer (0);
    cancelPendingUpdate();
}

void VxGuiBase::setAccentColour (int argb)
{
    // Stored before the hook runs, so an override of accentColourChanged can read the new colour.
    accentColour = (juce::uint32) argb;
    accentColourChanged();
}

void VxGuiBase::handleSaveChoice (int) {}
void VxGuiBase::applyColourTheme() {}
void VxGuiBase::setValuePopupEnabled (bool) {}
void VxGuiBase::initialiseParameters() {}
void VxGuiBase::accentColourChanged() {}
void VxGuiBase::updateLayout() {}

// Gives a knob the common defaults. Callers set their own range, colours and properties
// afterwards, since this call would overwrite them.
void VxGuiBase::setupKnob (juce::Slider& knob, juce::LookAndFeel* look, const juce::String& name,
                           const juce::String& tooltip)
{
    addAndMakeVisible (knob);
    knob.setName (name);
    knob.setTooltip (tooltip);

    // The comparison uses the look in effect, which may be inherited. The knob does not own the
    // look, so the owner clears it before the look goes away.
    if (&knob.getLookAndFeel() != look)
        knob.setLookAndFeel (look);

    VxStyleProperties::writeNumber (knob, "popupfontsize", 0.3);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Sweeps 270 degrees, from 225 to 495 clockwise from the top, and stops at the ends.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
}

EditorServices* VxGuiBase::findEditorServices() const
{
    return findParentComponentOfClass<EditorServices>();
}

juce::PopupMenu::Options VxGuiBase::initialiseMenuOptions (juce::Component& editor, juce::Button* button)
{
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) ((float) editor.getWidth() * 0.06f))
        .withStandardItemHeight ((int) ((float) editor.getHeight() * 0.033f))
        .withMaximumNumColumns (16)
        .withTargetComponent (button)
        .withParentComponent (&editor);
}

void VxGuiBase::showInitialiseMenu (juce::Button* button)
{
    auto* services = findEditorServices();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    // An editor without a size would give a menu of zero width and item height.
    if (editor.getWidth() <= 0 || editor.getHeight() <= 0)
        return;

    juce::PopupMenu menu;
    menu.addItem (initialiseItemId, "Initialize", true, false);

    // The panel may be deleted while the menu is open.
    juce::Component::SafePointer<VxGuiBase> safeThis (this);
    menu.showMenuAsync (initialiseMenuOptions (editor, button),
                        [safeThis] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleInitialiseMenuResult (result);
                        });

    // The menu can take the mouse release, so the button is put back to normal here.
    if (button != nullptr)
        button->setState (juce::Button::buttonNormal);
}

void VxGuiBase::handleInitialiseMenuResult (int result)
{
    if (result == initialiseItemId)
        initialiseParameters();
}

void VxGuiBase::showOverwriteDialog (juce::Component* anchor)
{
    auto dialog = std::make_unique<VxOverWritePresetWndw> (this, "Overwrite existing file?",
                                                           juce::Colour (0xff303030), juce::Colour (0xffdddddd),
                                                           juce::Colour (0xff303030), juce::Colour (0xffdddddd),
                                                           juce::Colour (0xffdddddd), juce::Colour (0xff303030));
    // If either is missing, the dialog is destroyed on return.
    auto* services = findEditorServices();
    if (services == nullptr || anchor == nullptr)
        return;

    auto& editor = services->getEditorComponent();
    dialog->setSize ((int) ((float) editor.getWidth() * 0.19f), (int) ((float) editor.getHeight() * 0.16f));
    // The editor is the parent of the box, so the anchor's bounds are converted to its
    // coordinates. The box takes ownership of the dialog.
    const auto area = editor.getLocalArea (anchor, anchor->getLocalBounds());

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (dialog), area, &editor);
    box.setColour (VxCLAF_Base::callOutFillColourId, juce::Colour (0xff303030));
    box.setColour (VxCLAF_Base::callOutOutlineColourId, juce::Colour (0xffaaaaaa));
}
