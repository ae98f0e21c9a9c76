#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/TextContrast.h"
#include "params/ParameterIds.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
using torvin_test::className;
using torvin_test::EditorFixture;
using torvin_test::isUnselectedChoice;

// One way the editor can be showing: an oscillator mode, a bottom page and
// perhaps a modulator page beside it.
struct View
{
    const char* name;
    int oscMode, bottomPage, modPage;
};

struct EditorTextContrast : public EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Racks with units plugged, as a preset holds them (read when the editor opens).
        editor.reset();
        processor->midiFxTree.setProperty ("midifx_order", "MIDIFX:10 20 30 40 50 60 70 80", nullptr);
        const juce::String fxOrder ("FxChain:100 110 120 130");
        processor->fxRackTree.setProperty ("fx_order", fxOrder, nullptr);
        processor->fxRackOrder.setOrderText (fxOrder);
        editor.reset (dynamic_cast<TorvinAudioProcessorEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setSize (1204, 750);
        editor->setVisible (true);
        // The second step unit draws its envelope.
        setParameter (ParameterIds::stepSequencer (2, "_mode"), 1.0f);
        ASSERT_TRUE (settle());
    }

    Torvin_MainPanel& main() { return *editor->getMainPanel(); }

    void show (const View& v)
    {
        setParameter ("oscmode", (float) v.oscMode);
        setParameter ("bottomwndw_sel", (float) v.bottomPage);
        auto& bottom = main().bottomPanel;
        ASSERT_TRUE (torvin_test::pumpUntil ([&] { return bottom.pages.getCurrentTabIndex() == v.bottomPage; })) << v.name;
        if (v.modPage >= 0)
            main().showBottomModPanel (v.modPage);
        else
            main().hideBottomModPanel();
        ASSERT_TRUE (settle()) << v.name;
    }

    void setParameter (const juce::String& id, float value)
    {
        auto* p = processor->parameters.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void applyTheme (int theme)
    {
        main().themeIndex = theme;
        main().applyColourTheme();
        ASSERT_TRUE (settle());
    }
};

// A place is a run of classes on the way from the editor down to the
// component on top of a text.
bool isAt (const juce::String& path, const char* place)
{
    const juce::String wanted (place);
    return path == wanted || path.startsWith (wanted + " > ") || path.endsWith (" > " + wanted)
        || path.contains (" > " + wanted + " > ");
}

// Texts at a place (all when empty) in some themes (all when empty),
// perhaps only where they are an unchosen choice.
struct Texts
{
    const char* place;
    std::vector<juce::String> texts = {};
    std::vector<int> themes = {};
    bool onlyUnchosen = false;

    bool matches (const juce::String& path, const juce::String& text, int theme, bool unchosen) const
    {
        return isAt (path, place) && (texts.empty() || std::find (texts.begin(), texts.end(), text) != texts.end())
            && (themes.empty() || std::find (themes.begin(), themes.end(), theme) != themes.end())
            && (unchosen || ! onlyUnchosen);
    }
};

const std::vector<int> everyTheme = {};
constexpr bool unchosenOnly = true;

// The Default theme: its every role, and so every text colour derived from
// them, is set as it stands.
constexpr int defaultTheme = 0;

// Texts written in colours set as they stand, not chosen by the themes (or
// on faces set so): they are left as they are.
const std::vector<Texts> setColours = {
    // The header's buttons: 0xffaaaaaa on role 0 brightened by a tenth.
    { "VxSeqCollection2_MenuPanel" },
    // The master section's knob marks (0xffb0b0b0) and unchosen switches
    // (0xff595959 on 0xff202020) on the keyboard page.
    { "KeyboardPanel > Torvin_MasterPanel > FxKnob", { "+", "-" } },
    { "KeyboardPanel > Torvin_MasterPanel > MappableButton", {}, everyTheme, unchosenOnly },
    // The tune, fine, voice and mode captions: 0x66cccccc.
    { "Torvin_MasterTranspFinePanel > juce::Label" },
    { "Torvin_VoicePanel > juce::Label" },
    // The vector oscillator's unchosen centre modes: the accent at 178 on 0xff404040.
    { "CenterPanelModeButton", {}, everyTheme, unchosenOnly },
    // The page selectors' unchosen pages: 0xff686868 (theme 4: the accent / 1.9) and 0xff656565 on role 1.
    { "BottomWndwButton", {}, everyTheme, unchosenOnly },
    { "ModSelButton", {}, everyTheme, unchosenOnly },
    // The modulator pages' texts in their entry colours (1065 LFO and S&H,
    // 1067 macros, 1068 step units, 1069 math) on role 1 or entry 1070, and
    // the macro names in 0xffb0b0b0.
    { "Torvin_LfoPanel" },
    { "Torvin_SahMainPanel" },
    { "Torvin_StepSeqUnitPanel" },
    { "Torvin_MacroPanel > MacroKnobUnitPanel" },
    { "Torvin_MacroPanel > juce::Label" },
    { "Torvin_MathPanel2 > juce::Label" },
    { "MathUnitPanel > VxComboBox" },
    { "MathOpButton", {}, everyTheme, unchosenOnly },
    // The vibrato captions: a grey (or the accent darkened) chosen per theme, on role 2.
    { "Torvin_2VcoVibPanel > VxModulatableNumbBox > juce::Label" },
    // The settings page's captions (0xff707070, theme 4 the accent darkened)
    // and flat switches (0xff656565 off).
    { "Torvin_SettingPanel > juce::Label" },
    { "Torvin_SettingPanel > juce::TextButton", {}, everyTheme, unchosenOnly },
    { "MonoPolyButton > juce::Label" },
    // The filter buttons' unchosen texts: the greys chosen per theme (0xff555555 before the first theme).
    { "FiltTypeButton", {}, everyTheme, unchosenOnly },
    { "FiltEnvSrcButton", {}, everyTheme, unchosenOnly },
    { "FiltRoutePanel > MappableButton", {}, everyTheme, unchosenOnly },
};

// Texts not readable yet, and why (`themed`: every theme but the Default).
const std::vector<int> themed = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 };
const std::vector<Texts> notYet = {
    // The unit knobs' end marks: the text colour at 0.9 in the small
    // SemiBold glyphs as given, already white or black, on the given section
    // colour; laid on the pixel grid, their strokes, thinner than a pixel,
    // cover at most about 0.9 of one: in "Brown" white reaches 4.64:1 in a
    // whole pixel and 4.24:1 in the best one ("-"), in "Pink" black 5.09:1
    // and 4.12:1 (the filter's "-"), and the vector unit's smaller marks
    // fall short on the mid-tone section colours too.
    { "OscUnitPanel > VxModulatableKnob", { "-" }, { 5 } },
    { "TwoOscUnitPanel > VxModulatableKnob", { "-" }, { 5 } },
    { "PdOscUnitPanel > VxModulatableKnob", { "-" }, { 5 } },
    { "Torvin_FilterPanel > VxModulatableKnob", { "-", "+" }, { 5, 15 } },
    { "VecUnitPanel > VxModulatableKnob", { "-", "+", "L", "R" }, { 4, 5, 6, 7, 11, 15, 16, 17 } },
    // The pulse-width slider's end texts in "Pink": black (the text colour
    // at its end) on the given section colour; the framework's glyphs show
    // it at 4.49:1 in their best pixel. Laid as outlines on the pixel grid
    // they read here, but lose the glyphs' hinting and "Brown" falls to
    // 4.28:1.
    { "OscUnitPanel > VxModulatableKnob", { "10%", "90%" }, { 15 } },
    // The modulation oscillator's disabled mode switch: its "----" in the
    // dark label face colour on the section colour darkened by 0.2, both as
    // given. That shade is dark in these themes (0x3c3c3c in "Dark & Blue":
    // black reaches 1.9:1 on it, a face of 3:1 would be a grey of 0x85 or
    // lighter), or a mid tone on which black reaches 2.94:1 ("Brown"), while
    // the octave choices lightened from that face read (3:1) only on faces
    // from 0x111111 to 0x202020.
    { "VecOscPanelSlot > Torvin_ModOscPanel > MappableButton", { "----" }, { 1, 2, 3, 5, 9, 10, 11, 13, 14, 17, 18 } },
    // The unchosen octave choices, the dark label face lightened by a third
    // as given, in "Deep Green": they read (3:1) on faces of 0x111111 or
    // lighter, while the sub strips' captions there (the accent darkened by
    // 0.39, as given) read (4.5:1) only on faces of 0x0b0b0b or darker.
    { "OscUnitPanel > OscOctButton", {}, { 14 } },
    { "ModOscUnitPanel > OscOctButton", {}, { 14 } },
    { "ModOscSubPanel > OscOctButton2", {}, { 14 } },
    { "TwoOscUnitPanel > OscOctButton", {}, { 14 } },
    { "PdOscUnitPanel > OscOctButton", {}, { 14 } },
    { "PlkOscUnitPanel > OscOctButton", {}, { 14 } },
    { "TwoOscSubPanel > OscOctButton2", {}, { 14 } },
    { "PdOscOsc3Panel > OscOctButton2", {}, { 14 } },
    { "PlkOscSubPanel > OscOctButton2", {}, { 14 } },
    // The settings page's unchosen tune ranges: the label face brightened by
    // 0.4 on that face, both as given: at most 2.58:1 on any face.
    { "OscTuneRngButton", {}, { 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 } },
    // The units' phase captions on the dark label face: the accent lightened
    // by 0.1 at half alpha (Mod OSC and 3OSC units), as given: at most
    // 4.25:1 even on black. The 2OSC and PD units' darkened by 0.6, as
    // given, in glyphs on the pixel grid whose best pixel covers 0.95 of
    // one: on black at most 4.87:1, and on the darkest face on which the
    // octave choices lightened from it read (0x111111) at most 4.39:1.
    { "TwoOscUnitPanel > juce::Label", { "Phase" }, { 1, 2, 3, 4, 6, 8, 9, 10, 12, 14, 15, 16, 17, 18 } },
    { "PdOscUnitPanel > juce::Label", { "Phase" }, { 1, 2, 3, 4, 6, 8, 9, 10, 12, 14, 15, 16, 17, 18 } },
    { "ModOscUnitPanel > juce::Label", { "Phase" }, themed },
    { "OscUnitPanel > juce::Label", { "Phase" }, themed },
    // The 3OSC unit's "OSC3" title where the unit is off: the accent
    // lightened by 0.1 at 230 and faded to half with its unit, as given: at
    // most 2.7:1 on any face in "Dark & Blue", "Dark & Purple", "Green &
    // Purple" and "Deep Green", and 2.94:1 to 2.98:1 in the others.
    { "OscUnitPanel > juce::Label", { "OSC3" }, { 1, 3, 10, 12, 14, 16, 17 } },
    // The sub strips' captions, the accent darkened by 0.39 as given, on
    // the dark label face: even on black at most 4.10:1 ("Dark & Blue"),
    // 3.79:1 and 3.90:1; the vector oscillator's octave value, the accent
    // lightened by 0.1 at 230 in glyphs covering 0.8 of a pixel: on black at
    // most 4.56:1, 4.20:1 and 4.44:1, and 4.39:1 in "Dark & Blue" on the
    // darkest face on which the octave choices read (0x111111).
    { "TwoOscSubPanel > juce::Label", { "Master", "Octave" }, { 1, 3, 12 } },
    { "PdOscOsc3Panel > juce::Label", { "Master", "Octave" }, { 1, 3, 12 } },
    { "ModOscSubPanel > juce::Label", { "Master", "Octave" }, { 1, 3, 12 } },
    { "OctTuneFinePanel > juce::Label", { "0" }, { 1, 3, 12 } },
    // The keyboard page's wheel captions: their face lightened by 0.625 on
    // that face, as given: at most 3.51:1 on any face.
    { "KeyboardPanel > juce::Label", { "MW", "PB" }, themed },
    // The pitch-bend range captions, the accent faded to 0x8c as given, on
    // the dark band: even on black at most 4.43:1 ("DarkRed"); and the
    // chosen mono switch, the accent darkened by 0.3 as given: on black at
    // most 4.23:1 and 4.32:1.
    { "PbRangePanel > juce::Label", { "PB +", "PB -" }, { 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18 } },
    { "MonoPolyButton > juce::TextButton", { "Mono" }, { 3, 12 } },
    // The portamento mode: the band lightened by 1/1.3 on the band, as
    // given: at most 2.13:1 on any face.
    { "PortPanel > MappableButton", { "Rate" }, themed },
};

// The units of the two racks (the arpeggiator among the MIDI units) have a test of their own.
bool isRackUnit (const juce::String& path)
{
    return path.contains ("VxRackFx_") || path.contains ("VxMidiFX_");
}

bool listed (const std::vector<Texts>& list, const juce::String& path, const juce::String& text, int theme, bool unchosen)
{
    return std::any_of (list.begin(), list.end(), [&] (const Texts& t) { return t.matches (path, text, theme, unchosen); });
}

// Every text the editor paints straight onto its faces, in every theme and
// view, stands out from what it is drawn on: 4.5:1, or 3:1 for a disabled
// text and an unselected choice, measured from the painted pixels.
TEST_F (EditorTextContrast, TextsOnTheThemesOwnColoursStandOutFromTheirFacesInEveryTheme)
{
    const View views[] = {
        { "2OSC + SUB, keyboard page", 0, 0, -1 },
        { "3OSC, MIDI-effect rack", 1, 1, -1 },
        { "Mod OSC, audio-effect rack", 2, 2, -1 },
        { "PD OSC, settings page", 3, 3, -1 },
        { "Vec OSC, LFO page", 4, 0, 0 },
        { "Pluck OSC, S&H page", 5, 0, 1 },
        { "2OSC + SUB, step page", 0, 0, 2 },
        { "3OSC, settings page, envelope page", 1, 3, 3 },
        { "Mod OSC, keyboard page, step page 3", 2, 0, 4 },
    };

    torvin_test::ContrastFailures failures;
    std::map<juce::String, int> seen;
    std::set<std::pair<size_t, int>> stillUnreadable; // not-yet entry, theme (-1: any)

    for (const auto& view : views)
    {
        show (view);
        for (int theme = 0; theme < GuiColourPalette::numThemes; ++theme)
        {
            applyTheme (theme);
            for (const auto& text : torvin_test::measurePaintedTexts (*editor))
            {
                bool relaxed = ! text.owner->isEnabled(), unchosen = false;
                juce::String place;
                for (auto* c = text.owner; c != nullptr && c != editor.get(); c = c->getParentComponent())
                {
                    unchosen = unchosen || isUnselectedChoice (*c);
                    // A unit switched off shows its texts faded, as disabled.
                    relaxed = relaxed || unchosen || c->getAlpha() < 1.0f;
                    place = className (*c) + (place.isEmpty() ? "" : " > " + place);
                }
                ++seen[text.text];
                if (theme == defaultTheme || isRackUnit (place) || listed (setColours, place, text.text, theme, unchosen))
                    continue;
                const double wanted = relaxed ? 3.0 : 4.5;
                const auto& result = text.contrast;
                bool waived = false;
                for (size_t i = 0; i < notYet.size(); ++i)
                    if (notYet[i].matches (place, text.text, theme, unchosen))
                    {
                        waived = true;
                        if (result.ratio < wanted)
                            stillUnreadable.insert ({ i, notYet[i].themes.empty() ? -1 : theme });
                    }
                if (waived || result.ratio >= wanted)
                    continue;
                failures.add (theme, text.text, place, result, wanted, view.name);
            }
        }
    }

    // Texts of every page were found in every theme.
    for (const juce::String text : { "Master", "0 st", "0 cent", "Osc1", "Portamento", "Mod OSC", "Poly", "Octave", "KEYBOARD",
                                     "LFO 1 & 2", "Free", "AS", "UNISON", "+/- 24", "Phase" })
        EXPECT_GE (seen[text], GuiColourPalette::numThemes) << text;
    // Each not-yet entry still holds in each of its themes.
    for (size_t i = 0; i < notYet.size(); ++i)
        for (int theme : notYet[i].themes.empty() ? std::vector<int> { -1 } : notYet[i].themes)
            EXPECT_EQ (stillUnreadable.count ({ i, theme }), 1u)
                << "reads now: " << notYet[i].place << (theme >= 0 ? " in theme " + juce::String (theme) : juce::String());
    failures.report();
}
} // namespace
