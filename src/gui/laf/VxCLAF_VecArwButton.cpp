/*
 * Draws an arrow button in the background pass, using the caption only to choose the direction.
 * The text pass is empty, so that caption is not printed.
 */
#include "gui/laf/VxCLAF_VecArwButton.h"

#include "gui/laf/UtilityIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"

VxCLAF_VecArwButton::VxCLAF_VecArwButton() = default;
VxCLAF_VecArwButton::~VxCLAF_VecArwButton() = default;

void VxCLAF_VecArwButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool)
{
    // Leaves before any painting, so whatever lies behind a disabled button shows through.
    if (! button.isEnabled())
        return;

    const auto r = VxButtonDrawing::clamped (1.0f, 1.0f, (float) button.getWidth() - 2.0f, (float) button.getHeight() - 2.0f);
    const auto chevron = button.getButtonText() == "<" ? UtilityIconPaths::thinLeftChevron()
                                                       : UtilityIconPaths::thinRightChevron();
    // The inset comes from the height on all sides: a button 22 high gives r a height of 20 and an
    // inset of 2. The colour follows the pressed state, not the toggle state.
    VxButtonDrawing::fillIcon (g, chevron, r.reduced (0.1f * r.getHeight()),
                               VxButtonDrawing::textColour (button, button.isDown()));

    if (highlighted && ! r.isEmpty())
    {
        g.setColour (button.findColour (juce::TextButton::textColourOffId).withAlpha ((juce::uint8) 128));
        g.drawRect (r, 1.0f);
    }
}

void VxCLAF_VecArwButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
