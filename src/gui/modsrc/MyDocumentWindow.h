#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The floating modulator window: a document window shown as a child of the
// editor, closed by its close button or by backspace.
class MyDocumentWindow : public juce::DocumentWindow
{
public:
    MyDocumentWindow();

    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress& key) override;

    std::function<void()> onClose;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyDocumentWindow)
};
