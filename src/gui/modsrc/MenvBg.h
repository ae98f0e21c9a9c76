#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The grid behind the envelope editor: quarter, sixteenth and eighth lines
// over the same drawing area the editor uses.
class MenvBg : public juce::Component
{
public:
    MenvBg();

    void resized() override;
    void paint (juce::Graphics&) override;

    const juce::Path& getGridPath() const noexcept { return gridPath; }

private:
    juce::Path gridPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenvBg)
};
