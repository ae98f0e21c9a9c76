#include <juce_audio_processors/juce_audio_processors.h>
#include <iostream>

int main (int, char**)
{
    juce::ScopedJuceInitialiser_GUI init;
    std::cout << "torvin-host" << std::endl;
    return 0;
}
