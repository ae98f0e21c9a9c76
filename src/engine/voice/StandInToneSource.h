#pragma once

class SynthGlobalData;

// Minimal stand-in for the oscillator section until the oscillator engines
// are wired in: one sine per voice at the note's pitch with transpose, fine
// tune, pitch bend (its up and down ranges) and the microtuning ratio.
class StandInToneSource
{
public:
    static constexpr float level = 0.3f;

    void prepare (double sampleRate) noexcept;
    void startNote (int note, double tuningRatio) noexcept;
    // A legato change: the pitch moves, the phase runs on.
    void changeNote (int note, double tuningRatio) noexcept;
    void setTuningRatio (double ratio) noexcept { tuningRatio = ratio; }

    // Frequency in Hz for the current note and pitch settings.
    double currentFrequency (const SynthGlobalData* globalData) const noexcept;

    // Writes n samples of the tone into both channels (replacing).
    void renderBlock (float* left, float* right, int n, const SynthGlobalData* globalData) noexcept;

private:
    double sampleRate = 44100.0;
    double phase = 0.0;
    double tuningRatio = 1.0;
    int note = 60;
};
