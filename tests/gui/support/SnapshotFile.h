#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvin_test
{
// Writes a picture for a person to look at into the build folder's
// "snapshots" (replacing an older one of the same name).
inline void saveSnapshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (TORVIN_TEST_FIXTURES_DIR).getParentDirectory().getChildFile ("snapshots");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace torvin_test
