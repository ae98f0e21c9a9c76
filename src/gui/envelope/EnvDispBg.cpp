/*
 * Draws the static backdrop behind an envelope graph as four vector paths inside one image-cached
 * group. The geometry, including the glyphs of the unit number, is built in resized(), while
 * setColourTheme() only changes fills, so a new theme needs no new layout. An owner that changes
 * unitIndex must call resized() itself to get the new digit.
 */
#include "gui/envelope/EnvDispBg.h"

#include "gui/laf/VxCLAF_Base.h"

EnvDispBg::EnvDispBg()
{
    addAndMakeVisible (group);
    group.setBufferedToImage (true);
}

EnvDispBg::~EnvDispBg()
{
    // The composite's destructor deletes the children it still holds; these paths are members, so
    // they have to be detached first.
    group.removeAllChildren();
}

void EnvDispBg::resized()
{
    const float w = (float) juce::jmax (getWidth() - 1, 0);
    const float h = (float) juce::jmax (getHeight() - 1, 0);

    juce::Path rect;
    rect.addRoundedRectangle (0.5f, 0.5f, w, h, 2.0f);
    body.setPath (rect);
    face.setPath (rect);

    juce::Path frame;
    juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (frame, rect);
    outline.setPath (frame);

    auto font = VxCLAF_Base::makeFont ("SemiBold", juce::jlimit (0.1f, 10000.0f, 0.99f * 0.30f * h));
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, juce::String (unitIndex + 1), 0.74f * w, 0.11f * h, 0.24f * w, 0.30f * h,
                          juce::Justification::centredRight, 1, 0.5f);
    juce::Path digits;
    glyphs.createPath (digits);
    number.setPath (digits);

    // Add order is paint order: the number ends up on top.
    group.removeAllChildren();
    group.addAndMakeVisible (body);
    group.addAndMakeVisible (face);
    group.addAndMakeVisible (outline);
    group.addAndMakeVisible (number);
}

void EnvDispBg::setColourTheme (int theme)
{
    body.setFill (juce::Colour (0xff000000));
    face.setFill (palette->getColour (3, theme));
    outline.setFill (juce::Colour (0xff161616));
    number.setFill (palette->getColour (24, theme).brighter (0.3f).withAlpha ((juce::uint8) 0xd9));
}
