#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the settings state. Its own learn bookkeeping is separate from the
// processor's learn state: it reacts only to components that carry an id of
// its learnable-id list, and no control of the plug-in carries one, so the
// controls open their own learn windows instead.
class VxMidiLearnHandler : public juce::Timer
{
public:
    VxMidiLearnHandler();
    ~VxMidiLearnHandler() override;

    void timerCallback() override;
    virtual void openLearnMenu (const juce::MouseEvent& event);

protected:
    juce::String pendingParameterId;
    bool learning = false;
    juce::StringArray handlerCcMap;
    juce::StringArray handlerExtra;
    juce::StringArray learnableIds;
    juce::StringArray handlerLast;

private:
    JUCE_DECLARE_NON_COPYABLE (VxMidiLearnHandler)
};
