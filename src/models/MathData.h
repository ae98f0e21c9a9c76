#pragma once

#include "models/VxDataModelBase.h"

struct MathUnitParams
{
    std::atomic<bool> active { false };
    std::atomic<int32_t> source1 { 0 };
    std::atomic<int32_t> source2 { 0 };
    std::atomic<int32_t> operation { 0 };
    // The unit's output as the voice engine leaves it after a block, for the
    // editor's math panel.
    std::atomic<float> displayValue { 0.0f };
};

// The two math units: each combines two modulation sources with an operation.
class MathData : public VxDataModelBase
{
public:

    MathData();
    ~MathData() override;

    void initialise() override;
    // A source change: the unit is active while either source is set.
    void updateModulationFlags (int group, int unit) override;
    void updateActiveFlag (int unit) noexcept;

    MathUnitParams mathUnits[2];

private:
    JUCE_DECLARE_NON_COPYABLE (MathData)
};
