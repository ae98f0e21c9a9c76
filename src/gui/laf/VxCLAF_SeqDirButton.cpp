/*
 * Paints a selector segment whose caption decides its content: two captions become chevrons, the
 * others are written as text. The plate comes from a shared routine, and icon and text use the
 * same content colour.
 */
#include "gui/laf/VxCLAF_SeqDirButton.h"

#include "gui/laf/ModeIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_SeqDirButton::VxCLAF_SeqDirButton() = default;
VxCLAF_SeqDirButton::~VxCLAF_SeqDirButton() = default;

void VxCLAF_SeqDirButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool down)
{
    VxButtonDrawing::drawDirectionPlate (g, button, highlighted, down, 2.0f);
}

void VxCLAF_SeqDirButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! button.isEnabled())
        return;

    const auto colour = VxButtonDrawing::directionContentColour (button);
    const int w = button.getWidth(), h = button.getHeight();
    const auto text = button.getButtonText();

    if (text == ">" || text == "<")
    {
        // At 30 px height the inset is (int) 9.3 = 9 px, which leaves a box 12 px high. On a
        // button narrower than two insets the width would turn negative, so it is held at 0.
        const int s = (int) (0.31f * (float) h);
        const juce::Rectangle<int> target (s, s, juce::jmax (w - 2 * s, 0), juce::jmax (h - 2 * s, 0));
        VxButtonDrawing::fillIcon (g, text == ">" ? ModeIconPaths::rightChevron() : ModeIconPaths::leftChevron(),
                                   target.toFloat(), colour);
        return;
    }

    const float factor = (float) VxStyleProperties::readNumber (button, "fontsizefactor", 0.6);
    VxButtonDrawing::drawPlainHeightText (g, text, "SemiBold", (float) h * factor, { 0, 0, w, h }, colour);
}
