/*
 * Paints an icon-only button in two passes. The background pass fills the component and adds the
 * hover frame, then the text pass puts an icon where a caption would stand. The icon is looked up
 * from the component name at each paint, so the look itself holds no state.
 */
#include "gui/laf/VxCLAF_BookmarkMenuButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/UtilityIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"

VxCLAF_BookmarkMenuButton::VxCLAF_BookmarkMenuButton() = default;
VxCLAF_BookmarkMenuButton::~VxCLAF_BookmarkMenuButton() = default;

juce::Path VxCLAF_BookmarkMenuButton::iconFor (const juce::String& componentName)
{
    if (componentName == "bookmark")
        return UtilityIconPaths::bookmark();
    if (componentName == "up")
        return UtilityIconPaths::upArrow();
    if (componentName == "folder")
        return UtilityIconPaths::folder();
    return ControlIconPaths::menu();
}

void VxCLAF_BookmarkMenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                      bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));
    if (! highlighted)
        return;
    // Starting 1 px in and taking 2 px off each dimension keeps the 1 px stroke within the
    // component.
    const auto frame = VxButtonDrawing::clamped (1.0f, 1.0f, (float) button.getWidth() - 2.0f, (float) button.getHeight() - 2.0f);
    if (frame.isEmpty())
        return;
    g.setColour (juce::Colour (0xffa0a0a0));
    g.drawRoundedRectangle (frame, 2.0f, 1.0f);
}

void VxCLAF_BookmarkMenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The icon box leaves 11 % free at each edge, so a 100 px width gives 11 to 89.
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto area = VxButtonDrawing::clamped (0.11f * w, 0.11f * h, 0.78f * w, 0.78f * h);
    VxButtonDrawing::fillIcon (g, iconFor (button.getName()), area, VxButtonDrawing::textColour (button, button.isDown()));
}
