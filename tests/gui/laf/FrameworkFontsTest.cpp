#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_Base.h"

#include <cstdlib>

namespace
{
constexpr const char* probeVariable = "TORVIN_FONT_PROBE";

// A process reads its font folders once, so the check runs in a process of its
// own: this test again, with the framework's font path set to an empty folder.
// There an embedded typeface is made, a font reaches the folder only then, and
// the first lookup by name still finds it: making the typeface read no folder.
TEST (FrameworkFonts, AnEmbeddedTypefaceLeavesTheSystemFontsUnread)
{
    const auto font = juce::File (TORVIN_PROJECT_DIR).getChildFile ("resources/fonts/Asap_400Regular.ttf");

    if (const char* probeFolder = std::getenv (probeVariable))
    {
        const auto typeface = VxCLAF_Base::getEmbeddedTypeface ("Regular");
        ASSERT_NE (typeface, nullptr);
        ASSERT_TRUE (font.copyFileTo (juce::File (probeFolder).getChildFile ("probe.ttf")));
        EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (typeface->getName()))
            << juce::Font::findAllTypefaceNames().joinIntoString (", ");
        return;
    }

    ASSERT_TRUE (font.existsAsFile());
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("torvin-font-probe", "", false);
    ASSERT_TRUE (folder.createDirectory());

    const auto self = juce::File ("/proc/self/exe").getLinkedTarget();
    setenv ("JUCE_FONT_PATH", folder.getFullPathName().toRawUTF8(), 1);
    setenv (probeVariable, folder.getFullPathName().toRawUTF8(), 1);
    juce::ChildProcess child;
    const bool started = child.start (juce::StringArray { self.getFullPathName(),
                                                          "--gtest_filter=FrameworkFonts.AnEmbeddedTypefaceLeavesTheSystemFontsUnread" });
    unsetenv (probeVariable);
    unsetenv ("JUCE_FONT_PATH");
    ASSERT_TRUE (started);

    const auto output = child.readAllProcessOutput();
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    folder.deleteRecursively();
}
} // namespace
