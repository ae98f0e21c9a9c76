/*
 * Works out a bit mask of the modulation channels in use. The constructor gathers pointers to the
 * plain modulatable parameters once; readChannels then loads their present source numbers and adds
 * those of the filter cutoffs, filter envelopes and math units, which are stored differently. The
 * pointers lead into the models, so the models must outlive this object.
 */
#include "engine/voice/mod/ModChannelReaders.h"

#include "dsp/mod/ModulatableParam.h"
#include "dsp/mod/ModulationRouting.h"
#include "engine/voice/VoiceModels.h"
#include "engine/voice/mod/Torvin_MathEngine.h"
#include "models/EnvData.h"
#include "models/FilterData.h"
#include "models/MathData.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"

#include <initializer_list>

namespace
{
// Each source number is used by itself and guards no other data, so the loads need no ordering
// among them.
constexpr auto relaxed = std::memory_order_relaxed;
constexpr uint32_t ampEnvelopeBit = 1u << (vxdsp::ModSource::env1 - vxdsp::ModSource::firstSignalSource);
} // namespace

ModChannelReaders::ModChannelReaders (const VoiceModels& models)
    : filter (models.filter), math (models.math)
{
    // Parameters are added in a fixed order, so two readers of the same models hold equal lists,
    // which readsSameModelsAs relies on.
    const auto add = [this] (std::initializer_list<const vxdsp::ModulatableParam*> list)
    {
        for (const auto* p : list)
            params.push_back (p);
    };

    if (const auto* g = models.global)
    {
        for (const auto& v : g->vectorOscs)
            add ({ &v.tune, &v.fine, &v.volume, &v.pan });
        for (int i = 0; i < 3; ++i)
            add ({ &g->mixerLevels[i], &g->mixerPans[i] });
        add ({ &g->noiseLevel, &g->noisePan, &g->portamento, &g->modOscControl, &g->modOscControl2,
               &g->vibratoRate, &g->vibratoDelay, &g->vibratoFade, &g->vectorX, &g->vectorY,
               &g->pathGlobalTime, &g->rotationFreeSpeed, &g->rotationWidth });
        for (const auto& d : g->vibratoDepths)
            add ({ &d });
    }

    if (const auto* o = models.osc)
        for (const auto& u : o->units)
            add ({ &u.tune, &u.fine, &u.pulseWidth, &u.detune, &u.width, &u.waveMorph, &u.edge, &u.pdX, &u.pdY,
                   &u.pdYRange, &u.pluckTreble, &u.pluckPosition, &u.pluckBody, &u.pluckDecay });

    if (const auto* e = models.env)
        for (const auto& envelope : e->envelopes)
            add ({ &envelope.attack, &envelope.decay, &envelope.sustain, &envelope.release });

    if (filter != nullptr)
    {
        add ({ &filter->cutoffLink, &filter->parallelBalance });
        for (const auto& slot : filter->filters)
            add ({ &slot.resonance, &slot.envDepth });
    }
}

// The first signal source maps to bit 0, the next to bit 1 and so on; the early return keeps the
// shift count from going negative.
uint32_t ModChannelReaders::bitOfSource (int source) noexcept
{
    if (source < vxdsp::ModSource::firstSignalSource)
        return 0;
    return 1u << (vxdsp::ModSource::clampSource (source) - vxdsp::ModSource::firstSignalSource);
}

uint32_t ModChannelReaders::readChannels() const noexcept
{
    // The amplitude envelope counts as read even when no parameter is routed to it.
    uint32_t bits = ampEnvelopeBit;

    for (const auto* p : params)
        bits |= bitOfSource (p->source1.load (relaxed)) | bitOfSource (p->source2.load (relaxed));

    if (filter != nullptr)
        for (const auto& slot : filter->filters)
        {
            for (const auto& s : slot.cutoff.sources)
                bits |= bitOfSource (s.load (relaxed));
            // The slot's envelope number counts up from the amplitude envelope: 0 is that
            // envelope's own bit, 2 the bit two places above. The clamp keeps a stray number
            // within the four envelopes.
            bits |= ampEnvelopeBit << juce::jlimit (0, 3, (int) slot.envSource.load (relaxed));
        }

    if (math != nullptr)
        for (int j = 0; j < Torvin_MathEngine::numUnits; ++j)
        {
            const auto& unit = math->mathUnits[j];

            // An active unit's channel is kept written: an inactive one leaves it as it was.
            if (unit.active.load (relaxed))
                bits |= bitOfSource (vxdsp::ModSource::math1 + j);

            // Both inputs are counted whether or not the unit is active; only the unit's own
            // channel depends on that.
            for (const int s : { (int) unit.source1.load (relaxed), (int) unit.source2.load (relaxed) })
            {
                // A negative channel means the input takes no modulation channel, and it must not
                // reach the shift.
                const int channel = Torvin_MathEngine::channelForSource (juce::jlimit (0, Torvin_MathEngine::maxSource, s));
                if (channel >= 0)
                    bits |= 1u << channel;
            }
        }

    return bits;
}
