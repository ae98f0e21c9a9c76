/*
 * Computes the filter response curve drawn for one set of display values. update turns type,
 * cutoff and resonance into coefficients for one or two filter stages, and buildPath evaluates
 * these over a fixed frequency grid, multiplies the stages and maps the result to a closed shape.
 * update must therefore run before buildPath for the shape to match new values.
 */
#include "gui/filter/FilterCurveCalculator.h"

#include <cmath>

FilterCurveCalculator::FilterCurveCalculator()
{
    for (int i = 0; i < gridSize; ++i)
    {
        // Spaces the points evenly in pitch: index 0 is 20 Hz, index 255 is 22000 Hz, and each
        // step is about 2.8 percent higher.
        const float f = std::exp (std::log (20.0f) + ((float) i / 255.0f) * (std::log (22000.0f) - std::log (20.0f)));
        frequencies[(size_t) i] = (double) f;
    }
}

// Maps 0 to 1 logarithmically onto 25 to 19900 Hz, so 0.5 gives their geometric mean, about 705
// Hz.
float FilterCurveCalculator::frequencyFor (float cutoffPosition) noexcept
{
    return std::exp (std::log (25.0f) + (std::log (19900.0f) - std::log (25.0f)) * cutoffPosition);
}

float FilterCurveCalculator::qFor (float resonance) const noexcept
{
    // Zero resonance gives Q = 0.707, the flat Butterworth value, and a shaped value of 1 gives
    // 10. The curve sees only the magnitude, and the sign is put back afterwards.
    float r = 0.0f;
    if (resonance != 0.0f)
    {
        const float shaped = curves->curve (4) (std::abs (resonance));
        r = resonance > 0.0f ? shaped : -shaped;
    }
    return 9.293f * r + 0.707f;
}

void FilterCurveCalculator::update (const FilterDisplayValues& values)
{
    // Skips the work when none of the four inputs has changed.
    if (values.typeCode == last.typeCode && values.cutoff == last.cutoff && values.resonance == last.resonance
        && values.slot == last.slot)
        return;

    last = values;
    std::vector<float> first, second;

    // Other type codes leave both lists empty, which clears the stages and makes buildPath return
    // early.
    if (values.typeCode >= 1 && values.typeCode <= 7)
    {
        const float f = frequencyFor (values.cutoff);
        const float q = qFor (values.resonance);

        switch (values.typeCode)
        {
            case 1: appendFilterStageCoefficients (first, Stage::lowPass2, f, q); break;
            case 2:
                // The first-order stage must be the first one, since buildPath accepts four
                // coefficients there but multiplies in a second stage only if it has six.
                appendFilterStageCoefficients (first, Stage::lowPass1, f, q);
                appendFilterStageCoefficients (second, Stage::lowPass2, f, q);
                break;
            case 3:
                // Only one of the two stages gets the resonance; the other stays at 0.707, so the
                // peak is not applied twice.
                appendFilterStageCoefficients (first, Stage::lowPass2, f, 0.707f);
                appendFilterStageCoefficients (second, Stage::lowPass2, f, q);
                break;
            case 4: appendFilterStageCoefficients (first, Stage::bandPass2, f, q); break;
            case 5: appendFilterStageCoefficients (first, Stage::highPass2, f, q); break;
            case 6:
                appendFilterStageCoefficients (first, Stage::highPass1, f, q);
                appendFilterStageCoefficients (second, Stage::highPass2, f, q);
                break;
            case 7:
                appendFilterStageCoefficients (first, Stage::highPass2, f, 0.707f);
                appendFilterStageCoefficients (second, Stage::highPass2, f, q);
                break;
            default: break;
        }
    }

    stage1 = std::move (first);
    stage2 = std::move (second);
}

void FilterCurveCalculator::appendFilterStageCoefficients (std::vector<float>& list, Stage kind, float f, float q)
{
    // Frequencies are tied to 44100 Hz here, so the rate used to evaluate the coefficients has to
    // agree.
    const float w = f * 6.2831855f / 44100.0f;
    const float c = std::cos (w);
    const float s = std::sin (w);
    const float alpha = s / (2.0f * q);
    const float k = std::tan (f * 3.1415927f / 44100.0f);

    switch (kind)
    {
        // Entries are ordered as numerator, then denominator, and are not normalised; the JUCE
        // constructor divides by the first denominator term.
        case Stage::lowPass2: list.insert (list.end(), { (1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha }); break;
        // Gain at the centre frequency equals q, so more resonance raises the peak.
        case Stage::bandPass2: list.insert (list.end(), { s / 2, 0.0f, -s / 2, 1 + alpha, -2 * c, 1 - alpha }); break;
        case Stage::highPass2: list.insert (list.end(), { (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha }); break;
        case Stage::lowPass1: list.insert (list.end(), { k, k, k + 1, k - 1 }); break;
        case Stage::highPass1: list.insert (list.end(), { 1.0f, -1.0f, k + 1, k - 1 }); break;
    }
}

namespace
{
juce::dsp::IIR::Coefficients<float>::Ptr makeCoefficients (const std::vector<float>& v)
{
    // Six values make a second-order filter and four a first-order one. An empty list must not get
    // here, which the size checks in buildPath ensure.
    if (v.size() == 6)
        return new juce::dsp::IIR::Coefficients<float> (v[0], v[1], v[2], v[3], v[4], v[5]);
    return new juce::dsp::IIR::Coefficients<float> (v[0], v[1], v[2], v[3]);
}
} // namespace

float FilterCurveCalculator::yForMagnitude (float magnitude, float h) noexcept
{
    // NaN counts as silence, and 0.063096 is -24 dB, so the logarithm never sees zero. Unity gain
    // gives 0.9 + 0.1 = 1, a level of 0.41668 and y = 0.5h, the middle. At -24 dB y is 1.13h,
    // below the plot.
    const float m = std::isnan (magnitude) ? 0.0f : juce::jmin (magnitude, 23.9f);
    const float dB = m < 0.063096f ? -24.0f : juce::jmax (20.0f * std::log10 (m), -24.0f);
    const float level = 1.0f - 0.58332f * juce::jmin ((dB + 24.0f) * 1.8f / 48.0f + 0.1f, 1.69f);
    return 1.2f * h * level;
}

void FilterCurveCalculator::buildPath (juce::Rectangle<float> area, juce::Path& out)
{
    const juce::ScopedLock sl (lock);
    const float w = juce::jmax (area.getWidth() - 2.0f, 0.0f);
    const float h = juce::jmax (area.getHeight() - 2.0f, 0.0f);

    // Leaves the caller's path as it was when there is no curve to draw.
    if (stage1.size() != 4 && stage1.size() != 6)
        return;

    coefficients = makeCoefficients (stage1);
    coefficients->getMagnitudeForFrequencyArray (frequencies.data(), magnitudes.data(), (size_t) gridSize, sampleRate);

    if (stage2.size() == 6)
    {
        std::array<double, gridSize> second {};
        coefficients = makeCoefficients (stage2);
        coefficients->getMagnitudeForFrequencyArray (frequencies.data(), second.data(), (size_t) gridSize, sampleRate);
        // Stages in series multiply their linear magnitudes, so this has to happen before the
        // conversion to decibels.
        for (size_t i = 0; i < (size_t) gridSize; ++i)
            magnitudes[i] *= second[i];
    }

    out.clear();
    const float y0 = yForMagnitude ((float) magnitudes[0], h);
    out.startNewSubPath (-1.0f, y0);
    float lastX = -1.0f, lastY = y0;
    for (int i = 1; i < gridSize; ++i)
    {
        lastX = w * (float) (i + 1) / 255.0f;
        lastY = yForMagnitude ((float) magnitudes[(size_t) i], h);
        out.lineTo (lastX, lastY);
    }

    // High-pass curves are still up at the right end, so they run on 100 pixels and their closing
    // side falls outside the area.
    if (last.typeCode >= 5)
    {
        lastX += 100.0f;
        out.lineTo (lastX, lastY);
    }

    // Closes the shape well below the area, which keeps the bottom edge out of view.
    const float yb = h + 101.0f;
    out.lineTo (lastX, yb);
    out.lineTo (-1.0f, yb);
    out.lineTo (-1.0f, y0);
    out.closeSubPath();
}
