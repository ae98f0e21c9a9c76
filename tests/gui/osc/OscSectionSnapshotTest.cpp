/*
 * Loads one set of parameter values, paints the section for two themes and six modes and then the
 * mixer, and saves each picture. Beyond the pictures it checks only that enough pixels carry theme
 * colour 4, a sign that the title band was painted. The values are set once up front, and the
 * selectors must have caught up before the first picture.
 */
#include "gui/osc/OscSectionFixture.h"

// Paints the section in each oscillator mode and the mixer at their design
// sizes and leaves PNGs in the build folder for a look.
namespace
{
using Snapshots = torvin_test::OscSectionFixture;

TEST_F (Snapshots, EveryOscillatorModeAndTheMixer)
{
    const std::pair<const char*, float> values[] = {
        { "synth_osc1_tune", 7 }, { "synth_osc2_fine", -0.3f }, { "synth_osc1_pw", 0.3f }, { "synth_osc2_wmorph", 0.6f },
        { "synth_osc1_tune_moddep1", 0.4f }, { "synth_osc3_onoff", 1 }, { "synth_osc2_unison", 2 }, { "synth_osc1_phpos", 46 },
        { "synth_osc1_edge", 0.6f }, { "synth_osc2_wave2", 1 }, { "synth_modosc_mode", 3 }, { "synth_pdosc_x1", 0.3f },
        { "synth_pdosc_y1", 0.8f }, { "synth_pdosc_x2", 0.7f }, { "synth_pdosc2_yrange", 2.5f }, { "plk_osc2_aenv", 1 },
        { "synth_sub_wave", 1 }, { "synth_oscsync", 1 }, { "plk_osc1_treble", 0.7f },
    };
    for (const auto& [id, v] : values)
        setParameter (id, v);
    EXPECT_TRUE (torvin_test::pumpUntil ([this] { return torvin_test::selectorsShowTheirValues (*section); }, 10000));

    const char* names[] = { "2osc", "3osc", "modosc", "pdosc", "vecosc", "pluckosc" };
    for (int theme : { 0, 5 })
        for (int mode = 0; mode < 6; ++mode)
        {
            showMode (mode);
            section->themeIndex = theme;
            section->applyColourTheme();
            // The graph and the display normally refresh later, so they are brought up to date by
            // hand; the picture would otherwise show their earlier curves.
            section->modOscPanel().units[0].graph.readValuesFromParent();
            section->modOscPanel().units[0].graph.timerCallback (WaveGraphComp::rebuildTimer);
            section->pdOscPanel().display.view.updateDisplayPath();
            const auto image = lookpaint::paint (*section);
            save (image, juce::String ("osc-") + names[mode] + "-theme" + juce::String (theme));
            // The band must cover at least 15 full rows, 430 * 15 = 6450 pixels.
            EXPECT_GT (lookpaint::count (image, section->themeColour (4)), 430 * 15) << "title band, mode " << mode;
        }

    Torvin_MixerPanel mixer;
    mixer.titleHeight = 26;
    mixer.setBounds (0, 0, 150, 346);
    mixer.attachParameters (state());
    mixer.applyColourTheme();
    const auto image = lookpaint::paint (mixer);
    save (image, "mixer");
    // The title is 26 pixels high, 150 * 26 = 3900 in all; asking for more than 3000 leaves room
    // for the text drawn on it.
    EXPECT_GT (lookpaint::count (image, mixer.themeColour (4)), 150 * 20);
}
} // namespace
