/*
 * Opens a parameter's MIDI-learn window in a call-out box that points at the clicked control. Both
 * open functions find the editor by walking up the control's ancestors, build their window with
 * the parameter's current CC text, and hand it to a shared helper that sizes, places and colours
 * the box. No state is kept here between calls.
 */
#include "gui/toolkit/VxMidiLearnLauncher.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/toolkit/EditorServices.h"
#include "gui/toolkit/VxMidiLearnWndw2.h"

bool VxMidiLearnLauncher::isRightButtonDown()
{
    return juce::ModifierKeys::currentModifiers.isRightButtonDown();
}

namespace
{
const juce::Colour background (0xff393939), light (0xffdddddd);

// Both dimensions scale with the editor's width, its height playing no part: at 1000 pixels wide,
// a share of 0.11 gives a 130 by 110 window.
juce::CallOutBox& launch (juce::Component& control, juce::Component& editor, std::unique_ptr<juce::Component> window,
                          float heightShare)
{
    const float width = (float) editor.getWidth();
    window->setSize ((int) (width * 0.13f), (int) (width * heightShare));

    // The box becomes a child of the editor, so the area it points at must be in editor
    // coordinates.
    const auto area = editor.getLocalArea (&control, control.getLocalBounds());
    // The box takes ownership of the window and deletes itself once dismissed, so callers must not
    // delete the returned box or keep the pointer beyond that.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), area, &editor);
    box.setColour (VxCLAF_Base::callOutFillColourId, background);
    box.setColour (VxCLAF_Base::callOutOutlineColourId, juce::Colour (0xff000000));
    return box;
}
} // namespace

juce::CallOutBox* VxMidiLearnLauncher::open (juce::Component& control, const juce::String& parameterId)
{
    auto* services = control.findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return nullptr;

    auto window = std::make_unique<VxMidiLearnWndw> (control.getParentComponent(), parameterId, background, light,
                                                     background, light, light, background,
                                                     services->getMidiLearnCcText (parameterId));
    auto& box = launch (control, services->getEditorComponent(), std::move (window), 0.11f);
    box.setAlwaysOnTop (true);
    return &box;
}

juce::CallOutBox* VxMidiLearnLauncher::openForMacroButton (juce::Component& control, const juce::String& parameterId,
                                                           juce::ValueTree stateTree, int macroIndex,
                                                           bool& momentaryFlag)
{
    auto* services = control.findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return nullptr;

    auto window = std::make_unique<VxMidiLearnWndw2> (stateTree, macroIndex, control.getParentComponent(), &control,
                                                      momentaryFlag, parameterId, background, light, background,
                                                      light, light, background,
                                                      services->getMidiLearnCcText (parameterId));
    // The larger share makes this window taller than the plain one, 150 against 110 pixels in a
    // 1000-pixel editor.
    return &launch (control, services->getEditorComponent(), std::move (window), 0.15f);
}
