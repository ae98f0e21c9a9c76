/*
 * Builds, binds, colours and lays out a strip of one waveform button and two selectors with their
 * captions. Layout slices the bounds into rows or columns, stores the frame rectangle in
 * backgroundArea, and rebuildBackground then turns that rectangle and the theme colour into two
 * paths. Both resized and applyColourTheme end in that rebuild, because either can make the drawn
 * frame stale. A subclass picks the arrangement through the horizontal flag and the vertical
 * constants, which have to be set before resized runs.
 */
#include "gui/osc/SubOscStripBase.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/toolkit/VxButtonAttachment.h"

namespace
{
// Drops the fraction, so 3.92 becomes 3. Rounding down keeps slices from adding up to more than
// the space they came from.
int tr (float v) { return (int) v; }
// Turns a negative size into 0, which happens when insets exceed a very small strip.
int nn (int v) { return juce::jmax (0, v); }
} // namespace

// The applyColourTheme call at the end is virtual but runs this class's version, since the
// subclass is not constructed yet. A subclass with colours of its own has to apply them again
// itself.
SubOscStripBase::SubOscStripBase (const juce::String& title, const juce::String& waveTooltip, bool outlined, bool pluck)
    : pluckColours (pluck)
{
    addAndMakeVisible (background);
    background.toBack();

    addAndMakeVisible (waveButton);
    waveButton.setButtonText ("Waveform");
    waveButton.setLookAndFeel (&choiceLook.get());
    waveButton.setClickingTogglesState (true);
    waveButton.setTooltip (waveTooltip);
    waveButton.getProperties().set ("choice1", "tri");
    waveButton.getProperties().set ("choice2", "rect");
    if (outlined)
    {
        waveButton.getProperties().set ("outlineflag", 1);
        // With pluckColours set, applyColourTheme writes outlinecolor again from the theme, so
        // this grey lasts only for the other variant.
        waveButton.getProperties().set ("outlinecolor", "ff606060");
        VxStyleProperties::writeNumber (waveButton, "fontsize", 0.65);
        VxStyleProperties::writeNumber (waveButton, "svglinewidth", 1.0);
    }

    OscUnitControls::addPlainLabel (*this, titleLabel, title, labelLook.get(), 0.8);
    OscUnitControls::addPlainLabel (*this, octaveLabel, "Octave", labelLook.get(), 0.8);
    OscUnitControls::addPlainLabel (*this, masterLabel, "Master", labelLook.get(), 0.8);

    addAndMakeVisible (octaveSelector);
    addAndMakeVisible (masterSelector);
    masterSelector.makeMasterOscSelector();
    applyColourTheme();
}

SubOscStripBase::~SubOscStripBase()
{
    // Bindings go first, so nothing done to the button during teardown can reach a parameter.
    attachments.clear();
    waveButton.setLookAndFeel (nullptr);
    for (auto* l : { &titleLabel, &octaveLabel, &masterLabel })
        l->setLookAndFeel (nullptr);
    // The composite would delete its remaining children in its own destructor, but bodyPath and
    // outlinePath are members. Without this call they would be destroyed twice.
    background.removeAllChildren();
}

void SubOscStripBase::setLabelFonts (double titleSize, const juce::String& titleFace, double captionSize)
{
    VxStyleProperties::writeNumber (titleLabel, "fontsize", titleSize);
    VxStyleProperties::writeText (titleLabel, "fontface", titleFace);
    VxStyleProperties::writeNumber (octaveLabel, "fontsize", captionSize);
    VxStyleProperties::writeNumber (masterLabel, "fontsize", captionSize);
}

void SubOscStripBase::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Dropping the old binding first allows a second call, perhaps with another state, without two
    // attachments on one button.
    attachments.clear();
    if (state.getParameter ("synth_sub_wave") != nullptr)
        attachments.push_back (std::make_unique<VxButtonAttachment> (state, "synth_sub_wave", waveButton));
    // The id is set even if the state has no such parameter; only the attachment depends on the
    // lookup.
    waveButton.setParameterId ("synth_sub_wave");
    octaveSelector.attachToParameter (state, "synth_sub_oct");
    masterSelector.attachToParameter (state, "synth_sub_master");
}

// Sends synchronous notifications so that listeners, bound parameters included, follow the
// controls. A control already in its default position is left alone and sends nothing.
void SubOscStripBase::resetToDefaults (int octaveIndex)
{
    if (waveButton.getToggleState())
        waveButton.setToggleState (false, juce::sendNotificationSync);
    auto press = [] (auto& selector, int i)
    {
        // Limits the index to the three buttons, so 7 presses button 2 and -1 presses button 0.
        auto& b = selector.buttons[juce::jlimit (0, 2, i)];
        if (! b.getToggleState())
            b.setToggleState (true, juce::sendNotificationSync);
    };
    press (octaveSelector, octaveIndex);
    press (masterSelector, 0);
}

void SubOscStripBase::applyColourTheme()
{
    for (auto* s : { &octaveSelector, &masterSelector })
    {
        // The index is handed down before the call, so the selector picks its colours from the new
        // theme and not the previous one.
        s->themeIndex = themeIndex;
        s->applyColourTheme();
    }

    const auto r3 = themeColour (3), r24 = themeColour (24);
    titleLabel.setColour (juce::Label::backgroundColourId, r3);
    titleLabel.setColour (juce::Label::textColourId, r24);
    for (auto* l : { &octaveLabel, &masterLabel })
    {
        l->setColour (juce::Label::backgroundColourId, r3);
        l->setColour (juce::Label::textColourId, pluckColours ? r24 : r24.darker (0.39f));
    }
    VxStyleProperties::writeColour (waveButton, "bgcolor", r3);
    if (pluckColours)
        VxStyleProperties::writeColour (waveButton, "outlinecolor", r3.brighter (0.1f));
    waveButton.setColour (juce::TextButton::buttonColourId, r3);
    waveButton.setColour (juce::TextButton::buttonOnColourId, r3);
    waveButton.setColour (juce::TextButton::textColourOffId, r3.brighter (pluckColours ? 0.15f : 0.5f));
    waveButton.setColour (juce::TextButton::textColourOnId, r24.brighter (pluckColours ? 0.5f : 0.1f));

    rebuildBackground();
    repaint();
}

// Empties the composite before adding the paths again, so repeated calls leave exactly two
// children, with the outline above the body.
void SubOscStripBase::rebuildBackground()
{
    background.removeAllChildren();
    OscUnitControls::setFramedBox (bodyPath, outlinePath, backgroundArea, themeColour (3));
    background.addAndMakeVisible (bodyPath);
    background.addAndMakeVisible (outlinePath);
}

//==============================================================================
void SubOscStripBase::resized()
{
    background.setBounds (getLocalBounds());
    if (horizontal)
        layoutHorizontal();
    else
        layoutVertical (vertical);
    // Must follow the layout call, which is what computes backgroundArea.
    rebuildBackground();
}

// Cuts the content area from top to bottom into title, wave button, octave block and master block.
// Fractions apply to the height still free, not to the total, so changing an early row shifts and
// resizes the ones below.
void SubOscStripBase::layoutVertical (const VerticalLayout& l)
{
    const int w = getWidth(), h = getHeight();
    juce::Rectangle<int> content;
    if (l.contentKind == 0)
    {
        // The frame inset is 2% of the width, held between 1.5 and 3 pixels: a width of 60 gives
        // 1.2 and is raised to 1.5.
        const float e = juce::jlimit (1.5f, 3.0f, 0.02f * (float) w);
        backgroundArea = getLocalBounds().toFloat().reduced (e);
        content = getLocalBounds().reduced (2);
    }
    else if (l.contentKind == 1)
    {
        backgroundArea = getLocalBounds().toFloat().reduced (1.5f);
        // The extra top margin follows the width: 120 gives 4.72, cut to 4, so content starts at y
        // 8 and is h - 11 high.
        const int m = juce::jlimit (2, 8, tr (0.04f * (float) (w - 2)));
        content = { 3, m + 4, nn (w - 6), nn (h - 7 - m) };
    }
    else
    {
        backgroundArea = getLocalBounds().toFloat().reduced (1.0f);
        // Here the margin follows the height instead, and it is at least 1 however low the strip
        // is.
        int m = tr (0.04f * (float) (h - 2));
        if (m < 2)
            m = 1;
        content = { 2, m + 1, nn (w - 4), nn (h - 2 - m) };
    }
    // A frame without width or height becomes the empty rectangle, dropping its leftover position
    // too.
    if (backgroundArea.getWidth() <= 0.0f || backgroundArea.getHeight() <= 0.0f)
        backgroundArea = {};

    const int cw = content.getWidth();
    int y = content.getY();
    int free = content.getHeight();
    // Returns the top and height of the next row and moves on. With the default constants and 210
    // pixels, the title takes 39, the gap 8, the bottom margin 7 and the wave row 31, which leaves
    // 125 for the two blocks.
    auto take = [&] (float f)
    {
        const int t = juce::jmin (free, tr ((float) free * f));
        const int top = y;
        y += t;
        free -= t;
        return std::pair<int, int> { top, t };
    };

    auto [ty, th] = take (l.titleRow);
    const int tix = tr (l.titleInsetX * (float) cw), tiy = tr (l.titleInsetY * (float) th);
    titleLabel.setBounds (content.getX() + tix, ty + tiy, nn (cw - 2 * tix), nn (th - 2 * tiy));
    take (l.titleGap);
    // Lowers the free height without moving y, so the margin stays at the bottom and not between
    // title and button.
    free -= juce::jmin (free, tr ((float) free * l.bottomMargin));

    auto [wy, wh] = take (l.waveRow);
    const int wix = tr (l.waveInsetX * (float) cw), wiy = tr (l.waveInsetY * (float) wh);
    waveButton.setBounds (content.getX() + wix, wy + wiy, nn (cw - 2 * wix), nn (wh - 2 * wiy));

    const int blockTop = y;
    const int blockHeight = juce::jmin (free, tr ((float) free * 0.5f));
    // Takes the remainder and not a second half, so the odd pixel is kept: 125 splits into 62 and
    // 63.
    const int masterHeight = nn (free - blockHeight);
    // Measured on the octave block but used in both, which keeps the two gaps equal.
    const int gap = tr ((float) blockHeight * l.blockGap);
    const int x0 = content.getX();

    if (l.fullWidthLabels)
    {
        // A block of 62 with a gap of 7 leaves 55: 22 for the label and 33 for the selector, whose
        // inset of 1 at top and bottom makes it 31 high.
        auto placeBlock = [&] (juce::Label& label, juce::Component& selector, int top, int height)
        {
            const int rest = nn (height - gap);
            const int lh = tr (0.4f * (float) rest);
            const int sh = nn (rest - lh);
            label.setBounds (x0, top + gap, cw, lh);
            const int ix = tr (l.selectorInset * (float) cw), iy = tr (l.selectorInset * (float) sh);
            selector.setBounds (x0 + ix, top + gap + lh + iy, nn (cw - 2 * ix), nn (sh - 2 * iy));
        };
        placeBlock (octaveLabel, octaveSelector, blockTop, blockHeight);
        placeBlock (masterLabel, masterSelector, blockTop + blockHeight, masterHeight);
        return;
    }

    // Octave block: label inset from the content sides, the selector below it
    // on columns of its own.
    const int rest = nn (blockHeight - gap);
    const int lh = tr (0.4f * (float) rest);
    const int sh = nn (rest - lh);
    const int lx = juce::jmax (2, tr (0.1f * (float) cw));
    const int ly = tr (0.03f * (float) lh);
    octaveLabel.setBounds (x0 + lx, blockTop + gap + ly, nn (cw - 2 * lx), nn (lh - 2 * ly));
    // Based on the label's width, not the content's, so the selector comes out a little wider.
    // With a content width of 100 the label is 80 and the selector 84.
    const int sx = juce::jmax (2, tr (0.1f * (float) octaveLabel.getWidth()));
    octaveSelector.setBounds (x0 + sx, blockTop + gap + lh + ly, nn (cw - 2 * sx), nn (sh - 2 * ly));

    // Master block: the label on the octave selector's columns, the selector
    // nearly the full content width.
    const int mTop = blockTop + blockHeight + gap;
    const int mRest = nn (masterHeight - gap);
    const int mh = tr (0.4f * (float) mRest);
    const int shave = tr (0.03f * (float) octaveLabel.getHeight());
    // Reads the octave selector's bounds, so the octave block has to be placed before this one.
    masterLabel.setBounds (octaveSelector.getX(), mTop + shave, octaveSelector.getWidth(), nn (mh - 2 * shave));
    const int msh = nn (mRest - mh);
    const int mx = tr (0.02f * (float) cw), my = tr (0.08f * (float) msh);
    masterSelector.setBounds (x0 + mx, mTop + mh + my, nn (cw - 2 * mx), nn (msh - 2 * my));
}

// Cuts the strip from left to right, leaving one pixel free above and below. The wave button's
// width depends on the height, while the title and octave widths are shares of the free width. At
// 600 by 52 the title gets 84, the wave button 80, the octave column 111 and the master column
// 133.
void SubOscStripBase::layoutHorizontal()
{
    const int w = getWidth(), h = getHeight();
    const int mx = tr (0.033f * (float) w);
    const int H = nn (h - 2);
    backgroundArea = w > 0 && h > 0 ? getLocalBounds().toFloat().reduced (1.0f) : juce::Rectangle<float>();
    int x = mx;
    int free = nn (w - 2 * mx);
    auto take = [&] (int width)
    {
        // Never grants more than is left, so on a narrow strip the later columns shrink to zero
        // width and do not run past the edge.
        width = juce::jlimit (0, free, width);
        const int left = x;
        x += width;
        free -= width;
        return std::pair<int, int> { left, width };
    };

    auto [tx, tw] = take (tr (0.15f * (float) free));
    const int ti = tr (0.08f * (float) tw);
    const int tv = tr (0.16f * (float) H);
    const int tv2 = tr (0.23f * (float) (H - 2 * tv));
    titleLabel.setBounds (tx + ti, 1 + tv + tv2, nn (tw - 2 * ti), nn (H - 2 * tv - 2 * tv2));
    take (tr (0.05f * (float) free));
    auto [wx, ww] = take (tr (1.6f * (float) H));
    const int wv = tr (0.18f * (float) H);
    waveButton.setBounds (wx, 1 + wv, ww, nn (H - 2 * wv));
    take (tr (0.1f * (float) free));

    // Stacks a label over its selector. For H = 50 the label starts at 8 and is 13 high; after a
    // gap of 4 the selector starts at 25 and is 21 high, ending 5 pixels above the usable bottom.
    auto column = [&] (juce::Label& label, juce::Component& selector, int cx, int cw)
    {
        const int g = juce::jlimit (1, 10, tr (0.1f * (float) H));
        int top = 1 + g;
        int rest = nn (H - 2 * g);
        const int gap = juce::jmax (1, tr (0.05f * (float) rest));
        top += gap;
        rest = nn (rest - gap);
        const int lh = tr (0.35f * (float) rest);
        label.setBounds (cx, top, cw, lh);
        const int lg = tr (0.35f * (float) lh);
        selector.setBounds (cx, top + lh + lg, cw, nn (rest - lh - lg));
    };

    auto [ox, ow] = take (tr (0.33f * (float) free));
    column (octaveLabel, octaveSelector, ox, ow);
    take (tr (0.4f * (float) H));
    // Scales from the width the octave column was actually granted, so both columns narrow
    // together.
    auto [mxx, mw] = take (tr (1.2f * (float) ow));
    column (masterLabel, masterSelector, mxx, mw);
}
