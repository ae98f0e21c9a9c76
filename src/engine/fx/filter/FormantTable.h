#pragma once

#include <array>

// Average first three formant frequencies of five vowels ("A", "E", "I", "O",
// "U") for three voice characters (men, women, children), and the level of
// each formant band per vowel.
class FormantTable
{
public:
    static constexpr int numVowels = 5;
    static constexpr int numCharacters = 3;
    static constexpr int numFormants = 3;

    FormantTable();

    // Hz of formant 0..2; character and vowel are clamped to their ranges.
    float frequency (int character, int vowel, int formant) const noexcept;
    // Linear gain of band 0..2 for the vowel.
    float gain (int vowel, int formant) const noexcept;

private:
    std::array<std::array<std::array<float, numFormants>, numVowels>, numCharacters> frequencies {};
    std::array<std::array<float, numFormants>, numVowels> gains {};
};
