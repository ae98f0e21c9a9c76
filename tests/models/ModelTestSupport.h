#pragma once

#include "models/VxDataModelBase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace modeltest
{
    // Offers each (id, value) pair through the live path and expects the
    // model to take it.
    inline void offer (VxDataModelBase& model, std::initializer_list<std::pair<const char*, float>> changes)
    {
        for (const auto& change : changes)
            EXPECT_TRUE (model.handlesParameter (change.first, change.second)) << change.first;
    }

    template <typename Model>
    void expectIdAt (const Model& model, int position, const char* id)
    {
        ASSERT_LT (position, model.parameterIds.size());
        EXPECT_EQ (model.parameterIds[position], juce::String (id)) << "position " << position;
    }
}
