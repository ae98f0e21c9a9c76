#include "ToolArgument.h"

#include <cmath>

ToolArgument::ToolArgument (juce::String optionName, juce::String optionValue)
    : name (std::move (optionName)), value (std::move (optionValue))
{
}

bool ToolArgument::isNumber (const juce::String& text)
{
    const auto t = text.trim();
    return t.isNotEmpty() && t.containsOnly ("0123456789.-+eE");
}

juce::String ToolArgument::number (double minimum, double maximum, double& target) const
{
    if (! isNumber (value))
        return name + " needs a number, not " + value.quoted();

    target = value.trim().getDoubleValue();
    return std::isfinite (target) && target >= minimum && target <= maximum
               ? juce::String() : name + " out of range: " + value;
}

juce::String ToolArgument::whole (int minimum, int maximum, int& target) const
{
    double d = 0.0;

    if (auto e = number (minimum, maximum, d); e.isNotEmpty())
        return e;

    if (d != std::floor (d))
        return name + " needs a whole number, not " + value;

    target = (int) d;
    return {};
}
