#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the settings state. Its own learn bookkeeping is separate from the
// processor's learn state and is used only by components that carry an id of
// its learnable-id list.
class VxMidiLearnHandler : public juce::Timer
{
public:
    VxMidiLearnHandler() = default;
    ~VxMidiLearnHandler() override = default;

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
