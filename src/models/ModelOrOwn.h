#pragma once

#include <memory>

// The model an engine's owner was given, or a default one the owner keeps for
// itself, so the engines always have data to read.
template <typename Model>
Model& modelOrOwn (Model* given, std::unique_ptr<Model>& own)
{
    if (given != nullptr)
        return *given;
    if (own == nullptr)
        own = std::make_unique<Model>();
    return *own;
}
