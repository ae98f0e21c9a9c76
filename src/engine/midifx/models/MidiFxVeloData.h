#pragma once

#include <array>
#include "models/MidiFxDataModelBase.h"

// Velocity unit: random amount, target range and the drawn velocity curve.
// The curve is kept twice: the hand-over copy that the engine takes and the
// state copy that the editor and the state writer read. Both live in fixed
// storage and are exchanged under the base lock.
class MidiFxVeloData : public MidiFxDataModelBase
{
public:
    static constexpr const char* stateType = "MidiFX_Velocity";
    static constexpr int curveSize = 1024;
    using Curve = std::array<float, curveSize>;

    MidiFxVeloData();

    void initialise() override;

    // Message thread. Reads a curve text (the base-64 text of 1024 little-endian
    // float32 values). Decodes into fixed storage whatever the text claims about
    // its size; values are held to 0..1, non-finite ones become 0; points that the
    // text does not cover fall back to the straight line 0..1. A text without a
    // single whole value changes nothing.
    void setCurveFromText (const juce::String& text);

    // The state copy as curve text, non-finite values written as 0.
    juce::String getCurveText() const;

    // Panel hand-over: takes up to curveSize values, cleaned as above.
    void setCurve (const float* values, int numValues);

    // Copy of the state copy for the editor.
    Curve getStateCurve() const;

    // Audio thread: when a new curve waits, copies it into dest, clears
    // curveChanged and answers true. Never blocks: when the editor holds the
    // lock the curve stays pending for a later block.
    bool takeCurve (Curve& dest) noexcept;

    // Decodes a curve text into dest. Answers the number of whole values that
    // the text held (0..curveSize); dest is untouched beyond them.
    static int decodeCurveText (const juce::String& text, Curve& dest) noexcept;

    static float cleanPoint (float v) noexcept
    {
        if (! std::isfinite (v))
            return 0.0f;
        return juce::jlimit (0.0f, 1.0f, v);
    }

    std::atomic<float> randomAmount { 0.0f };
    std::atomic<float> rangeHigh { 1.0f };
    std::atomic<float> rangeLow { 0.0f };
    std::atomic<bool> curveChanged { false };
    const int32_t curvePointCount = curveSize;

private:
    void storeCurve (const Curve& c);   // caller holds lock

    Curve handOverCurve {};   // guarded by lock
    Curve stateCurve {};      // guarded by lock
};
