#pragma once

#include <array>

#include "engine/fx/models/EqData.h"
#include "engine/fx/models/FxChorusData.h"
#include "engine/fx/models/FxClipData.h"
#include "engine/fx/models/FxCombData.h"
#include "engine/fx/models/FxCompData.h"
#include "engine/fx/models/FxDelayData.h"
#include "engine/fx/models/FxDualCombData.h"
#include "engine/fx/models/FxEnvShaperData.h"
#include "engine/fx/models/FxFlangerData.h"
#include "engine/fx/models/FxFormantData.h"
#include "engine/fx/models/FxFshiftData.h"
#include "engine/fx/models/FxGateData.h"
#include "engine/fx/models/FxGrainDelayData.h"
#include "engine/fx/models/FxGshiftData.h"
#include "engine/fx/models/FxLofiData.h"
#include "engine/fx/models/FxLofiDelayData.h"
#include "engine/fx/models/FxModDelayData.h"
#include "engine/fx/models/FxOdDistData.h"
#include "engine/fx/models/FxPhaserData.h"
#include "engine/fx/models/FxRevDelayData.h"
#include "engine/fx/models/FxReverbData.h"
#include "engine/fx/models/FxSvfData.h"
#include "engine/fx/models/FxTrePanData.h"
#include "engine/fx/models/FxUtilData.h"

// The data models of the effect rack, one per rack type 10 to 33, owned
// together. Iterating gives them in the order in which parameter changes are
// offered to them (FxTypeTable's routing places).
class FxModels
{
public:
    static constexpr int numModels = 24;

    FxModels();

    FxCompData comp;
    FxSvfData svf;
    EqData eq;
    FxFormantData formant;
    FxFshiftData fshift;
    FxGshiftData gshift;
    FxLofiData lofi;
    FxClipData clip;
    FxPhaserData phaser;
    FxChorusData chorus;
    FxFlangerData flanger;
    FxTrePanData trePan;
    FxCombData comb;
    FxDualCombData dualComb;
    FxEnvShaperData envShaper;
    FxDelayData delay;
    FxRevDelayData revDelay;
    FxModDelayData modDelay;
    FxLofiDelayData lofiDelay;
    FxReverbData reverb;
    FxOdDistData odDist;
    FxGrainDelayData grainDelay;
    FxUtilData util;
    FxGateData gate;

    auto begin() const noexcept { return routingOrder.begin(); }
    auto end() const noexcept { return routingOrder.end(); }

    // The host tempo, for the models of the tempo-synced types.
    void setTempo (double bpm) noexcept;

private:
    std::array<FxDataModelBase*, numModels> routingOrder {};

    JUCE_DECLARE_NON_COPYABLE (FxModels)
};
