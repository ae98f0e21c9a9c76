#pragma once

class SynthGlobalData;
class OscData;
class FilterData;
class EnvData;
class LfoData;
class StepSeqData;
class SahData;
class MathData;
class MacroData;

// The data models the voice engine reads, handed to the synthesiser and to
// each voice as one set. A model left out (nullptr) is not read: the
// modulators that need one run on a default model of their own.
struct VoiceModels
{
    SynthGlobalData* global = nullptr;
    OscData* osc = nullptr;
    FilterData* filter = nullptr;
    EnvData* env = nullptr;
    LfoData* lfo = nullptr;
    StepSeqData* stepSeq = nullptr;
    SahData* sah = nullptr;
    MathData* math = nullptr;
    MacroData* macro = nullptr;
};
