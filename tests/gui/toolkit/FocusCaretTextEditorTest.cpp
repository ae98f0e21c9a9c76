#include <gtest/gtest.h>

#include "gui/toolkit/FocusCaretTextEditor.h"

namespace
{
// The caret components in the field (each blinks on a timer of its own from
// its first placing on).
int carets (const juce::Component& c)
{
    int found = dynamic_cast<const juce::CaretComponent*> (&c) != nullptr ? 1 : 0;
    for (auto* child : c.getChildren())
        found += carets (*child);
    return found;
}
} // namespace

TEST (FocusCaretTextEditor, HasACaretOnlyWhileFocused)
{
    FocusCaretTextEditor field;
    field.setBounds (0, 0, 120, 24);
    field.setText ("Ana", false);
    EXPECT_FALSE (field.isCaretVisible());
    EXPECT_EQ (carets (field), 0) << "a field not typed in has no blinking caret";

    // A plain field has its caret, focused or not.
    juce::TextEditor plain;
    plain.setBounds (0, 0, 120, 24);
    plain.setText ("Ana", false);
    EXPECT_EQ (carets (plain), 1);

    field.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE (field.isCaretVisible());
    EXPECT_EQ (carets (field), 1);
    field.insertTextAtCaret ("B");
    EXPECT_EQ (field.getText(), "AnaB") << "typing goes on at the caret";

    field.focusLost (juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE (field.isCaretVisible());
    EXPECT_EQ (carets (field), 0);
    EXPECT_EQ (field.getText(), "AnaB");
}
