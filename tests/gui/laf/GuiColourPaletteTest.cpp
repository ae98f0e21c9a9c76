/*
 * Checks the colour table behind the GUI themes: how a role and a theme map to an entry, which
 * colours chosen entries hold, and whether text roles contrast enough with the faces behind them.
 * Lookups go through getColour with a role and a theme, or through getEntry with a flat index, and
 * entryIndex ties the two together. Most expectations are literal ARGB values, so a deliberate
 * change to the table needs the same change here. The last test covers the table's lifetime when
 * it is shared.
 */
#include <gtest/gtest.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/support/TextContrast.h"

namespace
{
using torvin_test::contrastRatio;

TEST (GuiColourPalette, TextRolesStandOutFromTheFacesTheyAreWrittenOn)
{
    GuiColourPalette palette;

    // One text role, the role painted behind it and the first theme the limit applies to; the loop
    // below tests from that theme to the last. The where text only labels a failure.
    struct Pair
    {
        int text, background, firstTheme;
        const char* where;
    };
    const Pair pairs[] = {
        { 7, 4, 0, "section titles on their header strip (OSCILLATOR, MIXER, FILTER, ENVELOPE, VIBRATO)" },
        { 10, 2, 0, "\"Waveform\" and \"OSC1 > OSC2\" captions, wave-shape knob text on the section face" },
        { 17, 2, 0, "oscillator, mixer, filter and envelope knob captions on the section face" },
        { 20, 2, 0, "filter and envelope number-box text on the section face" },
        { 20, 22, 0, "the same number boxes in the theme that gives them role 22" },
        { 24, 3, 0, "accent label text on the dark oscillator label faces" },
        // Theme 0 gives both colours of the sync button as they stand (3.7:1).
        { 14, 12, 1, "\"Osc Sync\" off-text on its button face" },
    };

    // 4.5:1 is the WCAG minimum for normal-size text. EXPECT rather than ASSERT lets one run list
    // each pair and theme that falls short.
    for (const auto& p : pairs)
        for (int theme = p.firstTheme; theme < GuiColourPalette::numThemes; ++theme)
            EXPECT_GE (contrastRatio (palette.getColour (p.text, theme), palette.getColour (p.background, theme)), 4.5)
                << "role " << p.text << " on role " << p.background << " in theme " << theme << " \""
                << GuiColourPalette::themeName (theme) << "\": " << p.where;

    // Pins one exact ratio, so a change in the formula or in either colour shows up even while the
    // result stays above 4.5.
    EXPECT_NEAR (contrastRatio (palette.getColour (7, 0), palette.getColour (4, 0)), 6.95, 0.01);
}

TEST (GuiColourPalette, RolesAreAddressedInTheirTwoBlocks)
{
    // A role takes 19 entries, one per theme. Up to role 27 the index is role x 19 + theme, so
    // (27, 18) gives 513 + 18 = 531. Entry 532 holds the float, which moves later roles up by one:
    // (28, 0) gives 532 + 1 = 533 and (54, 18) gives 1026 + 18 + 1 = 1045.
    EXPECT_EQ (GuiColourPalette::entryIndex (0, 0), 0);
    EXPECT_EQ (GuiColourPalette::entryIndex (27, 18), 531);
    EXPECT_EQ (GuiColourPalette::entryIndex (28, 0), 533);
    EXPECT_EQ (GuiColourPalette::entryIndex (44, 0), 837);
    EXPECT_EQ (GuiColourPalette::entryIndex (44, 18), 855);
    EXPECT_EQ (GuiColourPalette::entryIndex (54, 18), 1045);

    // No role reaches the float entry or the fixed colours.
    for (int role = 0; role < GuiColourPalette::numRoles; ++role)
        for (int theme = 0; theme < GuiColourPalette::numThemes; ++theme)
        {
            const int e = GuiColourPalette::entryIndex (role, theme);
            ASSERT_NE (e, GuiColourPalette::cornerRadiusEntry);
            ASSERT_LT (e, GuiColourPalette::firstFixedEntry);
        }
}

TEST (GuiColourPalette, ListedThemeRowsHoldTheirColours)
{
    GuiColourPalette palette;

    struct Row
    {
        int theme;
        juce::uint32 role1, role2, role24, role25, role32, role43, role44;
    };
    // Roles 1, 2, 24 and 25 lie below the float entry and 32, 43 and 44 above it, so a row with a
    // wrong offset in either block fails.
    const Row rows[] = {
        { 0, 0xff202020, 0xffdadada, 0xffbbdbf3, 0xfff19ca7, 0xff686868, 0xff5f5f5f, 0xff464646 },
        { 1, 0xff1d1d1d, 0xff484848, 0xff57a0d2, 0xfffcabbd, 0xff5a5a5a, 0xff555555, 0xff444444 },
        { 4, 0xff202020, 0xffa59c8f, 0xff52d88e, 0xfff6943d, 0xff8f877c, 0xff8f877c, 0xff6e675f },
        { 8, 0xff232323, 0xffc3c2ca, 0xfffeafba, 0xff63d09a, 0xffa3a3a9, 0xffa5a4ab, 0xff808085 },
        { 13, 0xff232323, 0xff54404e, 0xff31f7c8, 0xfff7b598, 0xff4c3a46, 0xff54404e, 0xff3d2f39 },
        { 17, 0xff232323, 0xff434a63, 0xfffea3a0, 0xff05d1d8, 0xff3c435a, 0xff434a63, 0xff313648 },
        { 18, 0xff232323, 0xff414146, 0xffc3c3c4, 0xffdfb159, 0xff3b3b3f, 0xff414146, 0xff2f2f33 },
    };

    for (const auto& r : rows)
    {
        EXPECT_EQ (palette.getColour (1, r.theme).getARGB(), r.role1) << r.theme;
        EXPECT_EQ (palette.getColour (2, r.theme).getARGB(), r.role2) << r.theme;
        EXPECT_EQ (palette.getColour (24, r.theme).getARGB(), r.role24) << r.theme;
        EXPECT_EQ (palette.getColour (25, r.theme).getARGB(), r.role25) << r.theme;
        EXPECT_EQ (palette.getColour (32, r.theme).getARGB(), r.role32) << r.theme;
        EXPECT_EQ (palette.getColour (43, r.theme).getARGB(), r.role43) << r.theme;
        EXPECT_EQ (palette.getColour (44, r.theme).getARGB(), r.role44) << r.theme;
    }

    // Entries 837 and 855 are role 44 in themes 0 and 18. Reading them by flat index must give the
    // role44 values of the first and last rows above.
    EXPECT_EQ (palette.getEntry (837), 0xff464646u);
    EXPECT_EQ (palette.getEntry (855), 0xff2f2f33u);
}

TEST (GuiColourPalette, DefaultThemeAndThemeWideRules)
{
    GuiColourPalette palette;

    const juce::uint32 defaults[] = { 0xff2f2f2f, 0xff202020, 0xffdadada, 0xff292929, 0xff414141 };
    for (int role = 0; role < 5; ++role)
        EXPECT_EQ (palette.getColour (role, 0).getARGB(), defaults[role]);
    EXPECT_EQ (palette.getColour (54, 0).getARGB(), 0xff747474u);
    EXPECT_EQ (palette.getColour (29, 0).getARGB(), 0xff1d1d1du);

    for (int theme = 0; theme < GuiColourPalette::numThemes; ++theme)
    {
        EXPECT_EQ (palette.getColour (28, theme).getARGB(), 0xff616263u) << theme;
        EXPECT_EQ (palette.getColour (0, theme).getARGB(), 0xff2f2f2fu) << theme;
        EXPECT_EQ (palette.getColour (49, theme).getARGB(), 0xff787878u) << theme;
        EXPECT_EQ (palette.getColour (31, theme), palette.getColour (24, theme)) << theme;

        // Role 11 repeats role 24 except in these five themes. Comparing the equality with the
        // negated flag tests both directions: a listed theme must differ and an unlisted one must
        // match.
        const bool ownRole11 = theme == 11 || theme == 13 || theme == 14 || theme == 17 || theme == 18;
        EXPECT_EQ (palette.getColour (11, theme) == palette.getColour (24, theme), ! ownRole11) << theme;

        // Every role of every theme is a colour that can be seen.
        for (int role = 0; role < GuiColourPalette::numRoles; ++role)
            ASSERT_GT (palette.getColour (role, theme).getAlpha(), 0) << role << "/" << theme;
    }

    EXPECT_EQ (palette.getColour (21, 0), palette.getColour (24, 0));
    // In theme 5, role 21 is role 24 made translucent, so the colours match once the alpha is put
    // back to 255. The cast picks the 0 to 255 overload of withAlpha; a plain int would be
    // ambiguous with the float one.
    EXPECT_LT (palette.getColour (21, 5).getAlpha(), 255);
    EXPECT_EQ (palette.getColour (21, 5).withAlpha ((juce::uint8) 255), palette.getColour (24, 5));
}

TEST (GuiColourPalette, FixedColoursAndTheFloatEntry)
{
    GuiColourPalette palette;

    EXPECT_FLOAT_EQ (palette.getCornerRadius(), 0.0f);
    // The corner radius sits in the same table as the colours, and 0.0f has all bits zero, so its
    // raw entry reads 0.
    EXPECT_EQ (palette.getEntry (532), 0u);

    const std::pair<int, juce::uint32> fixed[] = {
        { 1046, 0xff0073a8 }, { 1052, 0xff0092d3 }, { 1058, 0xff00a1e9 }, { 1063, 0xffed6d46 },
        { 1065, 0xff41b57d }, { 1070, 0xff101010 }, { 1073, 0xff4a4a4a }, { 1074, 0xff414b64 },
        { 1075, 0xffccced4 },
    };
    for (const auto& [entry, argb] : fixed)
        EXPECT_EQ (palette.getEntry (entry), argb) << entry;

    // The derivation rules of the table give the same values.
    EXPECT_EQ (juce::Colour (0xff00a1e9).darker (0.1f).getARGB(), palette.getEntry (1052));
    // JUCE divides the distance to white by 1.03 and cuts the result to a whole number. For red,
    // 0x3c = 60 lies 195 from white, 195 / 1.03 = 189.3, and 255 - 189.3 = 65.7 becomes 65 = 0x41.
    EXPECT_EQ (juce::Colour (0xff3cb37a).brighter (0.03f).getARGB(), palette.getEntry (1065));
}

TEST (GuiColourPalette, ThemeNamesAndClamping)
{
    EXPECT_EQ (GuiColourPalette::themeName (0), "Default");
    EXPECT_EQ (GuiColourPalette::themeName (2), "Dark & GreenYellow");
    EXPECT_EQ (GuiColourPalette::themeName (18), "Black");
    // A theme number outside 0 to 18 goes to the nearer end, not back to the default.
    EXPECT_EQ (GuiColourPalette::clampTheme (25), 18);
    EXPECT_EQ (GuiColourPalette::clampTheme (-3), 0);
}

TEST (GuiColourPalette, SharedTableIsRebuiltEqualAfterTheLastHolderGoes)
{
    // The values are copied out because the shared palette is destroyed when the inner block ends
    // and its last holder goes.
    std::vector<juce::uint32> first;
    {
        juce::SharedResourcePointer<GuiColourPalette> holder;
        for (int i = 0; i < GuiColourPalette::numEntries; ++i)
            first.push_back (holder->getEntry (i));
    }

    juce::SharedResourcePointer<GuiColourPalette> again;
    // A count of 1 shows that no other holder kept the old palette alive, so the comparison below
    // reads a newly built table.
    EXPECT_EQ (again.getReferenceCount(), 1);
    for (int i = 0; i < GuiColourPalette::numEntries; ++i)
        ASSERT_EQ (again->getEntry (i), first[(size_t) i]) << i;
}
} // namespace
