#pragma once

#include "gui/arp/ArpChoiceButton.h"
#include "gui/laf/VxCLAF_FlatButton.h"

// Radio buttons over a hidden slider: the octave range selector (1 to 4 octaves) of an arpeggiator unit.
class ArpOctRangeButton : public ArpChoiceButton
{
public:
    explicit ArpOctRangeButton (int unitIndex);

    juce::SharedResourcePointer<VxCLAF_FlatButton> look;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpOctRangeButton)
};
