/*
 * Hands the scale tree to the scaler and fixes the order of iteration.
 */
#include "engine/midifx/models/MidiFxModels.h"

MidiFxModels::MidiFxModels (juce::ValueTree scaleTree)
    : scale (scaleTree),
      routingOrder { &oct, &harmonizer, &noteChance, &noteEcho, &scale, &transp, &velo, &arp }
{
}
