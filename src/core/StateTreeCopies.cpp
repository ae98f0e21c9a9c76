/*
 * Keeps XML copies of the followed value trees, plus a header element, so that state can be
 * assembled without reading the live trees. Followers pass tree changes to refresh(), which copies
 * at once or, inside a batch, leaves marks for endBatch(). The lock guards the copies and the
 * header, but not the growth of the follower list, so sources have to be added before another
 * thread reads.
 */
#include "core/StateTreeCopies.h"

// Listens on the caller's own ValueTree object, which must outlive the follower. Holding a
// reference rather than a second ValueTree is what lets valueTreeRedirected report that the object
// was assigned another tree.
class StateTreeCopies::Follower : private juce::ValueTree::Listener
{
public:
    Follower (StateTreeCopies& ownerToUse, juce::ValueTree& treeToFollow, bool copied)
        : tree (treeToFollow), isCopied (copied), owner (ownerToUse)
    {
        tree.addListener (this);
    }

    ~Follower() override { tree.removeListener (this); }

    juce::ValueTree& tree;
    // When false, copy stays null and the readers skip this follower; its changes only renew the
    // header.
    const bool isCopied;
    std::unique_ptr<juce::XmlElement> copy; // guarded by the owner's lock
    bool dirty = false;

private:
    void changed() { owner.refresh (*this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { changed(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { changed(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { changed(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { changed(); }
    void valueTreeRedirected (juce::ValueTree&) override { changed(); }

    StateTreeCopies& owner;
};

StateTreeCopies::StateTreeCopies (HeaderWriter headerWriter) : writeHeader (std::move (headerWriter)) {}

StateTreeCopies::~StateTreeCopies() = default;

void StateTreeCopies::add (juce::ValueTree& tree)
{
    followers.push_back (std::make_unique<Follower> (*this, tree, true));
    refresh (*followers.back());
}

void StateTreeCopies::addHeaderSource (juce::ValueTree& tree)
{
    followers.push_back (std::make_unique<Follower> (*this, tree, false));
    refreshHeader();
}

// Ignores an open batch and clears its marks, so endBatch() repeats the work only for changes that
// come afterwards.
void StateTreeCopies::refreshAll()
{
    for (auto& follower : followers)
    {
        auto copy = follower->isCopied && follower->tree.isValid() ? follower->tree.createXml() : nullptr;
        const juce::ScopedLock sl (lock);
        // The old copy ends up in the local variable, which is destroyed after the lock is
        // released.
        std::swap (follower->copy, copy);
        follower->dirty = false;
    }
    refreshHeader();
}

void StateTreeCopies::beginBatch() { ++batchDepth; }

void StateTreeCopies::endBatch()
{
    jassert (batchDepth > 0);
    // Only the outermost end does the work: after two begins, the first end leaves depth 1 and
    // returns.
    if (--batchDepth > 0)
        return;

    // Each marked tree, then the header once.
    for (auto& follower : followers)
    {
        if (follower->dirty && follower->isCopied)
            copyTree (*follower);
        follower->dirty = false;
    }
    if (headerDirty)
        refreshHeader();
}

void StateTreeCopies::refresh (Follower& follower)
{
    if (batchDepth > 0)
    {
        follower.dirty = true;
        // Any followed tree may feed the header, so a copied tree marks it too. Ten changes to one
        // tree in a batch cost one copy and one header.
        headerDirty = true;
        return;
    }

    if (! follower.isCopied)
    {
        refreshHeader();
        return;
    }

    copyTree (follower);
    refreshHeader();
}

void StateTreeCopies::copyTree (Follower& follower)
{
    // Copied outside the lock: a reader waits only for the swap.
    auto copy = follower.tree.isValid() ? follower.tree.createXml() : nullptr;
    {
        const juce::ScopedLock sl (lock);
        std::swap (follower.copy, copy);
        follower.dirty = false;
    }
}

void StateTreeCopies::refreshHeader()
{
    juce::XmlElement fresh ("header");
    // The callback runs without the lock, so readers do not wait for it. With no callback the
    // header stays empty.
    if (writeHeader)
        writeHeader (fresh);

    const juce::ScopedLock sl (lock);
    header = std::move (fresh);
    headerDirty = false;
}

void StateTreeCopies::appendHeaderTo (juce::XmlElement& state) const
{
    const juce::ScopedLock sl (lock);
    // An attribute the state already has under the same name is overwritten by the header's value.
    for (int i = 0; i < header.getNumAttributes(); ++i)
        state.setAttribute (header.getAttributeName (i), header.getAttributeValue (i));
}

juce::String StateTreeCopies::treeProperty (const juce::String& treeType, const juce::Identifier& property) const
{
    const juce::ScopedLock sl (lock);
    // The first match in the order of adding answers, even if it lacks the property; the result is
    // then empty.
    for (const auto& follower : followers)
        if (follower->copy != nullptr && follower->copy->hasTagName (treeType))
            return follower->copy->getStringAttribute (property);
    return {};
}

void StateTreeCopies::appendTreesTo (juce::XmlElement& state) const
{
    const juce::ScopedLock sl (lock);
    // The state takes ownership of its children, so it gets a duplicate and the kept copy remains
    // for the next reader.
    for (const auto& follower : followers)
        if (follower->copy != nullptr)
            state.addChildElement (new juce::XmlElement (*follower->copy));
}
