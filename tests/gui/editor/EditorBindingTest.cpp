// Every control of the editor that is bound to a host parameter follows that
// parameter both ways. The bindings are found by walking the editor's
// component tree, not listed by hand, so sections added later are covered
// as soon as they are in the tree.

#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/midifxunits/myMidiKeyComp2.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/MessagePump.h"

#include <iostream>
#include <map>
#include <optional>
#include <set>

namespace
{
using torvin_test::pumpUntil;

// A control whose state can be read and set: slider value, toggle state or
// selected item index.
struct Control
{
    juce::Component::SafePointer<juce::Component> component;

    bool alive() const { return component != nullptr; }

    double state() const
    {
        if (auto* s = dynamic_cast<juce::Slider*> (component.getComponent()))
            return s->getValue();
        if (auto* b = dynamic_cast<juce::Button*> (component.getComponent()))
            return b->getToggleState() ? 1.0 : 0.0;
        if (auto* c = dynamic_cast<juce::ComboBox*> (component.getComponent()))
            return c->getSelectedItemIndex();
        return 0.0;
    }

    // As the user would: with notification, so the control's own listeners run.
    void set (double value) const
    {
        if (auto* s = dynamic_cast<juce::Slider*> (component.getComponent()))
            s->setValue (value, juce::sendNotificationSync);
        else if (auto* b = dynamic_cast<juce::Button*> (component.getComponent()))
            b->setToggleState (value > 0.5, juce::sendNotification);
        else if (auto* c = dynamic_cast<juce::ComboBox*> (component.getComponent()))
            c->setSelectedItemIndex ((int) value, juce::sendNotificationSync);
    }

    juce::String describe() const
    {
        if (! alive())
            return "(deleted control)";
        juce::String path;
        for (auto* c = component.getComponent(); c != nullptr; c = c->getParentComponent())
        {
            auto name = c->getName();
            if (auto* b = dynamic_cast<juce::Button*> (c); b != nullptr && name.isEmpty())
                name = b->getButtonText();
            path = juce::String (typeid (*c).name()).fromLastOccurrenceOf ("N", false, false) + (name.isNotEmpty() ? "[" + name + "]" : "")
                   + (path.isEmpty() ? "" : " / " + path);
        }
        return path;
    }
};

bool same (double a, double b) { return std::abs (a - b) < 1.0e-6; }

// A radio button the host turned off: no user action turns it off again,
// the button the host turned on stands for the binding.
bool isRadioTurnedOff (const Control& c)
{
    auto* b = dynamic_cast<juce::Button*> (c.component.getComponent());
    return b != nullptr && b->getRadioGroupId() != 0 && ! b->getToggleState();
}

// The controls below `parent`, the pages of tabbed components that are not
// shown at the moment included. The tab bar's own buttons only mirror the
// page selector and are left out.
void collectControls (juce::Component& parent, std::vector<Control>& out)
{
    auto take = [&out] (juce::Component& child)
    {
        if (dynamic_cast<juce::TabBarButton*> (&child) != nullptr)
            return;
        if (dynamic_cast<juce::Slider*> (&child) != nullptr || dynamic_cast<juce::Button*> (&child) != nullptr
            || dynamic_cast<juce::ComboBox*> (&child) != nullptr)
            out.push_back ({ &child });
        collectControls (child, out);
    };

    for (auto* child : parent.getChildren())
        take (*child);

    if (auto* tabs = dynamic_cast<juce::TabbedComponent*> (&parent))
        for (int i = 0; i < tabs->getNumTabs(); ++i)
            if (auto* page = tabs->getTabContentComponent (i); page != nullptr && page->getParentComponent() != tabs)
                take (*page);
}

struct Binding
{
    Control control;
    juce::String id;
    double controlBefore = 0, controlMoved = 0;
    float parameterBefore = 0, parameterMoved = 0;
};

struct EditorBindings : public torvin_test::EditorFixture
{
    juce::RangedAudioParameter* parameter (const juce::String& id) { return processor->parameters.getParameter (id); }

    std::vector<juce::RangedAudioParameter*> allParameters()
    {
        std::vector<juce::RangedAudioParameter*> out;
        for (auto* p : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                out.push_back (ranged);
        return out;
    }

    static void setFromHost (juce::RangedAudioParameter& p, float normalised)
    {
        p.beginChangeGesture();
        p.setValueNotifyingHost (normalised);
        p.endChangeGesture();
    }

    // Finds the bindings: a parameter moved by the host that moves a control
    // at once (attachments update on the message thread synchronously), and,
    // for choice buttons whose lit button follows later, the parameter a
    // click on the button writes.
    std::vector<Binding> discover()
    {
        std::vector<Control> controls;
        collectControls (*editor, controls);

        std::vector<Binding> found;
        std::set<juce::Component*> bound;
        const auto params = allParameters();

        for (auto* p : params)
        {
            std::vector<double> before;
            for (auto& c : controls)
                before.push_back (c.state());

            const float v0 = p->getValue();
            const float v1 = v0 < 0.5f ? 1.0f : 0.0f;
            setFromHost (*p, v1);
            for (size_t i = 0; i < controls.size(); ++i)
                if (controls[i].alive() && ! same (controls[i].state(), before[i]) && ! isRadioTurnedOff (controls[i]))
                {
                    found.push_back ({ controls[i], p->getParameterID(), before[i], controls[i].state(), v0, p->getValue() });
                    bound.insert (controls[i].component.getComponent());
                }
            setFromHost (*p, v0);
        }

        for (auto& c : controls)
        {
            auto* button = dynamic_cast<juce::Button*> (c.component.getComponent());
            if (button == nullptr || button->getRadioGroupId() == 0 || button->getToggleState() || bound.count (button) > 0)
                continue;

            std::vector<float> before;
            for (auto* p : params)
                before.push_back (p->getValue());
            c.set (1.0);
            for (size_t i = 0; i < params.size(); ++i)
                if (params[i]->getValue() != before[i])
                {
                    found.push_back ({ c, params[i]->getParameterID(), 0.0, 1.0, before[i], params[i]->getValue() });
                    setFromHost (*params[i], before[i]);
                }
        }
        EXPECT_TRUE (settle());
        return found;
    }

    std::vector<Binding> bindings;

    // Every bound parameter's moved value (the first binding's, where several
    // controls share one parameter).
    std::map<juce::String, float> movedValues() const
    {
        std::map<juce::String, float> moved;
        for (auto& b : bindings)
            moved.emplace (b.id, b.parameterMoved);
        return moved;
    }

    float movedValue (const juce::String& id) const { return movedValues().at (id); }

    void SetUp() override
    {
        EditorFixture::SetUp();
        auto* main = editor->getMainPanel();
        ASSERT_NE (main, nullptr);
        // Every unit plugged into the MIDI-effect rack puts its controls in the tree.
        for (int kind = 0; kind < 8; ++kind)
            main->bottomPanel.midiFxRack.content->insertUnit (kind, kind);
        // The audio-effect units that are in the rack are part of the tree.
        auto& content = *main->bottomPanel.audioFxRack.content;
        for (int type : pluggedRackTypes)
            content.insertUnit (type, content.getNumPlugged());
        // The modulator pages live in the bottom area, shown on demand.
        main->showBottomModPanel (0);
        makeEveryOscillatorPanel (*main);
        ASSERT_TRUE (settle());
        bindings = discover();
    }

    static constexpr int pluggedRackTypes[] = { 26, 27, 28, 29, 30, 32 };
};

// The ids the sections of the upper area, the master panel, the settings
// page and the plugged audio-effect units bind; the discovery has to find
// each of them.
const char* const expectedIds[] = {
    "synth_mastervol", "synth_masterlim", "synth_masterboost", "synth_transp", "synth_fine", "synth_voicemode",
    "synth_voicenumb", "synth_master_mastermathmacro", "settings_modsrc1", "settings_modsrc2", "settings_monomode",
    "midioutonoff", "synth_osc1_tunerng", "synth_osc2_tunerng", "synth_osc3_tunerng", "settings_modsrcmpstate4",
    "settings_modsrcmpstate5", "settings_modsrcmpstate6", "settings_modsrcmpstate7",
    // The MIDI-effect rack and the arpeggiator's two units.
    "byp_midifx", "fx_arp_onoff", "fx_arp_layer", "fx_arpunit1_onoff", "fx_arpunit2_onoff", "fx_arpunit1_arpmode",
    "fx_arpunit1_hold", "fx_arpunit1_host", "fx_arpunit1_size", "fx_arpunit1_mode", "fx_arpunit1_spd", "fx_arpunit1_rate",
    "fx_arpunit1_oct", "fx_arpunit1_ptchshift", "fx_arpunit1_velin", "fx_arpunit1_gate", "fx_arpunit1_shuffle",
    "fx_arpunit1_inlow", "fx_arpunit1_inhigh", "fx_arpunit1_tab", "fx_arpunit1_pitch1", "fx_arpunit1_steponoff1",
    "fx_arpunit1_stepslide32", "fx_arpunit1_stepvel16", "fx_arpunit1_stepgate2", "fx_arpunit1_stepoct3",
    "fx_arpunit1_stepprob4", "fx_arpunit1_stepmod5", "fx_arpunit2_arpmode", "fx_arpunit2_size", "fx_arpunit2_pitch32",
    "fx_arpunit2_steponoff32", "fx_arpunit2_stepmod32", "fx_arpunit2_host", "fx_arpunit2_tab",
    // The other seven MIDI-effect units.
    "fx_oct_onoff", "fx_tp_onoff", "fx_harm_onoff", "fx_scale_onoff", "fx_vel_onoff", "fx_chance_onoff", "fx_necho_onoff",
    // the vector oscillator's selectors and the macro buttons
    "vec_osc1_oct", "vec_osc4_oct", "vec_path_mode", "vec_rotm_dir", "vec_osc_ctrlmode", "macro3", "macro4",
    // the audio-effect units in the rack: lo-fi, clipper, OD/Dist, compressor, gate, reverb
    "fx_lofi_bit", "fx_lofi_sr", "fx_lofi_mode", "fx_clip_thresh", "fx_clip_mode", "fx_clip_out",
    "fx_oddist_drive", "fx_oddist_mode", "fx_oddist_mix", "fx_comp_thresh", "fx_comp_makeup",
    "fx_ngate_thresh", "fx_ngate_rel", "fx_reverb_dec", "fx_reverb_mix_exp", "fx_reverb_dep",
    // modulator pages
    "lfo1_wave", "lfo1_rate", "lfo1_lev", "lfo1_sync", "lfo1_onoff", "lfo2_inv", "lfo2_fade", "lfo2_trig",
    "stepseqmenv1_mode", "stepseqmenv1_dir", "stepseqmenv1_rate", "stepseqmenv1_stepval1", "stepseqmenv2_stepval32",
    "stepseqmenv2_sustainpos", "stepseqmenv3_smth", "stepseqmenv3_sustainonoff", "stepseqmenv3_trig",
    "sah_rate", "sah_onoff",
};
} // namespace

TEST_F (EditorBindings, FindsEveryBindingOfTheMasterAmpSettingsAndRackSections)
{
    std::set<juce::String> ids;
    for (auto& b : bindings)
        ids.insert (b.id);

    for (auto* id : expectedIds)
        EXPECT_EQ (ids.count (id), 1u) << id << " is bound to no control of the editor";

    // Both master panels (keyboard page and amp section) bind the same parameters.
    int volumeKnobs = 0;
    for (auto& b : bindings)
        if (b.id == "synth_mastervol")
            ++volumeKnobs;
    EXPECT_EQ (volumeKnobs, 2);

    std::vector<juce::String> unreachable;
    for (auto* p : allParameters())
        if (ids.count (p->getParameterID()) == 0)
            unreachable.push_back (p->getParameterID());

    std::cout << "[ bindings ] " << ids.size() << " catalogue rows reachable from the editor, " << unreachable.size()
              << " not:\n[ bindings ] reachable:";
    for (auto& id : ids)
        std::cout << ' ' << id;
    std::cout << std::endl;
    RecordProperty ("reachable", (int) ids.size());
    RecordProperty ("unreachable", (int) unreachable.size());
}

TEST_F (EditorBindings, EachControlMovesItsParameterAndFollowsTheHost)
{
    ASSERT_FALSE (bindings.empty());

    for (auto& b : bindings)
    {
        auto* p = parameter (b.id);
        ASSERT_NE (p, nullptr) << b.id;
        if (! b.control.alive())
            continue;
        SCOPED_TRACE (b.id + " on " + b.control.describe());

        setFromHost (*p, b.parameterBefore);
        EXPECT_TRUE (pumpUntil ([&] { return same (b.control.state(), b.controlBefore); }))
            << "the control did not follow the host back";

        b.control.set (b.controlMoved);
        EXPECT_NEAR (p->getValue(), b.parameterMoved, 1.0e-4) << "moving the control did not move the parameter";

        setFromHost (*p, b.parameterBefore);
        EXPECT_TRUE (pumpUntil ([&] { return same (b.control.state(), b.controlBefore); }))
            << "automation did not move the control";

        setFromHost (*p, b.parameterMoved);
        EXPECT_TRUE (pumpUntil ([&] { return same (b.control.state(), b.controlMoved); }))
            << "automation did not move the control";
        setFromHost (*p, b.parameterBefore);
    }
}

// The transposer's key picker is disabled while its unit is off and keeps the
// pressed key until the unit is on again and the value changes.
static bool heldWhileUnitOff (const Control& c)
{
    auto* picker = c.component->findParentComponentOfClass<myMidiKeyComp2>();
    return picker != nullptr && ! picker->isEnabled();
}

TEST_F (EditorBindings, StateRestoreAndPresetLoadMoveEveryBoundControl)
{
    ASSERT_FALSE (bindings.empty());

    // Each control must show what its parameter holds once the restore and
    // the editor's refresh after it are done. (A refresh may itself rewrite
    // a parameter, e.g. a modulation depth without a source goes to 0; the
    // control then follows that value.)
    auto stateFor = [] (const Binding& b, float normalised) -> std::optional<double>
    {
        if (std::abs (normalised - b.parameterMoved) < 1.0e-4f)
            return b.controlMoved;
        if (std::abs (normalised - b.parameterBefore) < 1.0e-4f)
            return b.controlBefore;
        return std::nullopt;
    };
    auto mismatches = [&]
    {
        juce::String wrong;
        for (auto& b : bindings)
            if (b.control.alive() && ! heldWhileUnitOff (b.control))
                if (auto expected = stateFor (b, parameter (b.id)->getValue()); expected && ! same (b.control.state(), *expected))
                    wrong << b.id << " on " << b.control.describe() << " is " << b.control.state() << ", not " << *expected << "\n";
        return wrong;
    };
    // The editor refreshes its panels after a restore.
    auto settled = [&] (int ms) { return settle() && pumpUntil ([&] { return mismatches().isEmpty(); }, ms); };
    // The rows of this area are never rewritten by a refresh: after a restore
    // they hold the restored value.
    auto expectAreaRowsAt = [&] (bool moved, const char* what)
    {
        for (auto& b : bindings)
            for (auto* id : expectedIds)
                if (b.id == id)
                {
                    EXPECT_NEAR (parameter (b.id)->getValue(), moved ? movedValue (b.id) : b.parameterBefore, 1.0e-4f)
                        << what << ": " << b.id;
                }
    };

    juce::MemoryBlock before;
    processor->getStateInformation (before);

    for (auto& [id, value] : movedValues())
        setFromHost (*parameter (id), value);
    ASSERT_TRUE (settle());
    juce::MemoryBlock after;
    processor->getStateInformation (after);
    const auto presetXml = processor->createStateXml();

    processor->setStateInformation (before.getData(), (int) before.getSize());
    EXPECT_TRUE (settled (2000)) << "state restore:\n" << mismatches();
    expectAreaRowsAt (false, "state restore");

    processor->setStateInformation (after.getData(), (int) after.getSize());
    EXPECT_TRUE (settled (2000)) << "state restore:\n" << mismatches();
    expectAreaRowsAt (true, "state restore");

    processor->setStateInformation (before.getData(), (int) before.getSize());
    ASSERT_TRUE (settled (2000)) << mismatches();

    const auto file = juce::File::createTempFile (".torvin");
    ASSERT_TRUE (presetXml.writeTo (file));
    editor->loadPresetFile (file.getFullPathName());
    // The processor applies a loaded preset after a short fade.
    EXPECT_TRUE (processor->isTimerRunning (TorvinAudioProcessor::timerDeferredRestore));
    EXPECT_TRUE (settled (3000)) << "preset load:\n" << mismatches();
    expectAreaRowsAt (true, "preset load");
    file.deleteFile();
}
