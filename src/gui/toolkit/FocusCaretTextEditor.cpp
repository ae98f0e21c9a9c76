/*
 * Shows the caret only between gaining and losing focus, while the base class still handles both
 * events.
 */
#include "gui/toolkit/FocusCaretTextEditor.h"

FocusCaretTextEditor::FocusCaretTextEditor()
{
    setCaretVisible (false);
}

void FocusCaretTextEditor::focusGained (FocusChangeType cause)
{
    setCaretVisible (true);
    juce::TextEditor::focusGained (cause);
}

void FocusCaretTextEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    setCaretVisible (false);
}
