#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the three-band EQ unit (rack type 17); its ids start with
// "fx_eq3_". It keeps and searches an id list of its own.
class EqData : public FxDataModelBase
{
public:
    // Modulatable parameters in slot-id order; the index into `mod`.
    enum Group : int
    {
        LowGain,
        MidGain,
        HighGain,
        LowFreq,
        MidFreq,
        HighFreq,
        NumGroups
    };

    static constexpr int responseSize = 256;
    static constexpr const char* stateType = "AudioFX_EQ3";

    EqData();
    ~EqData() override = default;

    void initialise() override;
    bool handlesParameter (const juce::String& id, float value) override;

    // Audio thread: copies up to responseSize values (the rest become 0) and
    // raises responseUpdated. Never waits: returns false, leaving the table
    // as it was, when the display lock is busy.
    bool publishResponse (const double* values, int numValues) noexcept;

    // Message thread: copies the table into dest and clears responseUpdated;
    // false when nothing new was published.
    bool takeResponse (std::array<double, responseSize>& dest);
    // Message thread: copies the table whether or not it is new and clears
    // responseUpdated; false when nothing has been published yet.
    bool readResponse (std::array<double, responseSize>& dest);

    // The EQ's own id list (filled by initialise, searched by handlesParameter);
    // parameterIds is a copy, so a position means the same id in both.
    const juce::StringArray& getEqParameterIds() const noexcept { return eqParameterIds; }

    // The 24 modulation-slot ids in their fixed order (filled by initialise).
    const juce::StringArray& getModSlotIds() const noexcept { return modSlotIds; }

    std::atomic<float> highPass { 0.0f }; // "fx_eq3_hp"
    std::atomic<float> lowPass { 1.0f };  // "fx_eq3_lp"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

    std::atomic<bool> responseUpdated { true };

private:
    void clearModulation() noexcept;

    juce::StringArray modSlotIds;
    juce::StringArray eqParameterIds;
    std::array<double, responseSize> responseCurve {};
    bool published = false;
    juce::CriticalSection displayLock;

    JUCE_DECLARE_NON_COPYABLE (EqData)
};
