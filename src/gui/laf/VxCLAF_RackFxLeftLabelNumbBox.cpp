#include "gui/laf/VxCLAF_RackFxLeftLabelNumbBox.h"

#include "gui/laf/NumbBoxDrawing.h"
#include "gui/laf/VxStyleProperties.h"

#include <cmath>

VxCLAF_RackFxLeftLabelNumbBox::VxCLAF_RackFxLeftLabelNumbBox() = default;
VxCLAF_RackFxLeftLabelNumbBox::~VxCLAF_RackFxLeftLabelNumbBox() = default;

void VxCLAF_RackFxLeftLabelNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                  juce::Slider& slider)
{
    drawBox (g, (float) width, (float) height, slider, slider.isMouseOverOrDragging());
}

void VxCLAF_RackFxLeftLabelNumbBox::drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered)
{
    using D = NumbBoxDrawing;
    using P = VxStyleProperties;
    const float W = (float) slider.getWidth();
    const float H = (float) slider.getHeight();
    const bool enabled = slider.isEnabled();
    const auto colour = [&slider] (int id) { return slider.findColour (id, false); };
    const juce::Rectangle<float> box (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    juce::ignoreUnused (w, h, box);

    const int Wi = slider.getWidth();
    const int L = juce::jmin (Wi, (int) (W * 0.3f));
    const float B = (float) (Wi - L);
    const float Lf = (float) L;
    const juce::Rectangle<float> rightBox (Lf + 1.0f, 1.0f, juce::jmax (0.0f, B - 2.0f), juce::jmax (0.0f, H - 2.0f));

    g.fillAll (colour (juce::Slider::backgroundColourId));
    g.setColour (colour (juce::Slider::trackColourId));
    g.fillRect (rightBox);

    if (enabled)
    {
        float f = D::fraction (slider.getValue(), P::readNumber (slider, "maxval", 1.0));
        if (P::readFlag (slider, "bipolar") > 0)
            f = D::bipolar (f);
        if (P::readFlag (slider, "barflag") > 0 && std::isfinite (f))
        {
            g.setColour (colour (juce::Slider::thumbColourId).withAlpha ((juce::uint8) 76));
            g.fillRect (juce::Rectangle<float> (Lf + 1.0f, 1.0f, juce::jmax (0.0f, (B - 2.0f) * f),
                                                juce::jmax (0.0f, H - 2.0f)));
        }
        const auto size = (float) P::readNumber (slider, "fontsize", 0.75);
        const auto text = colour (juce::Slider::textBoxTextColourId);
        drawFittedText (g, slider.getTextFromValue (slider.getValue()), "SemiBold", { Lf, 0.0f, B, H }, size, text,
                        juce::Justification::centred);
        const int pad = juce::jmin (L, juce::jmax (1, (int) (Lf * 0.05f)));
        drawFittedText (g, slider.getName(), "SemiBold", { 0.0f, 0.0f, (float) (L - pad), H }, size, text,
                        juce::Justification::centred);
    }

    if (hovered)
        D::strokeBox (g, rightBox, colour (juce::Slider::textBoxHighlightColourId).withAlpha ((juce::uint8) 178), 1.0f);
    else
        D::strokeBox (g, rightBox, colour (juce::Slider::textBoxOutlineColourId), 1.0f);
}
