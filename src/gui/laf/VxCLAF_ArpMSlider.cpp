/*
 * Paints one step slider, choosing the layout by the slider's name, which on bar pages is also the
 * caption. Bar pages draw an outlined column, a faint fill up to the value, a bright line at the
 * value, and the texts on top; "Oct" draws five stacked cells with one selected. All colours
 * except the background derive from the track colour by alpha or brightness. Disabling removes the
 * value display and leaves faint outlines.
 */
#include "gui/laf/VxCLAF_ArpMSlider.h"

VxCLAF_ArpMSlider::VxCLAF_ArpMSlider() = default;

void VxCLAF_ArpMSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto c = slider.findColour (juce::Slider::trackColourId, false);
    const auto name = slider.getName();
    const float W = (float) slider.getWidth();
    const float H = (float) slider.getHeight();
    const bool enabled = slider.isEnabled();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId, false));

    if (name != "Oct")
    {
        // A margin of 3 % on each side: a width of 50 gives a column 47 wide starting 1.5 in.
        const juce::Rectangle<float> column ((float) x + 0.03f * (float) width, (float) y,
                                             juce::jmax (0.0f, 0.94f * (float) width), (float) height);
        g.setColour (c.withAlpha ((juce::uint8) 102));
        g.drawRect (column, 0.5f);
        if (! enabled)
            return;

        g.setColour (c.withAlpha ((juce::uint8) 20));
        // sliderPos is the y of the value, so the fill runs from there to the bottom. The clamp
        // covers a position below the bottom edge.
        g.fillRect (column.getX(), sliderPos, column.getWidth(), juce::jmax (0.0f, (float) (y + height) - sliderPos));

        g.setColour (c.brighter (0.7f));
        // The line straddles the value, 0.6 above and 0.6 below it.
        g.fillRect (column.getX(), sliderPos - 0.6f, column.getWidth(), 1.2f);

        const bool shows = name == "Vel" || name == "Gate" || name == "Prob" || name == "Mod";
        // Values are shown as percentages, so 0.5 reads "50". Other names get the caption alone.
        const auto valueText = shows ? juce::String (juce::roundToInt (slider.getValue() * 100.0)) : juce::String();
        auto textArea = column.reduced (0.0f, 0.1f * column.getHeight());

        // In a narrow column the width limits the text: W = 40 and H = 100 give 17.2 for both
        // lines. A wide one goes by height: W = 100 and H = 60 give 15.6 for the caption and 18.6
        // for the value.
        const float captionHeight = W < H ? juce::jmin (0.43f * W, 0.33f * H) : 0.26f * H;
        const float valueHeight = W < H ? juce::jmin (0.43f * W, 0.31f * H) : 0.31f * H;

        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (makeFont ("Medium", 1.0f).withPointHeight (captionHeight), name, textArea.getX(),
                              textArea.getY(), textArea.getWidth(), textArea.getHeight(),
                              juce::Justification::centredTop, 1, 0.3f);
        if (valueText.isNotEmpty())
            glyphs.addFittedText (makeFont ("Medium", 1.0f).withPointHeight (valueHeight), valueText, textArea.getX(),
                                  textArea.getY(), textArea.getWidth(), textArea.getHeight(),
                                  juce::Justification::centredBottom, 1, 0.3f);
        // Caption and value become one path filled once, so where they overlap in a low column the
        // translucent colour is not laid on twice.
        juce::Path path;
        glyphs.createPath (path);
        g.setColour (c.brighter (0.7f).withAlpha ((juce::uint8) 102));
        g.fillPath (path);
        return;
    }

    // One pixel stays free above and below: H = 102 gives N = 100, cells 20 high and top = 1.
    const float N = juce::jmax (0.0f, H - 2.0f);
    const float cell = 0.2f * N;
    const float top = (N - 5.0f * cell) / 2.0f + 1.0f;
    const float cellWidth = juce::jmax (0.0f, W - 1.0f);
    const double v = slider.getValue();
    // Cells count from the top while values count from the bottom: 4 selects cell 0 and 0 selects
    // cell 4. A value such as 5 gives -1, which matches no cell, so all five are drawn as
    // unselected.
    const int selected = 4 - (int) v;

    for (int i = 0; i < 5; ++i)
    {
        const juce::Rectangle<float> r (0.5f, top + (float) i * cell, cellWidth, cell);
        if (i != selected)
        {
            g.setColour (c.withAlpha ((juce::uint8) 76));
            g.drawRect (r, 0.5f);
            continue;
        }
        // While disabled the selected cell is skipped altogether, so only the other four outlines
        // appear.
        if (! enabled)
            continue;
        g.setColour (c.withAlpha ((juce::uint8) 64));
        g.fillRect (r);
        g.setColour (c.brighter (0.5f));
        g.drawRect (r, 0.5f);
        // The middle value 2 means no shift: 0 to 4 are labelled -2, -1, 0, +1, +2. The plus sign
        // has to be added by hand, as the number conversion only writes a minus.
        const int shift = (int) v - 2;
        const auto label = v > 2.0 ? "+" + juce::String (shift) : juce::String (shift);
        fillFittedText (g, label, makeFont ("Medium", 1.0f).withPointHeight (0.98f * cell), r,
                        juce::Justification::centred, 0.3f, c.brighter (0.5f));
    }
}
