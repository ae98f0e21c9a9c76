#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The wanted order of the effects rack. The rack panel and the state reader
// hand in the order text; the rack host picks up a changed list on its next
// block.
class FxRackOrder
{
public:
    FxRackOrder();

    // Stores a new order text and parses its rack types. Message thread.
    void setOrderText (const juce::String& text);

    juce::String getOrderText() const;
    juce::Array<int> getWantedTypes() const;

    // The rack types an order text asks for: the first 8 characters
    // ("FxChain:") are skipped, the rest is split at blanks, tabs, CR and LF
    // (every separator ends a token), and each token's leading integer
    // divided by 10 is one entry. Numbers that are no rack type (10..34) and
    // repeats are dropped.
    static juce::Array<int> parseOrderText (const juce::String& text);

    juce::CriticalSection& getLock() noexcept { return lock; }

    // Audio thread: when the lock is free, clears pending and copies the
    // wanted list into dest (whose storage the caller reserves). Returns false
    // and changes nothing when the lock is busy.
    bool tryTakeWantedTypes (juce::Array<int>& dest);

    // Set when the wanted list changed or the host was re-prepared; cleared by
    // the rack host when it rebuilds its chain.
    std::atomic<bool> pending { false };

private:
    juce::String orderText;
    juce::Array<int> wantedTypes;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxRackOrder)
};
