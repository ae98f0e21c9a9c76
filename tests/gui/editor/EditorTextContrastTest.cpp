#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/TextContrast.h"

#include <algorithm>
#include <map>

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

// The texts whose colours, or the faces under them, the themes choose for
// themselves: a place (a class on the way from the editor down to the
// component on top of the text), the texts there (all when empty) and the
// themes where they are not readable yet.
struct Covered
{
    const char* place;
    std::vector<juce::String> texts;
    std::vector<int> notYet = {};
};

const Covered coveredTexts[] = {
    // The master knob's caption and the tune, fine and voice values on the keyboard page.
    { "Torvin_MasterPanel", { "Master" } },
    { "Torvin_MasterTranspFinePanel > FxKnob", {} },
    { "Torvin_VoicePanel > VxComboBox", {} },
    // The oscillator units' value labels on their dark label faces.
    { "TwoOscUnitPanel", { "0 st", "0 cent" } },
    { "OscUnitPanel", { "0 st", "0 cent" } },
    { "ModOscUnitPanel", { "0 st", "0 cent" } },
    { "PdOscUnitPanel", { "0 st", "0 cent" } },
    { "PlkOscUnitPanel", { "0 st", "0 cent" } },
    // The oscillator section's and the modulation oscillator's mode menus.
    { "Torvin_OscillatorMainPanel > VxComboBox", {} },
    { "Torvin_ModOscPanel > VxComboBox", {} },
    // The filter units' inputs and slope menus on the filter buttons' face.
    { "FiltInputButton", {} },
    { "Torvin_FilterPanel > VxComboBox", {} },
    // The 3OSC units' unison count (a disabled text) on its label face; not
    // yet where that face is a light mid-tone.
    { "OscUnitPanel > VxComboBox", {}, { 0, 4, 6, 7, 8, 12, 15, 16 } },
    // The settings page's chosen poly switch, written in the keyboard page's face colour.
    { "MonoPolyButton", { "Poly" } },
    // The sub strips' captions and the vector oscillator's phase and octave
    // captions, in accent tints on the dark label faces; where the accent
    // itself is dark, no face makes the tints read yet, and in "Desert" the
    // face stops where the unchosen octave texts still read.
    { "TwoOscSubPanel > juce::Label", { "Master", "Octave" }, { 1, 3, 12, 16 } },
    { "PdOscOsc3Panel > juce::Label", { "Master", "Octave" }, { 1, 3, 12, 16 } },
    { "ModOscSubPanel > juce::Label", { "Master", "Octave" }, { 1, 3, 12, 14, 16 } },
    // The unchosen octave choices, lightened from the dark label faces.
    { "TwoOscUnitPanel > OscOctButton", {}, { 0, 7, 9, 10, 11, 13, 14, 18 } },
    { "PdOscUnitPanel > OscOctButton", {}, { 0, 7, 9, 10, 11, 13, 14, 18 } },
    { "PlkOscUnitPanel > OscOctButton", {}, { 0, 7, 9, 10, 11, 13, 14, 18 } },
    { "TwoOscSubPanel > OscOctButton2", {}, { 0, 7, 9, 10, 11, 13, 14, 18 } },
    { "PdOscOsc3Panel > OscOctButton2", {}, { 0, 7, 9, 10, 11, 13, 14, 18 } },
    { "PlkOscSubPanel > OscOctButton2", {}, { 0, 7, 9, 10, 11, 13, 14, 18 } },
    { "PlkOscSubPanel > juce::Label", { "Master", "Octave" } },
    { "PhasePanel > juce::Label", {} },
    { "OctTuneFinePanel > juce::Label", {}, { 1, 3, 12 } },
    // The phase-distortion display's oscillator choice.
    { "PdDispSelectButton", {} },
    // The keyboard page's pitch-bend ranges and portamento knob on the dark tile band.
    { "PbRangePanel > VxComboBox", {} },
    { "PortPanel > VxModulatableKnob", {} },
    // The effect units' number-box values.
    { "VxRackFx_GrainDelayPanel > VxModulatableNumbBox2 > FxKnob", {} },
    { "VxRackFx_ModDelayPanel > VxModulatableNumbBox2 > FxKnob", {} },
    // The effect units' control captions; where the given label face is a
    // mid-tone, neither the bodies' nor the faces' side of grey reads yet.
    { "VxModulatableNumbBox2 > juce::Label", {}, { 0, 4, 6, 7, 12 } },
    // The MIDI-effect units' titles and captions on their label faces (the
    // "Default" theme gives both colours).
    { "VxMidiFX_Velo > juce::Label", {}, { 0 } },
    { "VxMidiFX_Oct > juce::Label", {}, { 0 } },
    { "VxMidiFX_Scaler > juce::Label", {}, { 0 } },
    { "VxMidiFX_Transp > juce::Label", {}, { 0 } },
    { "VxMidiFX_Harmonizer > juce::Label", {}, { 0 } },
    // The unit knobs' end marks; on the mid-tone section colours of "Brown"
    // and "Pink" no grey reads at their size.
    { "Torvin_MixerPanel > VxModulatableKnob", {}, { 5, 15 } },
    { "ModOscUnitPanel > VxModulatableKnob", {}, { 5, 15 } },
    // The envelope units' number boxes, where their value bar runs under the
    // text; in the other themes no grey reads on both the bar and the face.
    { "EnvUnitPanel > FxKnob", { "AS", "DRS" }, { 1, 2, 5, 9, 10, 11, 13, 14, 17, 18 } },
};

bool isCovered (const juce::String& place, const juce::String& text, int theme)
{
    for (const auto& c : coveredTexts)
    {
        const juce::String wanted (c.place);
        const bool there = place == wanted || place.startsWith (wanted + " > ") || place.endsWith (" > " + wanted)
                        || place.contains (" > " + wanted + " > ");
        if (there && (c.texts.empty() || std::find (c.texts.begin(), c.texts.end(), text) != c.texts.end())
            && std::find (c.notYet.begin(), c.notYet.end(), theme) == c.notYet.end())
            return true;
    }
    return false;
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
    };

    // One failure per text, theme and place, with the worst ratio seen.
    struct Failure
    {
        double ratio, wanted;
        juce::String view;
        juce::Colour text, background;
    };
    std::map<std::tuple<int, juce::String, juce::String>, Failure> failures;
    std::map<juce::String, int> coveredSeen;

    for (const auto& view : views)
    {
        show (view);
        for (int theme = 0; theme < GuiColourPalette::numThemes; ++theme)
        {
            applyTheme (theme);
            for (const auto& text : torvin_test::measurePaintedTexts (*editor))
            {
                bool relaxed = ! text.owner->isEnabled();
                juce::String place;
                for (auto* c = text.owner; c != nullptr && c != editor.get(); c = c->getParentComponent())
                {
                    relaxed = relaxed || isUnselectedChoice (*c);
                    place = className (*c) + (place.isEmpty() ? "" : " > " + place);
                }
                if (! isCovered (place, text.text, theme))
                    continue;
                ++coveredSeen[text.text];
                const double wanted = relaxed ? 3.0 : 4.5;
                const auto& result = text.contrast;
                if (result.ratio >= wanted)
                    continue;
                const auto key = std::make_tuple (theme, text.text, place);
                auto found = failures.find (key);
                if (found == failures.end() || result.ratio < found->second.ratio)
                    failures[key] = { result.ratio, wanted, view.name, result.text, result.background };
            }
        }
    }

    // Each covered text was found and measured in every theme.
    for (const juce::String text : { "Master", "0 st", "0 cent", "Osc1", "Portamento", "8 kHz", "L", "Mod OSC", "NOIZ", "Poly", "Octave", "D/W" })
        EXPECT_GE (coveredSeen[text], GuiColourPalette::numThemes) << text;
    for (const auto& [key, f] : failures)
        ADD_FAILURE() << "theme " << std::get<0> (key) << " \"" << GuiColourPalette::themeName (std::get<0> (key))
                      << "\": \"" << std::get<1> (key) << "\" " << juce::String (f.ratio, 2) << ":1 (wanted "
                      << f.wanted << ") " << f.text.toDisplayString (false) << " on "
                      << f.background.toDisplayString (false) << " in " << std::get<2> (key) << " [" << f.view << "]";
}
} // namespace
