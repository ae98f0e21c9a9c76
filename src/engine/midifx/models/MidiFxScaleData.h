#pragma once

#include <array>
#include "models/MidiFxDataModelBase.h"

// Scaler unit: root, root shift and the twelve-entry scale map. The map arrives
// as text ("SCALE:" and twelve numbers) on the message thread and waits in the
// pending table until the engine takes it.
class MidiFxScaleData : public MidiFxDataModelBase,
                        public juce::ValueTree::Listener
{
public:
    static constexpr const char* stateType = "MidiFX_Scale";
    static constexpr int tableSize = 12;
    static constexpr const char* defaultText = "SCALE:0 1 2 3 4 5 6 7 8 9 10 11";
    using Table = std::array<int32_t, tableSize>;

    explicit MidiFxScaleData (juce::ValueTree scaleTree);
    ~MidiFxScaleData() override;

    void initialise() override;
    void writeToState() override;

    // Message thread. Reads the map from the text: the first six characters are
    // skipped, every further token's leading integer is held to -1..12, the first
    // twelve fill the map and missing entries become 0.
    void setScaleTableText (const juce::String& text);

    // Audio thread: when a new map waits, copies it into dest, clears
    // tableChanged and answers true. Never blocks: when the editor holds the
    // lock the map stays pending for a later block.
    bool takePendingTable (Table& dest) noexcept;

    juce::String getScaleTableText() const;
    Table getPendingTable() const;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    static Table identityTable() noexcept;
    // Pure parser behind setScaleTableText.
    static Table parseScaleText (const juce::String& text) noexcept;

    std::atomic<float> root { 0.0f };      // 0..11
    std::atomic<bool> rootShift { false };
    std::atomic<bool> rootChanged { true };
    std::atomic<bool> tableChanged { true };

private:
    juce::ValueTree scaleTree;
    Table pendingTable;       // guarded by lock
    juce::String tableText;   // guarded by lock
};
