#pragma once

#include "gui/arp/ArpMSlider.h"
#include "gui/laf/VxCLAF_TuneMSlider.h"

// The mode-1 step pitch bars of an arpeggiator unit (0..24, 12 = no shift),
// laid out on the unit's shared step columns.
class Mode1MSlider : public ArpMSlider
{
public:
    explicit Mode1MSlider (int unitIndex);
    ~Mode1MSlider() override;

    void applyColourTheme() override;
    void paint (juce::Graphics& g) override;
    // All bars take the first column's x and width, 1 px from the top and bottom.
    void resized() override;

    // Reads "fx_arpunit" + source + "_pitch" + step (stored -12..12).
    void restoreFromTree (const juce::ValueTree& tree, int sourceUnit);

    juce::SharedResourcePointer<VxCLAF_TuneMSlider> tuneLook;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mode1MSlider)
};
