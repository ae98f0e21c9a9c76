/*
 * Holds fixed formant data for a voice filter: centre frequencies by character, vowel and formant,
 * and band gains by vowel and formant only, shared by the characters. The constructor fills both
 * arrays, and the getters then only read them.
 */
#include "engine/fx/filter/FormantTable.h"

#include <juce_core/juce_core.h>

#include <cmath>

FormantTable::FormantTable()
{
    frequencies = { {
        // men
        { { { 640.0f, 1190.0f, 2390.0f }, { 530.0f, 1840.0f, 2480.0f }, { 390.0f, 1990.0f, 2550.0f },
            { 570.0f, 840.0f, 2410.0f }, { 440.0f, 1020.0f, 2240.0f } } },
        // women
        { { { 760.0f, 1400.0f, 2780.0f }, { 610.0f, 2330.0f, 2990.0f }, { 430.0f, 2480.0f, 3070.0f },
            { 590.0f, 920.0f, 2710.0f }, { 470.0f, 1160.0f, 2680.0f } } },
        // children
        { { { 850.0f, 1590.0f, 3360.0f }, { 690.0f, 2610.0f, 3570.0f }, { 530.0f, 2730.0f, 3600.0f },
            { 680.0f, 1060.0f, 3180.0f }, { 560.0f, 1410.0f, 3310.0f } } },
    } };

    const float levels[numVowels][numFormants] = { { 0.0f, -1.0f, -10.0f }, { 0.0f, -1.0f, -5.0f }, { 0.0f, -1.0f, -12.0f },
                                                   { 0.0f, -2.0f, -17.0f }, { 0.0f, -5.0f, -15.0f } };
    // Converts the dB levels once, so gain is a plain lookup: 0 dB becomes 1, -1 dB about 0.891
    // and -10 dB about 0.316.
    for (int v = 0; v < numVowels; ++v)
        for (int f = 0; f < numFormants; ++f)
            gains[(size_t) v][(size_t) f] = std::pow (10.0f, levels[v][f] / 20.0f);
}

float FormantTable::frequency (int character, int vowel, int formant) const noexcept
{
    // Each index is clamped by itself, so no argument reads outside the array: character 1, vowel
    // 7, formant 0 gives the women's "U", 470 Hz.
    return frequencies[(size_t) juce::jlimit (0, numCharacters - 1, character)]
                      [(size_t) juce::jlimit (0, numVowels - 1, vowel)]
                      [(size_t) juce::jlimit (0, numFormants - 1, formant)];
}

float FormantTable::gain (int vowel, int formant) const noexcept
{
    return gains[(size_t) juce::jlimit (0, numVowels - 1, vowel)][(size_t) juce::jlimit (0, numFormants - 1, formant)];
}
