#include <gtest/gtest.h>

#include "gui/arp/VxMidiFX_ArpSeq.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/TextContrast.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
using torvin_test::className;
using torvin_test::EditorFixture;
using torvin_test::isUnselectedChoice;

// One filling of a rack, whose units all fit into the rack's width at once,
// with parameters set before the editor opens.
struct RackView
{
    const char* name;
    int bottomPage; // 1: MIDI-effect rack, 2: audio-effect rack
    const char* order;
    std::vector<std::pair<const char*, float>> settings = {};
    // The arpeggiator's unit shown (0 or 1), or -1.
    int arpLayer = -1;
};

const RackView views[] = {
    { "delays", 2, "FxChain:100 110 120 130" },
    { "lofi delay, filters", 2, "FxChain:140 150 160 170" },
    { "combs, modulation", 2, "FxChain:180 190 200 210 220" },
    { "tremolo, shifters, lofi, clipper", 2, "FxChain:230 240 250 260 270" },
    { "distortion, dynamics", 2, "FxChain:280 290 300 310" },
    { "reverb, utility, scope", 2, "FxChain:320 330 340" },
    { "MIDI units", 1, "MIDIFX:10 20 30 40 60" },
    { "velocity, note echo", 1, "MIDIFX:50 70" },
    { "arpeggiator", 1, "MIDIFX:80", {}, 0 },
    { "arpeggiator in mode 2 on the octave page", 1, "MIDIFX:80", { { "fx_arpunit1_arpmode", 1.0f }, { "fx_arpunit1_tab", 2.0f } }, 0 },
    { "arpeggiator's second unit, switched on, on the gate page", 1, "MIDIFX:80", { { "fx_arp_layer", 1.0f }, { "fx_arpunit2_onoff", 1.0f }, { "fx_arpunit2_tab", 1.0f } }, 1 },
};

const juce::StringArray unitClasses = {
    "VxRackFx_DelayPanel",       "VxRackFx_RevDelayPanel",   "VxRackFx_ModDelayPanel",  "VxRackFx_GrainDelayPanel",
    "VxRackFx_LofiDelayPanel",   "VxRackFx_SvfPanel",        "VxRackFx_FormantPanel",   "VxRackFx_3BandEqPanel",
    "VxRackFx_CombPanel",        "VxRackFx_DualCombPanel",   "VxRackFx_ChorusPanel",    "VxRackFx_FlangerPanel",
    "VxRackFx_PhaserPanel",      "VxRackFx_TrePanPanel",     "VxRackFx_FreqShifterPanel", "VxRackFx_GrainShifterPanel",
    "VxRackFx_LofiPanel",        "VxRackFx_ClipPanel",       "VxRackFx_OdDistPanel",    "VxRackFx_CompPanel",
    "VxRackFx_GatePanel",        "VxRackFx_EnvShaperPanel",  "VxRackFx_ReverbPanel",    "VxRackFx_UtilityPanel",
    "VxRackFx_OscilloPanel",     "VxMidiFX_Oct",             "VxMidiFX_Transp",         "VxMidiFX_Harmonizer",
    "VxMidiFX_Scaler",           "VxMidiFX_Velo",            "VxMidiFX_TrigChance",     "VxMidiFX_NoteEcho",
    "VxMidiFX_ArpSeq",
};

struct RackTextContrast : public EditorFixture
{
    // Opens the editor on a rack filled as a preset holds it (read when the
    // editor opens) and shows that rack's page.
    void open (const RackView& v)
    {
        editor.reset();
        if (v.bottomPage == 1)
            processor->midiFxTree.setProperty ("midifx_order", v.order, nullptr);
        else
        {
            processor->fxRackTree.setProperty ("fx_order", v.order, nullptr);
            processor->fxRackOrder.setOrderText (v.order);
        }
        for (const auto& [id, value] : v.settings)
            setParameter (id, value);
        editor.reset (dynamic_cast<TorvinAudioProcessorEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setSize (1204, 750);
        editor->setVisible (true);
        ASSERT_TRUE (settle());
        setParameter ("bottomwndw_sel", (float) v.bottomPage);
        auto& bottom = editor->getMainPanel()->bottomPanel;
        ASSERT_TRUE (torvin_test::pumpUntil ([&] { return bottom.pages.getCurrentTabIndex() == v.bottomPage; })) << v.name;
        ASSERT_TRUE (settle());
    }

    void setParameter (const juce::String& id, float value)
    {
        auto* p = processor->parameters.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    RackContentBase& rackContent (const RackView& v)
    {
        auto& bottom = editor->getMainPanel()->bottomPanel;
        if (v.bottomPage == 1)
            return *bottom.midiFxRack.content;
        return *bottom.audioFxRack.content;
    }

    void applyTheme (int theme)
    {
        editor->getMainPanel()->themeIndex = theme;
        editor->getMainPanel()->applyColourTheme();
        ASSERT_TRUE (settle());
    }
};

// Texts whose colour and the face under it are both given as they stand: a
// place (the last classes on the way from the editor down to the component
// on top of the text; a unit's title label is "titleLabel"), the texts there
// (all when empty) and the themes (all when empty).
struct Given
{
    const char* place;
    std::vector<juce::String> texts;
    std::vector<int> themes = {};
};

const std::vector<Given> givenTexts = {
    // In the "Default" theme: the units' titles on their header shades, the
    // control captions (role 53 on role 44), the arpeggiator's labels and the
    // harmonizer's letters on the MIDI label face (role 33), the frequency
    // shifter's "----" (role 46 on role 50) and the note-echo shift boxes
    // (role 36 on role 38, dimmed while off).
    { "titleLabel", {}, { 0 } },
    { "VxModulatableNumbBox2 > juce::Label", {}, { 0 } },
    { "VxRackFx_ClipPanel > juce::Label", { "Type" }, { 0 } },
    { "VxRackFx_GrainDelayPanel", { "Grain Shifter" }, { 0 } },
    { "VxRackFx_OscilloPanel > juce::Label", { "Zoom" }, { 0 } },
    { "ArpUnitPanel > juce::Label", {}, { 0 } },
    { "HarmCtrlUnit2 > juce::Label", { "P", "V" }, { 0 } },
    { "VxRackFx_FreqShifterPanel > VxModulatableNumbBox2 > FxKnob", { "----" }, { 0 } },
    // The note-echo shift boxes in the accent ("Dark & GreenYellow", and
    // darkened in "DarkRed").
    { "NoteEcho_StepShiftPanel > VxSlider", {}, { 0, 2, 11 } },
    // The delays' and the dual comb's toggles off: role 44 lightened on role
    // 43 darkened.
    { "MappableButton", { "PPong", "XFB", "Long" } },
    // The chosen mode: 0xff101010 on role 31 darkened.
    { "FtypeButton > MappableButton", { "LP" } },
    { "CharButton > MappableButton", { "1" } },
    { "LofiButton > MappableButton", { "1" } },
    { "OdDistModeButton > MappableButton", { "OD" } },
    // The effect units' menus: role 43 lightened on 0xff202020 (and dimmed
    // while off).
    { "VxRackFx_ModDelayPanel > VxComboBox > juce::Label", {} },
    { "VxRackFx_LofiDelayPanel > VxComboBox > juce::Label", {} },
    { "VxRackFx_TrePanPanel > VxComboBox > juce::Label", {} },
    { "VxRackFx_ClipPanel > VxComboBox > juce::Label", {} },
    // The reverb's "Decay" caption: its greys by theme on role 43.
    { "VxRackFx_ReverbPanel > juce::Label", { "Decay" } },
    // The EQ's filter knobs: 0xffaaaaaa on role 51 under the role 31 bar.
    { "VxRackFx_3BandEqPanel > FxKnob", {} },
    // The formant's vowel letters: role 31 darkened on role 51 lightened.
    { "VxRackFx_FormantPanel", {} },
    // The arpeggiator's step bars: the unit colour lightened at 0.4 on role 42
    // and on the bar.
    { "ArpMSlider > ArpMSlider::StepBar", {} },
    // The MIDI units' number boxes: role 32 darkened on role 32 lightened.
    { "VxMidiFxNumbBox > FxKnob", {} },
    { "VxMidiFX_NoteEcho > FxKnob", {} },
    // The arpeggiator's layer on/off switches: 0xff606060 on role 42.
    { "ArpLayerButton > MappableButton", { "On" } },
    // The chosen octave range: role 42 on the unit colour (role 24 or 25).
    { "ArpOctRangeButton > MappableButton", { "1" } },
};

// Texts that are not readable yet, with the themes where they are not.
const std::vector<Given> notYet = {
    // The arpeggiator's labels in "Light & Pink": role 53 also writes the
    // effect captions on role 44, there the given mid grey 0x808085 on which
    // white reaches 3.93:1, so it is black (4.73:1 at 0.85); written at 0.85
    // on the MIDI label face, black needs a face of 0x7d7d7d or lighter,
    // while the harmonizer's letters on that face (role 32 lightened by 0.3,
    // as given: 0xb8b8bc) need 0x494949 or darker.
    { "ArpUnitPanel > juce::Label", {}, { 8 } },
};

// The place ends with the wanted classes.
bool isAt (const juce::String& place, const juce::String& wanted)
{
    return place == wanted || place.endsWith (" > " + wanted);
}

bool listed (const std::vector<Given>& list, const juce::String& place, const juce::String& text, int theme)
{
    for (const auto& g : list)
    {
        if (isAt (place, g.place) && (g.texts.empty() || std::find (g.texts.begin(), g.texts.end(), text) != g.texts.end())
            && (g.themes.empty() || std::find (g.themes.begin(), g.themes.end(), theme) != g.themes.end()))
            return true;
    }
    return false;
}

// Every text on the two racks' pages, with every audio-effect type, every
// MIDI-effect unit and the arpeggiator plugged, stands out from what it is
// drawn on in every theme: 4.5:1, or 3:1 for a disabled text and an
// unselected choice, measured from the painted pixels.
TEST_F (RackTextContrast, EveryUnitsTextsStandOutFromTheirFacesInEveryTheme)
{
    torvin_test::ContrastFailures failures;
    // The themes in which each unit showed texts that were measured.
    std::map<juce::String, std::set<int>> unitsSeen;
    std::set<std::pair<size_t, int>> stillUnreadable; // not-yet entry, theme

    for (const auto& view : views)
      for (const bool switchedOff : { false, true })
    {
        open (view);
        if (HasFatalFailure())
            return;
        // Then with every unit switched off (its texts disabled).
        if (switchedOff)
        {
            for (auto* unit : rackContent (view).plugged)
                unit->powerButton.setToggleState (false, juce::sendNotificationSync);
            ASSERT_TRUE (settle());
        }
        // Every plugged unit lies whole within the rack's visible part.
        auto& content = rackContent (view);
        auto* viewport = content.findParentComponentOfClass<juce::Viewport>();
        ASSERT_NE (viewport, nullptr);
        for (auto* unit : content.plugged)
            EXPECT_TRUE (viewport->getViewArea().contains (unit->getBounds()))
                << className (*unit) << " " << unit->getBounds().toString() << " in " << view.name;
        if (view.arpLayer >= 0)
        {
            auto* arp = editor->getMainPanel()->bottomPanel.midiFxRack.content->getArpPanel();
            ASSERT_NE (arp, nullptr);
            EXPECT_EQ (arp->shownLayer(), view.arpLayer) << view.name;
        }

        for (int theme = 0; theme < GuiColourPalette::numThemes; ++theme)
        {
            applyTheme (theme);
            for (const auto& text : torvin_test::measurePaintedTexts (*editor))
            {
                bool relaxed = ! text.owner->isEnabled();
                juce::String place, unit;
                bool onRack = false;
                for (auto* c = text.owner; c != nullptr && c != editor.get(); c = c->getParentComponent())
                {
                    relaxed = relaxed || isUnselectedChoice (*c);
                    auto* unitPanel = dynamic_cast<VxMidiFxPanelBase*> (c->getParentComponent());
                    const auto name = unitPanel != nullptr && c == &unitPanel->titleLabel ? juce::String ("titleLabel")
                                                                                           : className (*c);
                    onRack = onRack || name == "VxRackFx_MainPanel" || name == "VxMidiFX_MainPanel";
                    if (unitClasses.contains (name))
                        unit = name;
                    place = name + (place.isEmpty() ? "" : " > " + place);
                }
                if (! onRack || listed (givenTexts, place, text.text, theme))
                    continue;
                const double wanted = relaxed ? 3.0 : 4.5;
                const auto& result = text.contrast;
                bool waived = false;
                for (size_t i = 0; i < notYet.size(); ++i)
                    if (listed ({ notYet[i] }, place, text.text, theme))
                    {
                        waived = true;
                        if (result.ratio < wanted)
                            stillUnreadable.insert ({ i, theme });
                    }
                if (waived)
                    continue;
                if (unit.isNotEmpty())
                    unitsSeen[unit].insert (theme);
                if (result.ratio >= wanted)
                    continue;
                failures.add (theme, text.text, place, result, wanted, view.name);
            }
        }
    }

    for (const auto& unit : unitClasses)
        EXPECT_EQ (unitsSeen[unit].size(), (size_t) GuiColourPalette::numThemes) << unit << " showed no measured text in some themes";
    // Each not-yet entry still holds in each of its themes.
    for (size_t i = 0; i < notYet.size(); ++i)
        for (int theme : notYet[i].themes)
            EXPECT_EQ (stillUnreadable.count ({ i, theme }), 1u) << "reads now: " << notYet[i].place << " in theme " << theme;
    failures.report();
}
} // namespace
