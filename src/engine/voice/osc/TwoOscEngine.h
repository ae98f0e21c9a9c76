#pragma once

#include "engine/voice/osc/OscGainBlocks.h"
#include "dsp/phase/LfoPhasor.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "engine/voice/osc/OscPitchCore.h"
#include "engine/voice/osc/SawPulseMorph.h"
#include "engine/voice/osc/OscRenderContext.h"

#include <juce_dsp/juce_dsp.h>

class OscData;
class SynthGlobalData;

// One oscillator of the "2OSC + SUB" mode for one voice: a saw/pulse morph
// (unit 0 and 1, unit 1 optionally hard-synced to unit 0) or the sub
// oscillator (unit 2: triangle or square following a unit an octave or two
// down). Writes the same wave into both channels of its output pair, scaled
// by its mixer level and pan and by 0.3.
class TwoOscEngine : public OscGainBlocks
{
public:
    explicit TwoOscEngine (OscData* oscData);
    TwoOscEngine (OscData* oscData, juce::int64 randomSeed);

    void prepare (const juce::dsp::ProcessSpec& spec);

    void startNote (const SynthGlobalData& globalData, float note, float previousNote,
                    double tuningRatio, int unitIndex) noexcept;

    void setTuningRatio (double ratio) noexcept { pitch.setTuningRatio (ratio); }
    OscPitchCore& getPitchCore() noexcept { return pitch; }

    // With vibratoWave false the context's vibrato block holds the LFO's
    // phases (the first unit fills it so) and every unit reads them as phases.
    // Without publishForSync the first unit leaves its phases and increments
    // out of the increment block's channels 1 and 2, for a block in which the
    // second does not sync. With underAmpEnvelope the unit's output is
    // multiplied by the context's amplitude envelope.
    void renderBlock (juce::dsp::AudioBlock<float> output, const OscRenderContext& context,
                      juce::dsp::AudioBlock<float> pulseScratch, int unitIndex, bool sync, bool isSub,
                      bool vibratoWave = true, bool publishForSync = true, bool underAmpEnvelope = false) noexcept;

    // Whether this unit's vibrato is not expected to read the LFO in the next
    // block; when no unit's is, the voice renders with vibratoWave false.
    bool vibratoStaysIdle (const SynthGlobalData& globalData, int unitIndex) const noexcept;

    // Per-sample left/right gains of mixer slot unitIndex + 1 into the gain block.
    void computeGains (const juce::dsp::AudioBlock<float>& modBlock,
                       const juce::dsp::AudioBlock<float>& noteSources,
                       const SynthGlobalData& globalData, int numSamples, int unitIndex) noexcept;

    float getPhase() const noexcept { return phase; }

private:
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
    juce::Random random;
    SawPulseMorph morph;
    float phase = 0.0f;
    float firstIncrement = 0.0001f;
    float firstIncrements[8] {};
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> pulseWidth;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> waveMorph;
    OscPitchCore pitch;
    OscData* units = nullptr;
    // Own gain and pan storage, used until the voice hands over its blocks.
};
