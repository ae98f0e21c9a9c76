#include <gtest/gtest.h>

#include "engine/fx/host/FxRackOrder.h"

#include <vector>

namespace
{
std::vector<int> wanted (const FxRackOrder& order)
{
    const auto types = order.getWantedTypes();
    return { types.begin(), types.end() };
}

TEST (FxRackOrderTest, StartsEmpty)
{
    FxRackOrder order;
    EXPECT_TRUE (order.getOrderText().isEmpty());
    EXPECT_TRUE (wanted (order).empty());
    EXPECT_FALSE (order.pending.load());
}

TEST (FxRackOrderTest, OrderTextGivesRackTypes)
{
    struct Case
    {
        const char* text;
        std::vector<int> types;
    };

    const Case cases[] = {
        { "", {} },
        { "FxChain:", {} },
        { "short", {} },
        { "FxChain:100 321 340", { 10, 32, 34 } },
        { "FxChain:200 200 100", { 20, 10 } },
        { "FxChain:50 320 100", { 32, 10 } },
        { "FxChain: 100", { 10 } },
        { "FxChain:100 ", { 10 } },
        { "FxChain:100  320", { 10, 32 } },
        { "FxChain:100\t320\n340\r150", { 10, 32, 34, 15 } },
        { "FxChain:-305 abc 12x +99", {} },
        { "FxChain:99 100 349 350", { 10, 34 } },
        { "Garbage!330", { 33 } },
        { "FxChain:99999999999999999999", {} },
    };

    for (const auto& c : cases)
    {
        FxRackOrder order;
        order.setOrderText (c.text);
        EXPECT_EQ (wanted (order), c.types) << '"' << c.text << '"';
        EXPECT_EQ (order.getOrderText(), juce::String (c.text));
        EXPECT_EQ (order.pending.load(), ! c.types.empty()) << '"' << c.text << '"';
    }
}

// The audio thread copies the list into storage reserved for every rack type
// once; a stored order of any length never asks for more.
TEST (FxRackOrderTest, ListNeverOutgrowsTheRackTypes)
{
    juce::String text ("FxChain:");
    for (int i = 0; i < 300; ++i)
        text << juce::String (100 + 10 * (i % 40)) << ' ';

    FxRackOrder order;
    order.setOrderText (text);
    const auto types = wanted (order);
    EXPECT_EQ (types.size(), 25u);
    EXPECT_EQ (types.front(), 10);
    EXPECT_EQ (types.back(), 34);
}

TEST (FxRackOrderTest, OnlyAChangedListMarksAChange)
{
    FxRackOrder order;
    order.setOrderText ("FxChain:100 320");
    ASSERT_TRUE (order.pending.load());
    order.pending = false;

    // The same text again.
    order.setOrderText ("FxChain:100 320");
    EXPECT_FALSE (order.pending.load());

    // Only the minimised digits differ: the text is kept, the list is the same.
    order.setOrderText ("FxChain:101 321");
    EXPECT_EQ (order.getOrderText(), juce::String ("FxChain:101 321"));
    EXPECT_FALSE (order.pending.load());

    // A reorder is a change.
    order.setOrderText ("FxChain:320 100");
    EXPECT_EQ (wanted (order), (std::vector<int> { 32, 10 }));
    EXPECT_TRUE (order.pending.load());
    order.pending = false;

    // Emptying the rack is a change too.
    order.setOrderText ({});
    EXPECT_TRUE (wanted (order).empty());
    EXPECT_TRUE (order.pending.load());
}
} // namespace
