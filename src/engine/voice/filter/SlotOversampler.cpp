/*
 * Supplies the lanes that take a slot's audio and cutoff to twice the rate and bring the audio
 * back, and keeps the buffers and filter states these lanes work on. It runs no filter itself: the
 * caller collects lanes, hands them to the half-band kernel and then calls the matching finish
 * method. Rows 0 and 1 of the buffer and of the up states belong to the audio, row 2 to the
 * cutoff.
 */
#include "engine/voice/filter/SlotOversampler.h"

#include <cstring>

namespace
{
// The framework's 2x polyphase IIR stage at its default quality: the
// transition widths and stop-band levels of its first stage.
vxdsp::HalfBandLanes::Coefficients design (float transitionWidth, float stopbandDb)
{
    using Design = juce::dsp::FilterDesign<float>;
    auto structure = Design::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);

    vxdsp::HalfBandLanes::Coefficients c;
    auto add = [&c] (float alpha)
    {
        // Stages past maxStages are left out, so the array cannot be overrun.
        if (c.numStages < vxdsp::HalfBandLanes::maxStages)
            c.alpha[c.numStages++] = alpha;
    };

    for (int i = 0; i < structure.directPath.size(); ++i)
        add (structure.directPath.getObjectPointer (i)->coefficients[0]);
    // Starts at 1 because the first element of the delayed path is the plain one-sample delay, not
    // an all-pass stage with an alpha.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        add (structure.delayedPath.getObjectPointer (i)->coefficients[0]);
    return c;
}
} // namespace

const vxdsp::HalfBandLanes::Coefficients& SlotOversampler::upCoefficients()
{
    // Designed on the first call and kept; prepare makes that call, so later ones from the audio
    // thread only fetch the reference.
    static const auto c = design (0.12f * 0.5f, -70.0f);
    return c;
}

const vxdsp::HalfBandLanes::Coefficients& SlotOversampler::downCoefficients()
{
    static const auto c = design (0.15f * 0.5f, -60.0f);
    return c;
}

void SlotOversampler::prepare (int maxBlockSize)
{
    // The designs are made here, off the audio thread.
    upCoefficients();
    downCoefficients();

    maxBlock = juce::jmax (1, maxBlockSize);
    upBlock = upMemory.allocateBlock ((size_t) maxUpLanes, (size_t) (2 * maxBlock));

    // Covers the cutoff's row as well, which resetAudio leaves alone.
    for (auto& s : upStates)
        std::fill (std::begin (s), std::end (s), 0.0f);
    resetAudio();
}

void SlotOversampler::resetAudio() noexcept
{
    for (int c = 0; c < 2; ++c)
        std::fill (std::begin (upStates[c]), std::end (upStates[c]), 0.0f);
    for (auto& s : downStates)
        std::fill (std::begin (s), std::end (s), 0.0f);
}

// Audio lanes come first and the cutoff lane last, so `lanes` needs room for maxUpLanes. Zero
// channels gives the cutoff lane alone, a null cutoff the audio lanes alone; one channel plus a
// cutoff returns 2.
int SlotOversampler::addUpLanes (vxdsp::HalfBandLanes::Lane* lanes, const juce::dsp::AudioBlock<float>& audio,
                                 int channelsToUse, const float* cutoff, int n) noexcept
{
    const int channels = juce::jlimit (0, juce::jmin (2, (int) audio.getNumChannels()), channelsToUse);
    int count = 0;

    for (int c = 0; c < channels; ++c)
        lanes[count++] = { audio.getChannelPointer ((size_t) c), upBlock.getChannelPointer ((size_t) c), upStates[c] };

    if (cutoff != nullptr && n > 0)
        lanes[count++] = { cutoff, upBlock.getChannelPointer (2), upStates[2] };

    return count;
}

void SlotOversampler::finishUp() noexcept
{
    const int stages = upCoefficients().numStages;
    for (auto& s : upStates)
        vxdsp::HalfBandLanes::snapToZero (s, stages);
}

void SlotOversampler::finishCutoffUp() noexcept
{
    vxdsp::HalfBandLanes::snapToZero (upStates[2], upCoefficients().numStages);
}

juce::dsp::AudioBlock<float> SlotOversampler::getUpAudio (int n) noexcept
{
    // A view of the buffer, not a copy: n may not exceed the prepared block size, and the next
    // up-sampling overwrites it.
    return upBlock.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) (2 * n));
}

int SlotOversampler::addDownLanes (vxdsp::HalfBandLanes::Lane* lanes, const juce::dsp::AudioBlock<float>& audio,
                                   int channelsToUse) noexcept
{
    const int channels = juce::jlimit (0, juce::jmin (2, (int) audio.getNumChannels()), channelsToUse);

    for (int c = 0; c < channels; ++c)
        lanes[c] = { upBlock.getChannelPointer ((size_t) c), audio.getChannelPointer ((size_t) c), downStates[c] };

    return channels;
}

void SlotOversampler::finishDown() noexcept
{
    // Counts the stages only; the delayed path's last output, stored after them, is not snapped.
    const int stages = downCoefficients().numStages;
    for (auto& s : downStates)
        vxdsp::HalfBandLanes::snapToZero (s, stages);
}

bool SlotOversampler::audioStatesEqual() const noexcept
{
    return std::memcmp (upStates[0], upStates[1], sizeof (upStates[0])) == 0
           && std::memcmp (downStates[0], downStates[1], sizeof (downStates[0])) == 0;
}

void SlotOversampler::copyFirstAudioStates() noexcept
{
    std::memcpy (upStates[1], upStates[0], sizeof (upStates[0]));
    std::memcpy (downStates[1], downStates[0], sizeof (downStates[0]));
}
