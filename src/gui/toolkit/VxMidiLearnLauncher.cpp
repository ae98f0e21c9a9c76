#include "gui/toolkit/VxMidiLearnLauncher.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/presets/VxMidiLearnWndw.h"
#include "gui/toolkit/EditorServices.h"

bool VxMidiLearnLauncher::isRightButtonDown()
{
    return juce::ModifierKeys::currentModifiers.isRightButtonDown();
}

juce::CallOutBox* VxMidiLearnLauncher::open (juce::Component& control, const juce::String& parameterId)
{
    auto* services = control.findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return nullptr;

    auto& editor = services->getEditorComponent();
    const auto text = services->getMidiLearnCcText (parameterId);

    auto window = std::make_unique<VxMidiLearnWndw> (control.getParentComponent(), parameterId,
                                                     juce::Colour (0xff393939), juce::Colour (0xffdddddd),
                                                     juce::Colour (0xff393939), juce::Colour (0xffdddddd),
                                                     juce::Colour (0xffdddddd), juce::Colour (0xff393939), text);

    const float width = (float) editor.getWidth();
    window->setSize ((int) (width * 0.13f), (int) (width * 0.11f));

    const auto area = editor.getLocalArea (&control, control.getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), area, &editor);
    box.setColour (VxCLAF_Base::callOutFillColourId, juce::Colour (0xff393939));
    box.setColour (VxCLAF_Base::callOutOutlineColourId, juce::Colour (0xff000000));
    box.setAlwaysOnTop (true);
    return &box;
}
