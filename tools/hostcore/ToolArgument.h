#pragma once

#include <juce_core/juce_core.h>

// One option of a tool's command line with its value, and the checks the
// tools share; a check returns an error text, empty when the value is good.
class ToolArgument
{
public:
    ToolArgument (juce::String optionName, juce::String optionValue);

    static bool isNumber (const juce::String& text);

    // A number within minimum..maximum.
    juce::String number (double minimum, double maximum, double& target) const;
    // A whole number within minimum..maximum.
    juce::String whole (int minimum, int maximum, int& target) const;

    const juce::String name, value;
};
