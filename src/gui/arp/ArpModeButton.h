#pragma once

#include "gui/arp/ArpChoiceButton.h"
#include "gui/laf/VxCLAF_FlatButton.h"

// Radio buttons over a hidden slider: the two-way mode selector (Mode1, Mode2) of an arpeggiator unit.
class ArpModeButton : public ArpChoiceButton
{
public:
    explicit ArpModeButton (int unitIndex);

    juce::SharedResourcePointer<VxCLAF_FlatButton> look;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpModeButton)
};
