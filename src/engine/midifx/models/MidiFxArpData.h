#pragma once

#include "engine/midifx/models/MidiFxArpUnitRecord.h"
#include "models/MidiFxDataModelBase.h"

// Arpeggiator: the module switch and two units with their 32-step patterns.
class MidiFxArpData : public MidiFxDataModelBase
{
public:
    static constexpr const char* stateType = "MidiFX_Arp";
    static constexpr int numUnits = 2;
    static constexpr int idsPerUnit = 273;

    MidiFxArpData() = default;

    void initialise() override;
    void writeToState() override;

    // Reads the step note masks of both units from the "arp_master" tree.
    // Missing units, steps or properties read as clear flags.
    void loadStepNotes (const juce::ValueTree& arpTree);

    // Sets transportStopped of both units (the block in which the host stops).
    void signalTransportStopped() noexcept;

    // The module switch under the name the engine uses.
    std::atomic<bool>& arpOn { enabled };

    std::array<MidiFxArpUnitRecord, numUnits> units;

    // Host position in quarter notes; negative while the transport is stopped.
    std::atomic<float> hostPosition { -1.0f };
    std::atomic<float>& songPosition { hostPosition };

    juce::CriticalSection arpLock;

protected:
    juce::ValueTree stateTreeFor (const ModelField& row) override;

private:
    // The table rows of one unit (unitNumber 1 or 2).
    void addUnitFields (std::vector<ModelField>& rows, MidiFxArpUnitRecord& u, int unitNumber);
    void writeNoteGrid (MidiFxArpUnitRecord& u, int unitNumber);
};
