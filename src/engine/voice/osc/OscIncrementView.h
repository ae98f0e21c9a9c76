#pragma once

#include <juce_dsp/juce_dsp.h>

// An eight-channel increment view over two channels, for the pitch core's
// single-channel forms: channel 0 is the first channel, channels 1 to 7 all
// share the second as scratch.
struct OscIncrementView
{
    OscIncrementView (juce::dsp::AudioBlock<float>& twoChannels, size_t numSamples)
    {
        channels[0] = twoChannels.getChannelPointer (0);
        for (size_t c = 1; c < 8; ++c)
            channels[c] = twoChannels.getChannelPointer (1);
        block = juce::dsp::AudioBlock<float> (channels, 8, numSamples);
    }

    float* channels[8] {};
    juce::dsp::AudioBlock<float> block;
};
