/*
 * Builds the unit panels on the models of a real processor, attaches them to its parameters and
 * takes them down again before the processor goes. Tests reach a panel through its pointer, or go
 * through all of them with panels(), whose prefixes lead to the parameter ids of each unit.
 * Changes made by clicks or from the parameters may still be queued, so a test often has to call
 * deliverPending before it checks. The mouse helpers build events that can be handed straight to a
 * component's handlers.
 */
#pragma once

#include "gui/midifxunits/VxMidiFX_Harmonizer.h"
#include "gui/midifxunits/VxMidiFX_NoteEcho.h"
#include "gui/midifxunits/VxMidiFX_Oct.h"
#include "gui/midifxunits/VxMidiFX_Scaler.h"
#include "gui/midifxunits/VxMidiFX_Transp.h"
#include "gui/midifxunits/VxMidiFX_TrigChance.h"
#include "gui/midifxunits/VxMidiFX_Velo.h"
#include "gui/support/ProcessorStateFixture.h"

namespace torvin_test
{
// The seven MIDI-effect unit panels built and bound on a processor's real
// state and models, as the rack content panel builds them.
struct MidiFxUnitFixture : public ProcessorStateFixture
{
    // The processor comes first, then the panels that point into its models and trees, then the
    // attachments.
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        auto& m = processor->midiFxModels;
        oct = std::make_unique<VxMidiFX_Oct> (&m.oct);
        transp = std::make_unique<VxMidiFX_Transp> (&m.transp);
        harm = std::make_unique<VxMidiFX_Harmonizer> (&m.harmonizer);
        scaler = std::make_unique<VxMidiFX_Scaler> (processor->scaleTree, &m.scale);
        velo = std::make_unique<VxMidiFX_Velo> (processor->veloCurveTree, &processor->undoManager, &m.velo);
        chance = std::make_unique<VxMidiFX_TrigChance> (&m.noteChance);
        echo = std::make_unique<VxMidiFX_NoteEcho> (&m.noteEcho);

        oct->attachParameters (state());
        transp->attachParameters (state());
        harm->attachParameters (state());
        scaler->attachParameters (state());
        velo->attachParameters (state());
        chance->attachParameters (state());
        echo->attachParameters (state());
        // Works off whatever attaching has queued, so that a test starts from settled controls.
        torvin_test::deliverPending();
    }

    void TearDown() override
    {
        // The panels hold pointers to the processor's models, so all of them have to be gone
        // before the base releases it. They go in the reverse order of their making.
        echo.reset();
        chance.reset();
        velo.reset();
        scaler.reset();
        harm.reset();
        transp.reset();
        oct.reset();
        ProcessorStateFixture::TearDown();
    }

    // Every unit panel with the prefix of its parameter ids.
    std::vector<std::pair<VxMidiFX_UnitPanel*, juce::String>> panels()
    {
        // The first two prefixes have no closing underscore because the main parameter's id is the
        // prefix itself: fx_oct has to be found as well as fx_oct_onoff. The order is also the
        // order in which tests save and reload the units. The pointers are borrowed and end with
        // TearDown.
        return { { oct.get(), "fx_oct" },         { transp.get(), "fx_tp" },      { harm.get(), "fx_harm_" },
                 { scaler.get(), "fx_scale_" },   { velo.get(), "fx_vel_" },      { chance.get(), "fx_chance_" },
                 { echo.get(), "fx_necho_" } };
    }

    juce::StringArray parameterIds (const juce::String& prefix)
    {
        juce::StringArray ids;
        // Parameters that are not ranged have no id to compare and are skipped.
        for (auto* p : processor->getParameters())
            if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (p); r != nullptr && r->getParameterID().startsWith (prefix))
                ids.add (r->getParameterID());
        return ids;
    }

    // A mouse event on `c` at `p` (coordinates of `c`).
    static juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        // The press position equals the current one and the dragged flag is false, so the event is
        // a plain press. Without modifiers it carries no mouse button; tests pass left() or
        // right() for that.
        return juce::MouseEvent (source, p.toFloat(), mods, juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, now,
                                 p.toFloat(), now, clicks, false);
    }

    static juce::ModifierKeys left() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys right() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

    std::unique_ptr<VxMidiFX_Oct> oct;
    std::unique_ptr<VxMidiFX_Transp> transp;
    std::unique_ptr<VxMidiFX_Harmonizer> harm;
    std::unique_ptr<VxMidiFX_Scaler> scaler;
    std::unique_ptr<VxMidiFX_Velo> velo;
    std::unique_ptr<VxMidiFX_TrigChance> chance;
    std::unique_ptr<VxMidiFX_NoteEcho> echo;
};
} // namespace torvin_test
