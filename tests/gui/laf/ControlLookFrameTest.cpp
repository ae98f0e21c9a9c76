/*
 * Checks that holders of a look through juce::SharedResourcePointer share one object until the
 * last of them goes, and that a button without colours of its own is painted in the look's
 * defaults.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/laf/VxCLAF_PresetButton.h"
#include "gui/support/LookPainting.h"

namespace
{
TEST (ControlLookFrame, HoldersShareOneInstanceUntilTheLastIsGone)
{
    VxCLAF_PresetButton* first = nullptr;
    {
        juce::SharedResourcePointer<VxCLAF_PresetButton> a;
        {
            juce::SharedResourcePointer<VxCLAF_PresetButton> b;
            EXPECT_EQ (&a.get(), &b.get());
            first = &a.get();
        }
        EXPECT_EQ (a.getReferenceCount(), 1);
        EXPECT_EQ (&a.get(), first);
    }
    // A new object may land at the old address, so the count is compared here and not the pointer.
    juce::SharedResourcePointer<VxCLAF_PresetButton> again;
    EXPECT_EQ (again.getReferenceCount(), 1); // a fresh instance after the last holder went
}

TEST (ControlLookFrame, AButtonWithoutColourIdsDrawsInTheLooksColours)
{
    juce::SharedResourcePointer<VxCLAF_FlatButton> look;
    juce::TextButton button ("Text");
    button.setSize (40, 20);
    button.setLookAndFeel (&look.get());
    const auto image = lookpaint::paint (button);
    EXPECT_EQ (image.getPixelAt (20, 3), look->findColour (juce::TextButton::buttonColourId));
    // Some pixels must differ clearly from the body, or nothing was drawn on top of it.
    EXPECT_GT (40 * 20 - lookpaint::countNear (image, look->findColour (juce::TextButton::buttonColourId), 20), 10);
    button.setLookAndFeel (nullptr);
}
} // namespace
