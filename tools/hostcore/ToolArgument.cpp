/*
 * Walks a command line, hands each option with its value to a callback and checks numeric values
 * against a range. Errors travel as text, where empty means success and "help" asks for the usage,
 * until runParsed() turns them into an exit code.
 */
#include "ToolArgument.h"

#include <juce_events/juce_events.h>

#include <cmath>

ToolArgument::ToolArgument (juce::String optionName, juce::String optionValue)
    : name (std::move (optionName)), value (std::move (optionValue))
{
}

bool ToolArgument::isNumber (const juce::String& text)
{
    const auto t = text.trim();
    // Letters other than e are refused, which keeps out "nan" and "inf".
    return t.isNotEmpty() && t.containsOnly ("0123456789.-+eE");
}

juce::String ToolArgument::number (double minimum, double maximum, double& target) const
{
    if (! isNumber (value))
        return name + " needs a number, not " + value.quoted();

    // Written before the range check, so target changes even when an error is returned.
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

    // The cast cannot overflow, because number() has already held d within two int limits.
    target = (int) d;
    return {};
}

juce::String ToolArgument::parse (int argc, char** argv,
                                  const std::function<bool (const juce::String& name)>& takesValue,
                                  const std::function<juce::String (const ToolArgument&)>& onOption)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (juce::CharPointer_UTF8 (argv[i]));

        if (arg == "--help" || arg == "-h")
            return "help";

        juce::String value;

        if (takesValue (arg))
        {
            if (i + 1 >= argc)
                return arg + " needs a value";

            // Taken as it stands, even when it looks like an option.
            value = juce::String (juce::CharPointer_UTF8 (argv[++i]));
        }

        if (auto error = onOption (ToolArgument (arg, value)); error.isNotEmpty())
            return error;
    }

    return {};
}

int ToolArgument::runParsed (const juce::String& parseError, void (*printUsage)(), int (*fail) (const juce::String&),
                             const std::function<int()>& run)
{
    if (parseError.isNotEmpty())
    {
        printUsage();
        return parseError == "help" ? 0 : fail (parseError);
    }

    // Lives until run has returned, so objects made there are gone before the framework shuts
    // down.
    juce::ScopedJuceInitialiser_GUI init;
    return run();
}
