#pragma once

#include "gui/toolkit/ChoiceButtonBase.h"
#include "gui/toolkit/IndexSelectorButtons.h"

namespace torvin_test
{
namespace detail
{
template <int N>
bool rowShowsItsValue (juce::Component& c, bool& isRow)
{
    auto* row = dynamic_cast<IndexSelectorButtons<N>*> (&c);
    if (row == nullptr)
        return true;
    isRow = true;
    const int v = (int) row->indexSlider.getValue();
    return ! juce::isPositiveAndBelow (v, N) || row->selectedIndex == v;
}

template <int... Ns>
bool anyRowShowsItsValue (juce::Component& c, std::integer_sequence<int, Ns...>)
{
    bool isRow = false;
    const bool shown = (rowShowsItsValue<Ns + 2> (c, isRow) && ...);
    return shown || ! isRow;
}
} // namespace detail

// Whether every row of selector buttons under `root` lights the button of its
// value (they follow a value on a 100 ms tick).
inline bool selectorsShowTheirValues (juce::Component& root)
{
    if (! detail::anyRowShowsItsValue (root, std::make_integer_sequence<int, 7> {}))
        return false;
    if (auto* row = dynamic_cast<ChoiceButtonBase*> (&root))
    {
        const int v = (int) row->hiddenSlider.getValue();
        if (juce::isPositiveAndBelow (v, row->getNumButtons()) && row->selectedIndex != v)
            return false;
    }
    for (auto* child : root.getChildren())
        if (! selectorsShowTheirValues (*child))
            return false;
    return true;
}
} // namespace torvin_test
