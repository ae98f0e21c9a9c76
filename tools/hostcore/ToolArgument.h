#pragma once

#include <juce_core/juce_core.h>

#include <functional>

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

    // Walks a tool's command line from argv[1]. "--help" or "-h" ends the walk
    // with the text "help". An option for which takesValue is true gets the
    // argument after it as its value ("... needs a value" when none is left); any
    // other stands alone, with an empty value. Each goes to onOption, and the
    // first error text it returns ends the walk.
    static juce::String parse (int argc, char** argv,
                               const std::function<bool (const juce::String& name)>& takesValue,
                               const std::function<juce::String (const ToolArgument&)>& onOption);
    static bool everyOptionTakesAValue (const juce::String&) { return true; }

    // A tool's main: parse fills the options and gives an error text, "help" or
    // nothing. The first two print the usage, an error then goes to fail;
    // otherwise run runs with the options and the framework set up.
    template <typename Options, typename Parse, typename Run>
    static int runTool (int argc, char** argv, Parse&& parse, void (*printUsage)(),
                        int (*fail) (const juce::String&), Run&& run)
    {
        Options options;
        return runParsed (parse (argc, argv, options), printUsage, fail, [&] { return run (options); });
    }

    const juce::String name, value;

private:
    static int runParsed (const juce::String& parseError, void (*printUsage)(), int (*fail) (const juce::String&),
                          const std::function<int()>& run);
};
