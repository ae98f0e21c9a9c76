/*
 * Declares a tile with two captioned choice boxes, each bound to one parameter by an attachment
 * the panel owns. The outline is kept in tilePath, which callers can read through getTilePath().
 */
#pragma once

#include "gui/laf/VxCLAF_FlatMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

// The pitch-bend range tile: "PB -" and "PB +" with a 0..48 semitone choice each.
class PbRangePanel : public VxGuiBase
{
public:

    PbRangePanel();
    ~PbRangePanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    // Binds "pbrange_lo" and "pbrange_hi" to the left and right boxes.
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    const juce::Path& getTilePath() const noexcept { return tilePath; }

    // Shared looks: one instance serves the panels that hold such a pointer. Declared ahead of the
    // labels and boxes, so they are destroyed after them.
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::Label loCaption, hiCaption;
    VxComboBox loBox, hiBox;
    juce::DrawableComposite backgroundLayer;
    juce::DrawablePath tileFill, tileFrame, tileEdge;

private:
    void applyColours (juce::uint8 captionAlpha);
    void rebuildTile();

    juce::Path tilePath;
    // Declared after the boxes, so the attachments are destroyed first, while the boxes they refer
    // to still exist.
    juce::OwnedArray<VxComboBoxAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PbRangePanel)
};
