/*
 * Builds a processor and checks the name and MIDI abilities it reports to a host.
 */
#include <gtest/gtest.h>
#include "core/TorvinAudioProcessor.h"

TEST (ProcessorIdentity, AnswersAsTheInstrument)
{
    TorvinAudioProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("TORVIN"));
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
}
