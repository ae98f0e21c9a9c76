#include "gui/laf/GuiColourPalette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
constexpr int T = GuiColourPalette::numThemes;

// Every role in the "Default" theme.
constexpr juce::uint32 defaultTheme[GuiColourPalette::numRoles] = {
    0xff2f2f2f, 0xff202020, 0xffdadada, 0xff292929, 0xff414141, 0xff888888, 0xff727272, 0xffd5d5d5,
    0xff1b1b1b, 0xff3a3a3a, 0xff484848, 0xffbbdbf3, 0xffc6c6c6, 0xff202020, 0xff606060, 0xff656565,
    0xffeeeeee, 0xff313131, 0xff656565, 0xff6f6f6f, 0xff202020, 0xffbbdbf3, 0xffdadada, 0xff353535,
    0xffbbdbf3, 0xfff19ca7, 0xffbdbdbd, 0xffc9c9c9, 0xff616263, 0xff1d1d1d, 0xff3c3c3c, 0xffbbdbf3,
    0xff686868, 0xff4b4b4b, 0xff565656, 0xff343434, 0xffb3b3b3, 0xff545454, 0xff161616, 0xffa0a0a0,
    0xff808080, 0xff818181, 0xff1f1f1f, 0xff5f5f5f, 0xff464646, 0xff4f4f4f, 0xffcccccc, 0xff2f2f2f,
    0xffafafaf, 0xff787878, 0xff1f1f1f, 0xff161616, 0xff696969, 0xffaaaaaa, 0xff747474,
};

// The defining roles of every theme: section faces, main section colour,
// the two accents and the bodies of the two racks' units.
struct ThemeKey
{
    juce::uint32 role1, role2, role24, role25, role32, role43, role44;
};

constexpr ThemeKey themeKeys[T] = {
    { 0xff202020, 0xffdadada, 0xffbbdbf3, 0xfff19ca7, 0xff686868, 0xff5f5f5f, 0xff464646 },
    { 0xff1d1d1d, 0xff484848, 0xff57a0d2, 0xfffcabbd, 0xff5a5a5a, 0xff555555, 0xff444444 },
    { 0xff1d1d1d, 0xff484848, 0xff9acd32, 0xffe594a6, 0xff5a5a5a, 0xff555555, 0xff444444 },
    { 0xff1d1d1d, 0xff484848, 0xffdb7093, 0xff93db70, 0xff5a5a5a, 0xff555555, 0xff444444 },
    { 0xff202020, 0xffa59c8f, 0xff52d88e, 0xfff6943d, 0xff8f877c, 0xff8f877c, 0xff6e675f },
    { 0xff202020, 0xff7a6759, 0xfff5ca46, 0xffe46d57, 0xff6a594d, 0xff6a594d, 0xff584a40 },
    { 0xff232323, 0xffa1a2a4, 0xfff4b72d, 0xff85d1e5, 0xff868788, 0xff868788, 0xff676768 },
    { 0xff232323, 0xff92a760, 0xffe3dccd, 0xfff88a6e, 0xff7b8d51, 0xff7b8d51, 0xff606f3f },
    { 0xff232323, 0xffc3c2ca, 0xfffeafba, 0xff63d09a, 0xffa3a3a9, 0xffa5a4ab, 0xff808085 },
    { 0xff1a1a1a, 0xff323944, 0xfffbb92b, 0xff85d1e5, 0xff323944, 0xff323944, 0xff292f38 },
    { 0xff1a1a1a, 0xff32333d, 0xff4bcddb, 0xffdb94c6, 0xff32333d, 0xff32333d, 0xff292a32 },
    { 0xff232323, 0xff7a3636, 0xffd9d1bc, 0xffd4af37, 0xff652d2d, 0xff652d2d, 0xff4d2222 },
    { 0xff232323, 0xffb0b49c, 0xffb983b0, 0xffafc530, 0xff929682, 0xff929682, 0xff707364 },
    { 0xff232323, 0xff54404e, 0xff31f7c8, 0xfff7b598, 0xff4c3a46, 0xff54404e, 0xff3d2f39 },
    { 0xff232323, 0xff384a41, 0xfff39146, 0xffc5c28a, 0xff32433b, 0xff384a41, 0xff29362f },
    { 0xff232323, 0xffa4787e, 0xff74d8d3, 0xffe2e12a, 0xff956d72, 0xff956d72, 0xff7c5a5f },
    { 0xff1a1a1a, 0xff9c8f79, 0xff9dc2b3, 0xffc5a272, 0xff827764, 0xff827764, 0xff645b4c },
    { 0xff232323, 0xff434a63, 0xfffea3a0, 0xff05d1d8, 0xff3c435a, 0xff434a63, 0xff313648 },
    { 0xff232323, 0xff414146, 0xffc3c3c4, 0xffdfb159, 0xff3b3b3f, 0xff414146, 0xff2f2f33 },
};

constexpr juce::uint32 fixedColours[GuiColourPalette::numFixedColours] = {
    0xff0073a8, 0xff00885a, 0xffaf0082, 0xff72640c, 0xffaf0082, 0xff72640c,
    0xff0092d3, 0xff41b57d, 0xfff0e54d, 0xffec7ba8, 0xff9079b6, 0xffed6d46,
    0xff00a1e9, 0xff00a968, 0xffe4007f, 0xfffcc800, 0xff9079b6, 0xffed6d46,
    0xff00a1e9, 0xff41b57d, 0xffec7ba8, 0xffed6d46, 0xfff0e54d, 0xff9079b6,
    0xff101010, 0xffdddddd, 0xff757575, 0xff4a4a4a, 0xff414b64, 0xffccced4,
};

// Shifts every colour channel of `c` by the channel difference to - from.
juce::uint32 shifted (juce::uint32 c, juce::uint32 from, juce::uint32 to)
{
    juce::uint32 result = c & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int channel = (int) ((c >> shift) & 0xffu) + (int) ((to >> shift) & 0xffu) - (int) ((from >> shift) & 0xffu);
        result |= (juce::uint32) juce::jlimit (0, 255, channel) << shift;
    }
    return result;
}

bool isLight (juce::uint32 c)
{
    return juce::Colour (c).getPerceivedBrightness() >= 0.6f;
}

// Role r of theme t. The listed roles come from the theme key; the rest follow
// the "Default" greys, moved by how far the theme's own base colours lie from
// the default ones: light roles with the main section colour, the MIDI-effect
// unit roles with the MIDI unit body, every other dark role with the audio
// unit body. Roles that are the same in every theme stay as they are.
juce::uint32 themeRole (int role, int theme)
{
    const auto& key = themeKeys[theme];
    const auto& base = themeKeys[0];
    const auto accent = key.role24;

    switch (role)
    {
        case 0: case 13: case 28: case 38: case 42: case 49: case 51:
            return defaultTheme[role];
        case 1:  return key.role1;
        case 2:  return key.role2;
        case 22: return key.role2;
        case 24: return accent;
        case 31: return accent;
        case 25: return key.role25;
        case 32: return key.role32;
        case 43: return key.role43;
        case 44: return key.role44;
        case 11:
            return (theme == 11 || theme == 13 || theme == 14 || theme == 17 || theme == 18) ? key.role25 : accent;
        case 21:
            return theme == 0 ? accent : juce::Colour (accent).withAlpha (0.6f).getARGB();
        default:
            break;
    }

    const auto c = defaultTheme[role];
    if (isLight (c))
        return shifted (c, base.role2, key.role2);
    if (role >= 32 && role <= 41)
        return shifted (c, base.role32, key.role32);
    return shifted (c, base.role43, key.role43);
}

// WCAG relative luminance and contrast ratio.
double luminance (juce::uint32 c)
{
    // Each channel's linear value, worked out once for every byte.
    static const auto linear = []
    {
        std::array<double, 256> table {};
        for (size_t v = 0; v < table.size(); ++v)
        {
            const double x = (double) v / 255.0;
            table[v] = x <= 0.04045 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[(c >> 16) & 0xffu] + 0.7152 * linear[(c >> 8) & 0xffu] + 0.0722 * linear[c & 0xffu];
}

double contrast (juce::uint32 a, juce::uint32 b)
{
    const auto la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

// Moves `c` towards white or black, whichever parts it better from the
// backgrounds, until it stands out from every one of them, also where it is
// written at `alpha`.
juce::uint32 standingOut (juce::uint32 c, std::initializer_list<juce::uint32> backgrounds, float alpha = 1.0f)
{
    constexpr double wanted = 5.0;
    const auto worst = [&] (juce::uint32 x)
    {
        double r = 100.0;
        for (auto b : backgrounds)
            r = juce::jmin (r, contrast (juce::Colour (b).overlaidWith (juce::Colour (x).withMultipliedAlpha (alpha)).getARGB(), b));
        return r;
    };
    if (worst (c) >= wanted)
        return c;

    const auto goLight = worst (0xffffffffu) >= worst (0xff000000u);
    const auto end = juce::Colour (goLight ? 0xffffffffu : 0xff000000u);
    for (int step = 1; step <= 64; ++step)
    {
        const auto x = juce::Colour (c).interpolatedWith (end, (float) step / 64.0f).getARGB();
        const bool onItsSide = std::all_of (backgrounds.begin(), backgrounds.end(), [&] (juce::uint32 b)
                                            { return goLight == (luminance (x) > luminance (b)); });
        if (onItsSide && worst (x) >= wanted)
            return x;
    }
    return end.getARGB();
}

// Moves the face `face` towards black until `worst` (the lowest contrast of
// the texts drawn with or on it, as a function of the face) reaches `wanted`,
// while `allowed` holds for the face.
template <typename Worst, typename Allowed>
juce::uint32 darkenedUntil (juce::uint32 face, Worst&& worst, Allowed&& allowed, double wanted = 4.6)
{
    auto last = face;
    for (int step = 0; step <= 64 && worst (juce::Colour (last)) < wanted; ++step)
    {
        const auto f = juce::Colour (face).interpolatedWith (juce::Colours::black, (float) step / 64.0f);
        if (! allowed (f))
            break;
        last = f.getARGB();
    }
    return last;
}

// The face `face` moved away from the text `text` (towards white where the
// text is the darker) until the text, written at `alpha`, stands out from it.
juce::uint32 clearedOf (juce::uint32 face, juce::uint32 text, float alpha)
{
    constexpr double wanted = 3.2;
    const auto end = juce::Colour (luminance (text) < luminance (face) ? 0xffffffffu : 0xff000000u);
    auto f = juce::Colour (face);
    for (int step = 1; step <= 64 && contrast (f.overlaidWith (juce::Colour (text).withMultipliedAlpha (alpha)).getARGB(), f.getARGB()) < wanted; ++step)
        f = juce::Colour (face).interpolatedWith (end, (float) step / 64.0f);
    return f.getARGB();
}

// Every face may go as dark as black.
bool anyFace (juce::Colour) { return true; }

// The face `face` moved towards black until every text written on it (as the
// panels derive it from the theme, perhaps not opaque) stands out from it.
template <typename Allowed>
juce::uint32 backedOff (juce::uint32 face, std::initializer_list<juce::Colour> texts, Allowed&& allowed)
{
    return darkenedUntil (
        face,
        [&] (juce::Colour f)
        {
            double r = 100.0;
            for (auto text : texts)
                r = juce::jmin (r, contrast (f.overlaidWith (text).getARGB(), f.getARGB()));
            return r;
        },
        allowed);
}

// The greys moved with the theme's base colours can end up close to the face
// they are written on; lift each text role off its backgrounds (the dark
// label faces off the accent written on them).
void makeTextReadable (std::array<juce::uint32, GuiColourPalette::numEntries>& entries, int theme)
{
    const auto at = [&] (int role) -> juce::uint32& { return entries[(size_t) GuiColourPalette::entryIndex (role, theme)]; };

    at (3) = standingOut (at (3), { at (24) });
    // The oscillator units' captions on their dark label faces: the accent,
    // lightened and a little transparent (titles, value labels), darkened
    // (the sub strips' small captions, which hardly a pixel shows at full
    // strength); the chosen math operation is written in this face on the
    // math colour (entry 1069).
    const auto accent = juce::Colour (at (24));
    // The unchosen octave buttons lighten their text from this face: once
    // that reads at 3:1 on the way down, it keeps doing so.
    const auto unchosenReads = [] (juce::Colour f) { return contrast (f.brighter (0.5f).getARGB(), f.getARGB()) >= 3.0; };
    bool unchosenRead = false;
    const std::initializer_list<juce::Colour> labelTexts = { accent, accent.brighter (0.1f).withAlpha ((juce::uint8) 230),
                                                             accent.darker (0.39f).withAlpha (0.85f),
                                                             juce::Colour (fixedColours[23]) };
    at (3) = backedOff (at (3), labelTexts,
                        [&] (juce::Colour f)
                        {
                            const bool reads = unchosenReads (f);
                            unchosenRead = unchosenRead || reads;
                            return reads || ! unchosenRead;
                        });
    // The face then moves a little either way, or to a grey near it, to
    // where the unchosen octave texts (the face lightened by a third) part
    // most from it, if every caption that read still reads with room (the
    // small captions' best pixels fall a little short of their colour, the
    // thin titles' more) and the math operation's bold letter, which fills
    // whole pixels, reads, or no worse than before.
    const auto labelReads = [&] (juce::Colour text, juce::Colour f, double wanted)
    { return contrast (f.overlaidWith (text).getARGB(), f.getARGB()) >= wanted; };
    const auto offText = [] (juce::Colour f)
    {
        return GuiColourPalette::towardsWhite (f, 0.6666667f);
    };
    const auto octaveContrast = [&] (juce::Colour f) { return contrast (offText (f).getARGB(), f.getARGB()); };
    const auto mathColour = juce::Colour (fixedColours[23]);
    const auto darkFace = juce::Colour (at (3));
    const auto mathBefore = contrast (mathColour.getARGB(), darkFace.getARGB());
    // Where the octave texts read (3:1), a face is better the more of these
    // read on it too: the modulation oscillator's disabled mode switch,
    // whose dashes are written in this face on the section colour darkened
    // by 0.2 (thin strokes: read at 0.8), and the 2OSC and PD units' phase
    // captions, the accent darkened by 0.6 (their best pixels a little short
    // of it).
    const auto dashFace = juce::Colour (at (2)).darker (0.2f);
    const auto phaseText = accent.darker (0.6f).withAlpha (0.97f);
    const auto goals = [&] (juce::Colour f)
    {
        if (octaveContrast (f) < 3.0)
            return 0;
        const bool dashes = contrast (dashFace.overlaidWith (f.withAlpha (0.8f)).getARGB(), dashFace.getARGB()) >= 3.0;
        return 1 + (dashes ? 1 : 0) + (labelReads (phaseText, f, 4.6) ? 1 : 0);
    };
    auto bestContrast = octaveContrast (darkFace);
    auto bestGoals = goals (darkFace);
    std::vector<juce::Colour> faces;
    for (int step = -48; step <= 48; ++step)
        faces.push_back (darkFace.interpolatedWith (step < 0 ? juce::Colours::black : juce::Colours::white,
                                                    (float) std::abs (step) / 128.0f));
    for (int grey = 8; grey <= 40; ++grey)
        faces.push_back (juce::Colour ((juce::uint8) grey, (juce::uint8) grey, (juce::uint8) grey));
    for (const auto f : faces)
    {
        const auto kept = [&] (juce::Colour t, double room) { return ! labelReads (t, darkFace, 4.6) || labelReads (t, f, room); };
        const bool keeps = kept (accent, 5.0) && kept (accent.brighter (0.1f).withAlpha ((juce::uint8) 230), 5.4)
                           && kept (accent.darker (0.39f).withAlpha (0.95f), 4.6) && kept (accent.darker (0.39f), 5.0)
                           && contrast (mathColour.getARGB(), f.getARGB()) >= juce::jmin (4.6, mathBefore);
        const int met = goals (f);
        if (keeps && (met != bestGoals ? met > bestGoals : octaveContrast (f) > bestContrast + 1.0e-9))
        {
            at (3) = f.getARGB();
            bestContrast = octaveContrast (f);
            bestGoals = met;
        }
    }
    // The keyboard page's face under the master knob's fixed light grey
    // text, and the same colour written on the accent (the chosen mono or
    // poly switch).
    at (30) = darkenedUntil (
        at (30),
        [&] (juce::Colour f)
        { return juce::jmin (contrast (0xffb0b0b0u, f.getARGB()), contrast (f.getARGB(), accent.getARGB())); },
        anyFace);
    // The dark band of the keyboard page's tiles and the settings page under
    // the accent texts (range menus and their faded captions, the portamento
    // knob, the mono and poly switches).
    // Only the texts that can read on it at all move it, and only as far as
    // they need (the faded captions of a dark accent read on no face).
    const auto readsOnBlack = [] (juce::Colour text)
    { return contrast (juce::Colours::black.overlaidWith (text).getARGB(), 0xff000000u) >= 4.5; };
    at (29) = darkenedUntil (
        at (29),
        [&] (juce::Colour f)
        {
            double r = 100.0;
            for (auto text : { accent, accent.darker (0.3f), accent.withAlpha ((juce::uint8) 0x8c) })
                if (readsOnBlack (text))
                    r = juce::jmin (r, contrast (f.overlaidWith (text).getARGB(), f.getARGB()));
            return r;
        },
        anyFace, 5.0);
    // The MIDI-effect units' label faces and second header shade under the
    // captions and titles lightened from the unit body.
    const auto unitText = juce::Colour (at (32)).brighter (1.3f);
    for (int face : { 33, 34 })
        at (face) = darkenedUntil (
            at (face), [&] (juce::Colour f) { return contrast (unitText.getARGB(), f.getARGB()); }, anyFace);
    // The oscillator section's mode menu: its face darkened from the role,
    // its text lightened from it ("Dark & GreenYellow": from the section colour).
    const auto modeText = juce::Colour (at (2)).brighter (0.5f);
    at (4) = darkenedUntil (
        at (4),
        [&] (juce::Colour f)
        { return contrast ((theme == 2 ? modeText : f.brighter (2.0f)).getARGB(), f.darker (0.35f).getARGB()); },
        anyFace);
    at (7) = standingOut (at (7), { at (4) });
    // The filter buttons' face under the two units' colours: the slope menus
    // in the unit colour, the chosen inputs lightened on a faint wash of it
    // (the unchosen buttons' fixed greys only gain from a darker face).
    const auto second = juce::Colour (at (25));
    at (9) = darkenedUntil (
        at (9),
        [&] (juce::Colour f)
        {
            double r = 100.0;
            for (auto unit : { accent, second })
            {
                r = juce::jmin (r, contrast (unit.getARGB(), f.getARGB()));
                r = juce::jmin (r, contrast (unit.brighter (0.2f).getARGB(), f.overlaidWith (unit.withAlpha (0.2f)).getARGB()));
            }
            return r;
        },
        anyFace);
    // The modulation oscillator's mode menu on the section colour (its
    // dashes are thin).
    at (23) = standingOut (at (23), { at (2) }, 0.75f);
    // Captions and small value texts ("x1") on the section colour and on the
    // 3OSC units' label face ("UNISON").
    at (10) = standingOut (at (10), { at (2), at (27) }, 0.5f);
    // That label face under the same text faded to half (the unison count
    // of a unit with unison off).
    at (27) = clearedOf (at (27), at (10), 0.5f);
    // Small buttons' unchosen texts, also the modulation oscillator's mode
    // buttons on the section colour darkened by 0.2.
    at (14) = standingOut (at (14), { at (12), juce::Colour (at (2)).darker (0.2f).getARGB() });
    // The unit knobs' captions, and their end marks: written at 0.9, and so
    // small that hardly a pixel takes their full colour.
    at (17) = standingOut (at (17), { at (2) }, 0.5f);
    // The number boxes' texts, also where their value bar (role 21 on the
    // section colour) runs under them: the bar's accent as faint as needed
    // (down to a tenth) for one grey to stand out from the bar and the face;
    // where none does, the bar stays and the texts stand out from the face.
    const auto onBarOf = [&] (juce::Colour barColour)
    {
        const auto bar = juce::Colour (at (2)).overlaidWith (barColour).getARGB();
        const auto text = standingOut (at (20), { at (2), at (22), bar }, 0.8f);
        const bool onFace = contrast (text, at (2)) >= 5.0 && contrast (text, at (22)) >= 5.0;
        return std::make_pair (onFace ? text : standingOut (at (20), { at (2), at (22) }, 0.8f),
                               onFace && contrast (text, bar) >= 4.6);
    };
    auto chosen = onBarOf (juce::Colour (at (21)));
    for (int step = 0; step <= 10 && ! chosen.second; ++step)
    {
        const auto barColour = accent.withAlpha (0.6f - 0.05f * (float) step);
        const auto candidate = onBarOf (barColour);
        if (candidate.second)
        {
            at (21) = barColour.getARGB();
            chosen = candidate;
        }
    }
    at (20) = chosen.first;

    // The two racks' units.
    // The Harmonizer's letter labels on the MIDI units' label face: role 32
    // lightened, of this theme in "Dark & GreenYellow", "Light & Green" and
    // "Light & Pink", otherwise of the "Default" theme.
    const bool ownLetters = theme == 2 || theme == 7 || theme == 8;
    const auto letters = ownLetters ? juce::Colour (at (32)).brighter (0.3f)
                                    : juce::Colour (defaultTheme[32]).brighter (0.5f);
    at (33) = darkenedUntil (at (33), [&] (juce::Colour f) { return contrast (letters.getARGB(), f.getARGB()); }, anyFace, 5.0);
    // The note-echo shift boxes' texts on their dark face (role 38), dimmed
    // to 0.35 while their step is off (the grey had followed the main
    // section colour down to the face in the dark themes).
    at (36) = standingOut (at (36), { at (38) }, 0.35f);
    // The arpeggiator's chosen step page: role 35 on role 36.
    at (35) = standingOut (at (35), { at (36) }, 0.8f);
    // The effect units' number boxes (role 50), bare or under the value bar
    // (the accent at 0.15), dark enough for thin strokes of white (the
    // frequency shifter's "----"), and their values and the oscilloscope's
    // zoom value on them (the light grey had followed the main section
    // colour).
    const auto underBar = [&] (juce::Colour f) { return f.overlaidWith (accent.withAlpha ((juce::uint8) 38)); };
    const auto thinWhite = [] (juce::Colour f) { return contrast (f.overlaidWith (juce::Colours::white.withAlpha (0.5f)).getARGB(), f.getARGB()); };
    at (50) = darkenedUntil (at (50), [&] (juce::Colour f) { return juce::jmin (thinWhite (f), thinWhite (underBar (f))); }, anyFace);
    at (46) = standingOut (at (46), { at (50), underBar (juce::Colour (at (50))).getARGB() }, 0.5f);
    // The effect units' control captions on their boxes (role 44), and the
    // arpeggiator's labels on the MIDI units' label face unless no grey reads
    // on both (their strokes are thin: read at 0.85).
    const auto onBoth = standingOut (at (53), { at (44), at (33) }, 0.85f);
    const auto readsOn = [&] (juce::uint32 face)
    { return contrast (juce::Colour (face).overlaidWith (juce::Colour (onBoth).withAlpha (0.85f)).getARGB(), face) >= 5.0; };
    at (53) = readsOn (at (44)) && readsOn (at (33)) ? onBoth : standingOut (at (53), { at (44) }, 0.85f);
    // The audio units' second header shade under their titles (the body
    // colour lightened).
    const auto audioTitle = juce::Colour (at (43)).brighter (1.3f);
    at (45) = darkenedUntil (at (45), [&] (juce::Colour f) { return contrast (audioTitle.getARGB(), f.getARGB()); }, anyFace);
    // The effect units' buttons' face under their unchosen texts (the mode
    // selectors' fixed grey, the compressor's Makeup in role 49), read at 3:1.
    at (47) = darkenedUntil (
        at (47),
        [&] (juce::Colour f) { return juce::jmin (contrast (0xff808080u, f.getARGB()), contrast (at (49), f.getARGB())); },
        anyFace, 3.2);
}
} // namespace

GuiColourPalette::GuiColourPalette()
{
    entries.fill (0x00000000u);
    const float zero = 0.0f;
    std::memcpy (&entries[(size_t) cornerRadiusEntry], &zero, sizeof (zero));

    for (int i = 0; i < numFixedColours; ++i)
        entries[(size_t) (firstFixedEntry + i)] = fixedColours[i];

    for (int theme = 0; theme < numThemes; ++theme)
    {
        for (int role = 0; role < numRoles; ++role)
            entries[(size_t) entryIndex (role, theme)] = themeRole (role, theme);
        if (theme > 0)
            makeTextReadable (entries, theme);
    }
}

int GuiColourPalette::entryIndex (int role, int theme) noexcept
{
    role = juce::jlimit (0, numRoles - 1, role);
    theme = clampTheme (theme);
    return role < 28 ? numThemes * role + theme : 533 + numThemes * (role - 28) + theme;
}

juce::String GuiColourPalette::themeName (int theme)
{
    static const char* const names[numThemes] = {
        "Default", "Dark & Blue", "Dark & GreenYellow", "Dark & Purple", "Retro", "Brown", "Grey",
        "Light & Green", "Light & Pink", "DarkBlue", "DarkBlue2", "DarkRed", "Green & Purple", "Purple",
        "Deep Green", "Pink", "Desert", "Wisteria", "Black",
    };
    return names[clampTheme (theme)];
}

juce::uint32 GuiColourPalette::getEntry (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numEntries) ? entries[(size_t) index] : 0u;
}

juce::Colour GuiColourPalette::getColour (int role, int theme) const noexcept
{
    return juce::Colour (entries[(size_t) entryIndex (role, theme)]);
}

juce::Colour GuiColourPalette::getFixedColour (int index) const noexcept
{
    return juce::Colour (getEntry (juce::jlimit (firstFixedEntry, numEntries - 1, index)));
}

float GuiColourPalette::getCornerRadius() const noexcept
{
    float value;
    std::memcpy (&value, &entries[(size_t) cornerRadiusEntry], sizeof (value));
    return value;
}

juce::Colour GuiColourPalette::towardsWhite (juce::Colour c, float keep) noexcept
{
    const auto channel = [keep] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * keep); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

juce::Colour GuiColourPalette::towardsWhite (juce::Colour c, double keep) noexcept
{
    const auto channel = [keep] (juce::uint8 v) { return (juce::uint8) (255.0 - (255.0 - (double) v) * keep); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
