/*
 * Supplies the frame, caption styling and placement for a box with two captioned controls. On
 * layout, layOutBox takes its rectangles from MasterBoxLayout, rebuilds the path and passes it on
 * to updateBox, which refills the drawable behind the children. applyBoxTheme merely stores the
 * frame colours; the next updateBox call brings them to the screen.
 */
#include "gui/editor/MasterBoxPanel.h"

#include "gui/editor/MasterBoxLayout.h"
#include "gui/laf/VxStyleProperties.h"

MasterBoxPanel::MasterBoxPanel()
{
    panelColour = themeColour (2).getARGB();

    addAndMakeVisible (boxDrawable);
    boxDrawable.toBack();
    boxDrawable.setInterceptsMouseClicks (false, false);
}

MasterBoxPanel::~MasterBoxPanel()
{
    // A DrawableComposite deletes the children it still holds when it is destroyed. Fill and
    // outline are members of this panel, so they are detached first.
    boxDrawable.removeAllChildren();
}

void MasterBoxPanel::setupLabel (juce::Label& caption, const juce::String& text)
{
    addAndMakeVisible (caption);
    caption.setLookAndFeel (&labelLook.get());
    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false, false, false);
    caption.setColour (juce::Label::backgroundColourId, juce::Colour (boxFillColour));
    caption.setColour (juce::Label::textColourId, themeColour (24).withAlpha ((juce::uint8) 0x99));
    VxStyleProperties::writeNumber (caption, "fontsize", 0.69);
    caption.getProperties().set ("fontface", "SemiBold");
}

void MasterBoxPanel::layOutBox (juce::Label& caption1, juce::Label& caption2, juce::Component& control1,
                                juce::Component& control2)
{
    const auto layout = MasterBoxLayout::compute (getWidth(), getHeight());
    boxPath.clear();
    // An empty box leaves the path empty, which updateBox takes as nothing to draw.
    if (! layout.box.isEmpty())
        boxPath.addRoundedRectangle (layout.box.toFloat(), 0.5f);
    caption1.setBounds (layout.caption1);
    caption2.setBounds (layout.caption2);
    control1.setBounds (layout.control1);
    control2.setBounds (layout.control2);
    // The drawable places itself around the box (moving it would offset the box).
    updateBox();
}

void MasterBoxPanel::updateBox()
{
    // Emptied before the early return, so a box that has shrunk to nothing also loses its old
    // frame.
    boxDrawable.removeAllChildren();
    if (boxPath.isEmpty())
        return;
    boxFill.setPath (boxPath);
    boxFill.setFill (juce::FillType (juce::Colour (boxFillColour)));
    boxOutline.setPath (boxPath);
    boxOutline.setFill (juce::FillType (juce::Colours::transparentBlack));
    boxOutline.setStrokeType (juce::PathStrokeType (1.5f));
    boxOutline.setStrokeFill (juce::FillType (juce::Colour (boxOutlineColour)));
    // The fill goes in first, so the stroke lies on top of it; the outline's own fill is
    // transparent and lets it show through.
    boxDrawable.addAndMakeVisible (boxFill);
    boxDrawable.addAndMakeVisible (boxOutline);
}

void MasterBoxPanel::applyBoxTheme (juce::Label& caption1, juce::Label& caption2)
{
    panelColour = 0xff000000;
    boxFillColour = themeColour (30).darker (0.3f).getARGB();
    boxOutlineColour = 0xff161616;
    for (auto* caption : { &caption1, &caption2 })
        caption->setColour (juce::Label::textColourId, juce::Colour (0x66cccccc));
}
