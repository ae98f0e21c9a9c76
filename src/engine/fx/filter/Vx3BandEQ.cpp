/*
 * Runs audio through five IIR filters in series, with settings read from a shared EqData through
 * relaxed atomics. prepare has to come first, as it sets the rate, the range tops and the ramp
 * lengths. process then cuts the block into pieces no longer than the scratch buffer; for each
 * piece it saves the dry signal, moves the coefficients by one ramp step, filters in place and
 * hands both signals to mixDry. A coefficient change raises displayRequest, which stays up until
 * the model accepts the new response curve.
 */
#include "engine/fx/filter/Vx3BandEQ.h"

#include "engine/fx/models/EqData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>

namespace
{
using ArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;


// First-order high-pass (b 1, -1; a 1 + w, w - 1) and low-pass (b w, w; a 1 + w, w - 1).
std::array<float, 4> firstOrder (bool high, float w) noexcept
{
    // w is tan (pi f / rate), the prewarped corner. At DC the high-pass numerator sums to 0, while
    // the low-pass gives 2w / 2w = 1.
    if (high)
        return { 1.0f, -1.0f, 1.0f + w, w - 1.0f };
    return { w, w, 1.0f + w, w - 1.0f };
}
} // namespace

Vx3BandEQ::Vx3BandEQ (EqData* m)
    : model (*m)
{
    // Gain 0 means 0 dB and frequency 0.5 is the geometric middle of a band's range: 25 to 500 Hz
    // gives about 111.8 Hz.
    lowGain.setCurrentAndTargetValue (0.0f);
    midGain.setCurrentAndTargetValue (0.0f);
    highGain.setCurrentAndTargetValue (0.0f);
    lowFreq.setCurrentAndTargetValue (0.5f);
    midFreq.setCurrentAndTargetValue (0.5f);
    highFreq.setCurrentAndTargetValue (0.5f);
    highPassPos.setCurrentAndTargetValue (0.1f);
    lowPassPos.setCurrentAndTargetValue (0.99f);
    onOffGain.setCurrentAndTargetValue (1.0f);

    initialiseFilters();
}

Vx3BandEQ::~Vx3BandEQ() = default;

void Vx3BandEQ::initialiseFilters()
{
    // A provisional spec, so that the filters can be given coefficients before prepare brings the
    // real rate and block size.
    const juce::dsp::ProcessSpec startSpec { 44100.0, 32, 2 };
    for (auto& f : filters)
        f.prepare (startSpec);

    const auto middle = [] (const float (&range)[2]) { return std::sqrt (range[0] * range[1]); };
    const auto tanOf = [] (float hz) { return std::tan (juce::MathConstants<float>::pi * hz / 44100.0f); };

    *filters[highPass].state = firstOrder (true, tanOf (middle (highPassRange)));
    *filters[lowShelf].state = ArrayCoefficients::makeLowShelf (44100.0, middle (lowShelfRange), 0.75f, 1.0f);
    *filters[peak].state = ArrayCoefficients::makePeakFilter (44100.0, middle (peakRange), 0.8f, 1.0f);
    *filters[highShelf].state = ArrayCoefficients::makeHighShelf (44100.0, middle (highShelfRange), 0.75f, 1.0f);
    *filters[lowPass].state = firstOrder (false, tanOf (middle (lowPassRange)));

    // Logarithmic spacing from 20 Hz: point 40 lies at about 648 Hz and the last one, 79, at about
    // 19250 Hz, because the division is by the count and 21000 Hz is not reached.
    for (int i = 0; i < numDisplayPoints; ++i)
        displayFrequencies[(size_t) i] = 20.0 * std::pow (1050.0, (double) i / (double) numDisplayPoints);
    queryFrequencies = displayFrequencies;
}

void Vx3BandEQ::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    sampleRate = (float) rate;
    // Stays below half the rate, where the tangent in the designs would blow up: 44100 Hz gives
    // 20000, 32000 Hz gives 15968.
    const float top = juce::jmin (0.499f * sampleRate, 20000.0f);
    highShelfRange[1] = top;
    lowPassRange[1] = top;

    // The response is only defined up to half the rate.
    for (int i = 0; i < numDisplayPoints; ++i)
        queryFrequencies[(size_t) i] = juce::jmin (displayFrequencies[(size_t) i], 0.5 * rate);

    juce::dsp::ProcessSpec filterSpec { rate, juce::jmax ((juce::uint32) 1, spec.maximumBlockSize), 2 };
    for (auto& f : filters)
        f.prepare (filterSpec);

    // These eight ramps advance once per updateCoefficients call, not once per sample, so their
    // length in time depends on the piece size. onOffGain below is stepped per sample.
    const int steps = rampLength ((double) 0.0004f, rate);
    for (auto* r : { &lowGain, &midGain, &highGain, &lowFreq, &midFreq, &highFreq, &highPassPos, &lowPassPos })
        r->reset (steps);
    onOffGain.reset (rampLength ((double) 0.05f, rate));

    reset();
}

// Clears the filter memories only; ramps, coefficients and bypass flags keep their values, so
// updateCoefficients can call this in mid-stream.
void Vx3BandEQ::reset()
{
    for (auto& f : filters)
        f.reset();
}

// The sum is neither limited nor checked for NaN; callers do both before they use it.
float Vx3BandEQ::modulated (int group) const noexcept
{
    const auto& p = model.mod[(size_t) group];
    return p.value.load (std::memory_order_relaxed) + blockModulation (p, 0);
}

// Runs once per piece, ahead of the filters. A filter is redesigned only while one of its ramps
// moves, so settled settings cost no design work and the last coefficients stay in force. An extra
// call would use up ramp steps and shorten the glide.
void Vx3BandEQ::updateCoefficients()
{
    using G = EqData::Group;
    bool moved = false;

    // The fallbacks 0 and 1 are the end positions, so a non-finite setting switches that filter
    // out.
    const float modelHighPass = vxdsp::finiteOr (model.highPass.load (std::memory_order_relaxed), 0.0f);
    const float modelLowPass = vxdsp::finiteOr (model.lowPass.load (std::memory_order_relaxed), 1.0f);

    highPassPos.setTargetValue (juce::jlimit (0.0f, 1.0f, modelHighPass));
    if (highPassPos.isSmoothing())
    {
        moved = true;
        const float x = highPassPos.getNextValue();
        if (x <= 0.0f)
        {
            // Dropping the memory here keeps old samples from sounding when the filter is switched
            // in again.
            filters[highPass].reset();
            bypass[highPass] = true;
        }
        else
        {
            bypass[highPass] = false;
            *filters[highPass].state = highPassDesign (x, sampleRate);
        }
    }

    lowPassPos.setTargetValue (juce::jlimit (0.0f, 1.0f, modelLowPass));
    if (lowPassPos.isSmoothing())
    {
        moved = true;
        const float x = lowPassPos.getNextValue();
        if (x >= 1.0f)
        {
            filters[lowPass].reset();
            bypass[lowPass] = true;
        }
        else
        {
            bypass[lowPass] = false;
            *filters[lowPass].state = lowPassDesign (x, sampleRate, lowPassRange[1]);
        }
    }

    // The ramps are held by reference, so the loop advances the members themselves and not copies.
    struct Band { int gainGroup, freqGroup; LinearRamp& gain; LinearRamp& freq; int filter; };
    Band bands[] = { { G::LowGain, G::LowFreq, lowGain, lowFreq, lowShelf },
                     { G::MidGain, G::MidFreq, midGain, midFreq, peak },
                     { G::HighGain, G::HighFreq, highGain, highFreq, highShelf } };

    for (auto& band : bands)
    {
        band.gain.setTargetValue (juce::jlimit (-0.999999f, 0.999999f, vxdsp::finiteOr (modulated (band.gainGroup), 0.0f)));
        band.freq.setTargetValue (juce::jlimit (0.00000001f, 0.999999f, vxdsp::finiteOr (modulated (band.freqGroup), 0.5f)));

        // Gain and frequency share one coefficient set, so movement in either ramp forces a
        // redesign with both values.
        if (! band.gain.isSmoothing() && ! band.freq.isSmoothing())
            continue;

        moved = true;
        const float x = band.freq.getNextValue();
        const float gain = band.gain.getNextValue();
        *filters[(size_t) band.filter].state = bandDesign (band.filter, x, gain, sampleRate, highShelfRange[1]);
    }

    // Keeps an earlier request alive when nothing moved now, which matters if the model refused
    // the last curve.
    displayRequest = displayRequest || moved;

    const bool on = model.isOn.load (std::memory_order_relaxed);
    onOffGain.setTargetValue (on ? 1.0f : 0.0f);

    // While the fade runs, the shelf and peak flags keep their last values, so a unit just
    // switched off is still filtered as it fades. After the fade an off unit has all five filters
    // bypassed.
    if (onOffGain.isSmoothing())
    {
        if (on)
            eqActive = true;
    }
    else if (eqActive && ! on)
    {
        reset();
        eqActive = false;
        bypass.fill (true);
    }
    else
    {
        bypass[lowShelf] = bypass[peak] = bypass[highShelf] = ! on;
        // Tests the model's setting, not the ramp, so at position 0 the high-pass is bypassed at
        // once even if its ramp is still on the way down.
        bypass[highPass] = ! on || modelHighPass <= 0.0f;
        bypass[lowPass] = ! on || modelLowPass >= 1.0f;
        eqActive = true;
    }
}

void Vx3BandEQ::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();

    // The exchange takes the flag and clears it in one step, so a change set at the same moment by
    // another thread is not lost.
    if (model.onOffChanged.exchange (false, std::memory_order_acq_rel))
        setOnOff (model.isOn.load (std::memory_order_relaxed));

    // An off unit leaves the block as it is, but only after wetRamp has settled, so that a running
    // fade can finish.
    if (! model.isOn.load (std::memory_order_relaxed) && ! wetRamp[0].isSmoothing())
        return;

    eqActive = true;

    // A capacity of 0 would also keep the loop below from ever advancing.
    const int capacity = (int) scratch1.getNumSamples();
    if (capacity <= 0 || block.getNumChannels() == 0)
        return;

    const int numChannels = juce::jmin (2, (int) block.getNumChannels());

    // With a capacity of 512, a block of 1200 samples becomes pieces of 512, 512 and 176, and the
    // coefficients move three times.
    for (int start = 0; start < (int) block.getNumSamples(); start += capacity)
    {
        const int n = juce::jmin (capacity, (int) block.getNumSamples() - start);
        auto part = block.getSubBlock ((size_t) start, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);
        auto dry = scratch1.getSubBlock (0, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);

        // The dry copy must be taken before the filters, which overwrite part in place.
        captureDry (part, dry);
        updateCoefficients();

        if (onOffGain.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                // Stepped outside the channel loop: both channels get the same gain and stereo
                // does not run the fade twice as fast.
                const float gain = onOffGain.getNextValue();
                for (int c = 0; c < numChannels; ++c)
                    part.getChannelPointer ((size_t) c)[i] *= gain;
            }
        }

        for (int f = 0; f < numFilters; ++f)
        {
            juce::dsp::ProcessContextReplacing<float> filterContext (part);
            filterContext.isBypassed = bypass[(size_t) f] || context.isBypassed;
            filters[(size_t) f].process (filterContext);
        }

        if (displayRequest)
            publishResponse();

        mixDry (part, dry);
    }
}

std::array<float, 4> Vx3BandEQ::highPassDesign (float x, float rate) noexcept
{
    // Position 0 gives 20 Hz, 0.5 about 83.7 Hz and 1 gives 350 Hz, equal steps in x being equal
    // musical intervals.
    const float f = juce::jmax (20.0f * std::pow (17.5f, x), 20.0f);
    return firstOrder (true, std::tan (juce::MathConstants<float>::pi * f / rate));
}

std::array<float, 4> Vx3BandEQ::lowPassDesign (float x, float rate, float top) noexcept
{
    // With top at 20000, position 0.5 gives 2000 x sqrt (10), about 6325 Hz.
    const float f = juce::jlimit (20.0f, 0.5f * rate, 2000.0f * std::pow (top / 2000.0f, x));
    return firstOrder (false, std::tan (juce::MathConstants<float>::pi * f / rate));
}

std::array<float, 6> Vx3BandEQ::bandDesign (int filter, float x, float gain, float rate, float top) noexcept
{
    // Gain -1 to 1 spans -12 to 12 dB: 0.5 is 6 dB, a factor of about 1.995.
    const float gainFactor = std::pow (10.0f, 12.0f * gain / 20.0f);

    if (filter == lowShelf)
        return ArrayCoefficients::makeLowShelf (rate, juce::jmax (25.0f * std::pow (20.0f, x), 20.0f), 0.75f, gainFactor);
    if (filter == peak)
        return ArrayCoefficients::makePeakFilter (rate, juce::jmax (220.0f * std::pow (25.0f, x), 20.0f), 0.71f, gainFactor);
    // Any index other than lowShelf and peak ends up here, so callers must pass one of the three
    // band filters. With top at 20000, x 0.5 gives about 5477 Hz.
    return ArrayCoefficients::makeHighShelf (rate, juce::jlimit (20.0f, 0.5f * rate, 1500.0f * std::pow (top / 1500.0f, x)),
                                             0.75f, gainFactor);
}

// Builds its own designs and touches no ramp or filter of an engine, so the curve shows the
// settings at once, without a glide.
void Vx3BandEQ::responseOf (const EqData& unit, double* out)
{
    using G = EqData::Group;
    constexpr float rate = 44100.0f;
    const float top = juce::jmin (0.499f * rate, 20000.0f);
    const auto value = [&unit] (int group, float fallback)
    {
        return vxdsp::finiteOr (unit.mod[(size_t) group].value.load (std::memory_order_relaxed), fallback);
    };

    std::array<double, numDisplayPoints> frequencies, magnitudes;
    for (int i = 0; i < numDisplayPoints; ++i)
    {
        frequencies[(size_t) i] = 20.0 * std::pow (1050.0, (double) i / (double) numDisplayPoints);
        out[i] = 1.0;
    }

    // Filters in series multiply their magnitudes, 0.5 and 0.5 giving 0.25, which is why out has
    // to start at 1.
    const auto apply = [&] (const auto& design)
    {
        const juce::dsp::IIR::Coefficients<float> c (design);
        c.getMagnitudeForFrequencyArray (frequencies.data(), magnitudes.data(), (size_t) numDisplayPoints, (double) rate);
        for (int i = 0; i < numDisplayPoints; ++i)
            out[i] *= magnitudes[(size_t) i];
    };

    const float hp = juce::jlimit (0.0f, 1.0f, vxdsp::finiteOr (unit.highPass.load (std::memory_order_relaxed), 0.0f));
    const float lp = juce::jlimit (0.0f, 1.0f, vxdsp::finiteOr (unit.lowPass.load (std::memory_order_relaxed), 1.0f));
    if (hp > 0.0f)
        apply (highPassDesign (hp, rate));

    struct Band { int filter, gainGroup, freqGroup; };
    for (const auto& b : { Band { lowShelf, G::LowGain, G::LowFreq }, Band { peak, G::MidGain, G::MidFreq },
                           Band { highShelf, G::HighGain, G::HighFreq } })
        apply (bandDesign (b.filter, juce::jlimit (0.00000001f, 0.999999f, value (b.freqGroup, 0.5f)),
                           juce::jlimit (-0.999999f, 0.999999f, value (b.gainGroup, 0.0f)), rate, top));

    if (lp < 1.0f)
        apply (lowPassDesign (lp, rate, top));
}

void Vx3BandEQ::publishResponse() noexcept
{
    // The model receives all 256 values: the first 80 carry the curve and the rest stay 0.
    std::fill (product.begin(), product.end(), 0.0);
    std::fill (product.begin(), product.begin() + numDisplayPoints, 1.0);

    // A NaN fails both comparisons and leaves the filter out of the curve, in line with the
    // fallbacks in updateCoefficients.
    const bool withHighPass = model.highPass.load (std::memory_order_relaxed) > 0.0f;
    const bool withLowPass = model.lowPass.load (std::memory_order_relaxed) < 1.0f;

    for (int f = 0; f < numFilters; ++f)
    {
        if ((f == highPass && ! withHighPass) || (f == lowPass && ! withLowPass))
            continue;

        filters[(size_t) f].state->getMagnitudeForFrequencyArray (queryFrequencies.data(), magnitudes.data(),
                                                                  (size_t) numDisplayPoints, (double) sampleRate);
        for (int i = 0; i < numDisplayPoints; ++i)
            product[(size_t) i] *= magnitudes[(size_t) i];
    }

    // A busy display lock keeps the request for the next block.
    if (model.publishResponse (product.data(), (int) product.size()))
        displayRequest = false;
}
