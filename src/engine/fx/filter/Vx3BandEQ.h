#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"

#include <array>

class EqData;

// The rack's three-band EQ (type 17): a first-order high-pass, a low shelf, a
// mid peak, a high shelf and a first-order low-pass in series. The high-pass
// and low-pass switch themselves out at their end positions. After every
// coefficient change the overall magnitude response is published for the
// unit's display.
class Vx3BandEQ : public VxRackFx_ProcBase
{
public:
    using Filter = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;

    enum FilterIndex
    {
        highPass = 0,
        lowShelf,
        peak,
        highShelf,
        lowPass,
        numFilters
    };

    static constexpr int numDisplayPoints = 80;

    explicit Vx3BandEQ (EqData* model);
    ~Vx3BandEQ() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override {}

    bool isFilterBypassed (int index) const noexcept { return bypass[(size_t) juce::jlimit (0, numFilters - 1, index)]; }
    const juce::dsp::IIR::Coefficients<float>& getCoefficients (int index) const noexcept
    {
        return *filters[(size_t) juce::jlimit (0, numFilters - 1, index)].state;
    }
    float getTopFrequency() const noexcept { return highShelfRange[1]; }
    double getDisplayFrequency (int i) const noexcept { return displayFrequencies[(size_t) juce::jlimit (0, numDisplayPoints - 1, i)]; }

    // The response the unit's display draws of its own settings (without
    // modulation) at the display frequencies for a 44100 Hz rate: what it
    // shows while no engine has published one. Writes numDisplayPoints values.
    static void responseOf (const EqData& unit, double* out);

    // The designs of the filters from their normalised positions at a rate;
    // top is the upper end of the high shelf's and the low-pass's ranges.
    static std::array<float, 4> highPassDesign (float x, float rate) noexcept;
    static std::array<float, 4> lowPassDesign (float x, float rate, float top) noexcept;
    static std::array<float, 6> bandDesign (int filter, float x, float gain, float rate, float top) noexcept;

private:
    void initialiseFilters();
    void updateCoefficients();
    float modulated (int group) const noexcept;
    void publishResponse() noexcept;

    EqData& model;
    bool eqActive = false;
    float sampleRate = 44100.0f;

    std::array<Filter, numFilters> filters;
    std::array<bool, numFilters> bypass {};

    float highPassRange[2] { 20.0f, 350.0f };
    float lowShelfRange[2] { 25.0f, 500.0f };
    float peakRange[2] { 220.0f, 5500.0f };
    float highShelfRange[2] { 1500.0f, 16000.0f };
    float lowPassRange[2] { 2000.0f, 20000.0f };

    LinearRamp lowGain, midGain, highGain;
    LinearRamp lowFreq, midFreq, highFreq;
    LinearRamp highPassPos, lowPassPos;
    LinearRamp onOffGain;

    bool displayRequest = false;
    std::array<double, numDisplayPoints> displayFrequencies {};
    std::array<double, numDisplayPoints> queryFrequencies {};
    std::array<double, 256> magnitudes {};
    std::array<double, 256> product {};

    JUCE_DECLARE_NON_COPYABLE (Vx3BandEQ)
};
