#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>
#include <vector>

// Parsed copies of the trees a state holds, refreshed on the thread that
// changes a tree (the message thread, or the constructing thread before the
// instance is shared), so that a host thread can write a state from the copies
// while the trees themselves stay with the message thread. The lock is held
// only while a copy is swapped in or read out.
class StateTreeCopies
{
public:
    // Writes the state's leading attributes from the trees; run where a tree changes.
    using HeaderWriter = std::function<void (juce::XmlElement&)>;

    explicit StateTreeCopies (HeaderWriter headerWriter);
    ~StateTreeCopies();

    // Follows a tree member (its address must stay); copies are appended in
    // the order the trees were added.
    void add (juce::ValueTree& tree);
    // Follows a tree the header reads but that is not copied into the state.
    void addHeaderSource (juce::ValueTree& tree);

    // Tree-owning thread: copies every tree and the header again.
    void refreshAll();

    // While a batch is open, changes only mark their tree; closing the last
    // batch copies each marked tree once.
    void beginBatch();
    void endBatch();

    // Any thread: the header's attributes, in order.
    void appendHeaderTo (juce::XmlElement& state) const;
    // Any thread: a copy of each valid tree as a child, in order.
    void appendTreesTo (juce::XmlElement& state) const;
    // Any thread: a property of the copied tree of that type, as text.
    juce::String treeProperty (const juce::String& treeType, const juce::Identifier& property) const;

private:
    class Follower;

    void refresh (Follower& follower);
    void copyTree (Follower& follower);
    void refreshHeader();

    HeaderWriter writeHeader;
    std::vector<std::unique_ptr<Follower>> followers;
    juce::XmlElement header { "header" };
    int batchDepth = 0;
    bool headerDirty = false;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (StateTreeCopies)
};
