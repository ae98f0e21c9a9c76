/*
 * Checks which look-and-feel is JUCE's process-wide default before, during and after an editor's
 * life. Creating an editor has to install the shared base look, with its colours and embedded
 * typefaces, and closing the last one has to bring the earlier default back. Both tests compare
 * object addresses, so an equal-looking copy would not pass.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"

namespace
{
TEST (EditorLook, EditorMakesTheSharedBaseLookTheDefaultWhileItExists)
{
    TorvinAudioProcessor processor;
    // A face name resolved before the editor exists must not keep its old face afterwards.
    ASSERT_NE (juce::Font ("SemiBold", 12.0f, juce::Font::plain).getTypefacePtr(), nullptr);
    auto* before = &juce::LookAndFeel::getDefaultLookAndFeel();
    {
        // The inner scope ends the editor's life before the last check, which needs it gone.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto* look = dynamic_cast<VxCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel());
        ASSERT_NE (look, nullptr);

        // A SharedResourcePointer yields the one instance all its holders share, so equal
        // addresses prove the default is that instance and not a look the editor made for itself.
        juce::SharedResourcePointer<VxCLAF_Base> shared;
        EXPECT_EQ (look, &shared.get());

        EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff2f3032u);
        EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xffa5a5a5u);
        EXPECT_EQ (look->findColour (juce::AlertWindow::backgroundColourId).getARGB(), 0xffc14163u);
        EXPECT_EQ (look->findColour (juce::TextButton::buttonColourId).getARGB(), 0xff78283du);
        EXPECT_EQ (look->findColour (juce::ListBox::backgroundColourId).getARGB(), 0xff78283du);
        EXPECT_EQ (look->getCurrentColourScheme()
                       .getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground)
                       .getARGB(),
                   0xff2f3032u);

        // Framework fonts now resolve to the embedded faces.
        EXPECT_EQ (juce::Font ("SemiBold", 12.0f, juce::Font::plain).getTypefacePtr(),
                   VxCLAF_Base::getEmbeddedTypeface ("SemiBold"));
        EXPECT_EQ (juce::Font ("Bold", 12.0f, juce::Font::plain).getTypefacePtr(),
                   VxCLAF_Base::getEmbeddedTypeface ("Bold"));
    }
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), before);
}

// Two instances with their editors open in one host process: closing one
// leaves the other's texts in the embedded faces.
TEST (EditorLook, BaseLookStaysTheDefaultUntilTheLastEditorCloses)
{
    TorvinAudioProcessor first, second;
    auto* before = &juce::LookAndFeel::getDefaultLookAndFeel();
    std::unique_ptr<juce::AudioProcessorEditor> firstEditor (first.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> secondEditor (second.createEditor());
    // The editor opened first goes first. If it simply put back the default it had found, the
    // second editor would lose the shared look while still open.
    firstEditor.reset();

    EXPECT_NE (dynamic_cast<VxCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ (juce::Font ("SemiBold", 13.0f, juce::Font::plain).getTypefacePtr(),
               VxCLAF_Base::getEmbeddedTypeface ("SemiBold"));

    secondEditor.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), before);
}
} // namespace
