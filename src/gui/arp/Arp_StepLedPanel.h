#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/toolkit/WatchTick.h"

class MidiFxArpData;

// A thin strip with one light over the step the arpeggiator unit plays. The
// step is the unit's atomic current step, polled every 40 ms while the strip
// is showing (checked every 500 ms); -1 or a step outside 0..31 hides it.
class Arp_StepLedPanel : public juce::Component,
                         public juce::MultiTimer
{
public:
    Arp_StepLedPanel (MidiFxArpData* data, int unitIndex);
    ~Arp_StepLedPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;

    void setStepRects (const juce::Array<juce::Rectangle<int>>& rects);
    void setColours (juce::Colour led, juce::Colour background);
    void updateLed();

    juce::Array<juce::Rectangle<int>> stepRects;
    juce::Rectangle<float> ledArea;
    const int unitIndex;
    juce::Colour ledColour { 0xff202020 }, backgroundColour { 0xff202020 };
    MidiFxArpData* arpData;
    int lastStep = -1;
    juce::DrawableRectangle led;

private:
    void placeLed (int step);
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (2); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Arp_StepLedPanel)
};
