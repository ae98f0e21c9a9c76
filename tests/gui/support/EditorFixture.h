#pragma once

#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/toolkit/ChoiceButtonBase.h"

namespace torvin_test
{
// A processor with its editor at the design size, never put on the desktop.
struct EditorFixture : public ::testing::Test
{
    void SetUp() override
    {
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
        processor = std::make_unique<TorvinAudioProcessor>();
        editor.reset (dynamic_cast<TorvinAudioProcessorEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setSize (1204, 750);
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};
        juce::PopupMenu::dismissAllActiveMenus();
        closeCallOutBoxes();
        editor.reset();
        processor.reset();
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
    }

    // Makes the panel of every oscillator mode, each made otherwise when its
    // mode is first shown, for the tests that walk every control.
    static void makeEveryOscillatorPanel (Torvin_MainPanel& main)
    {
        auto& oscillators = main.upperPanel.oscillatorSection;
        oscillators.twoOscPanel();
        oscillators.threeOscPanel();
        oscillators.modOscPanel();
        oscillators.pdOscPanel();
        oscillators.pluckPanel();
        main.upperPanel.vecOscPanel();
    }

    // Ends the modal state of every call-out box in the editor (their owners
    // delete them later) and takes them out of the editor.
    void closeCallOutBoxes()
    {
        for (auto* box : editorChildren<juce::CallOutBox>())
        {
            box->exitModalState (0);
            editor->removeChildComponent (box);
        }
    }

    // Children of the editor of a given class, newest last.
    template <typename ComponentType>
    juce::Array<ComponentType*> editorChildren() const
    {
        juce::Array<ComponentType*> found;
        for (auto* child : editor->getChildren())
            if (auto* c = dynamic_cast<ComponentType*> (child))
                found.add (c);
        return found;
    }

    // A press of the given mouse buttons on `target` at its centre.
    static juce::MouseEvent pressOn (juce::Component& target, juce::ModifierKeys mods,
                                     juce::Point<float> offset = {})
    {
        juce::ModifierKeys::currentModifiers = mods;
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre + offset, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &target, &target, now, centre, now, 1,
                                 offset != juce::Point<float>());
    }

    // No follow-up of an edit or a restore left: the processor's, the editor's
    // refreshes, rebuilds and undo marks, and the choice buttons' relighting.
    bool followUpsDone() const
    {
        if (! processorFollowUpsDone (*processor))
            return false;
        using E = TorvinAudioProcessorEditor;
        for (int id : { E::refreshAfterLoadTimer, E::browserRefreshTimer, E::afterInitTimer, E::rackRebuildTimer,
                        E::undoStateTimer })
            if (editor->isTimerRunning (id))
                return false;
        return ! anyChoiceRelightPending (*editor);
    }

    static bool anyChoiceRelightPending (juce::Component& c)
    {
        if (auto* choice = dynamic_cast<ChoiceButtonBase*> (&c); choice != nullptr && choice->isTimerRunning (0))
            return true;
        for (auto* child : c.getChildren())
            if (anyChoiceRelightPending (*child))
                return true;
        return false;
    }

    bool settle() { return torvin_test::settle ([this] { return followUpsDone(); }); }

    static juce::ModifierKeys rightButton() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }
    static juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }

    std::unique_ptr<TorvinAudioProcessor> processor;
    std::unique_ptr<TorvinAudioProcessorEditor> editor;
};
} // namespace torvin_test
