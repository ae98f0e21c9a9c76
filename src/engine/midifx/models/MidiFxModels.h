#pragma once

#include <array>

#include "engine/midifx/models/MidiFxArpData.h"
#include "engine/midifx/models/MidiFxHarmonizerData.h"
#include "engine/midifx/models/MidiFxNoteChanceData.h"
#include "engine/midifx/models/MidiFxNoteEchoData.h"
#include "engine/midifx/models/MidiFxOctData.h"
#include "engine/midifx/models/MidiFxScaleData.h"
#include "engine/midifx/models/MidiFxTranspData.h"
#include "engine/midifx/models/MidiFxVeloData.h"

// The data models of the eight MIDI-effect units, owned together. Iterating
// gives them in the order in which parameter changes are offered to them,
// which is their declaration order.
class MidiFxModels
{
public:
    static constexpr int numModels = 8;

    // The scaler's model listens to the scale tree.
    explicit MidiFxModels (juce::ValueTree scaleTree);

    MidiFxOctData oct;
    MidiFxHarmonizerData harmonizer;
    MidiFxNoteChanceData noteChance;
    MidiFxNoteEchoData noteEcho;
    MidiFxScaleData scale;
    MidiFxTranspData transp;
    MidiFxVeloData velo;
    MidiFxArpData arp;

    auto begin() const noexcept { return routingOrder.begin(); }
    auto end() const noexcept { return routingOrder.end(); }

private:
    const std::array<MidiFxDataModelBase*, numModels> routingOrder;

    JUCE_DECLARE_NON_COPYABLE (MidiFxModels)
};
