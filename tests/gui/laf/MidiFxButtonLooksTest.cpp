/*
 * Paints buttons offscreen under the button looks and checks single pixels or counts of pixels
 * near a colour. LookedButton gives face and icon a different strong colour for on and for off, so
 * a colour found in the image tells which part was drawn and in which state. The tests change the
 * toggle or enabled state and paint again, because paint and count render a new image on each
 * call. The looks are declared ahead of the buttons that use them and so outlive them.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_ArpStepButton.h"
#include "gui/laf/VxCLAF_LockButton2.h"
#include "gui/laf/VxCLAF_MenuButton.h"
#include "gui/laf/VxCLAF_MidiCtrlButton.h"
#include "gui/laf/VxCLAF_NoteEchoOnOffButton.h"
#include "gui/laf/VxCLAF_ParamPageButton.h"
#include "gui/laf/VxCLAF_RootShiftButton.h"
#include "gui/laf/VxCLAF_SyncButton.h"

namespace
{
// No button is given the ground colour. The image starts transparent, so a pixel of this opaque
// grey was painted by the look itself. The other four differ by at least 255 in one channel, far
// more than the tolerance in count.
constexpr juce::uint32 ground = 0xff202020, face = 0xff0000ff, faceOff = 0xff00ffff, iconOn = 0xffff0000,
                       iconOff = 0xff00ff00;

// A coloured text button on a look, painted offscreen.
struct LookedButton
{
    LookedButton (juce::LookAndFeel& look, const juce::String& text, int w = 40, int h = 20)
    {
        button.setButtonText (text);
        button.setLookAndFeel (&look);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (face));
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (faceOff));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (iconOn));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (iconOff));
        button.setSize (w, h);
    }
    // Detaches the look before the button member goes, so the shared look has no component
    // attached when its last SharedResourcePointer releases it.
    ~LookedButton() { button.setLookAndFeel (nullptr); }

    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        // The true argument makes JUCE ignore the component's own alpha level, so any dimming seen
        // in a test comes from the look's drawing.
        button.paintEntireComponent (g, true);
        return image;
    }

    // Count of pixels close to a colour.
    int count (juce::uint32 argb)
    {
        const auto image = paint();
        const juce::Colour c (argb);
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // The three channel differences are added up and must stay below 12: a pixel off
                // by 4, 4 and 3 counts, one off by 4 in each channel does not. Alpha is not
                // compared.
                n += std::abs (p.getRed() - c.getRed()) + std::abs (p.getGreen() - c.getGreen())
                             + std::abs (p.getBlue() - c.getBlue()) < 12
                         ? 1
                         : 0;
            }
        return n;
    }

    juce::TextButton button;
};
} // namespace

TEST (MidiFxButtonLooks, StepButtonFaceAndIcon)
{
    juce::SharedResourcePointer<VxCLAF_ArpStepButton> look;
    LookedButton slide (look.get(), "Slide", 40, 30);
    slide.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (slide.paint().getPixelAt (4, 4).getARGB(), face); // filled flag
    EXPECT_GT (slide.count (iconOn), 10);                          // with the arrow

    slide.button.setEnabled (false);
    EXPECT_EQ (slide.paint().getPixelAt (4, 4).getARGB(), ground); // outline only
    EXPECT_EQ (slide.count (iconOn), 0);                            // no arrow

    // The cut corner stays ground.
    slide.button.setEnabled (true);
    // The toggle is still on, so enabling brings the filled face back. Without that the check
    // would prove nothing, as the disabled button shows ground too. The point is the second pixel
    // in from the right and bottom edges.
    EXPECT_EQ (slide.paint().getPixelAt (38, 28).getARGB(), ground);

    // Same size and toggle state as the slide button, so the text alone decides that no icon is
    // drawn.
    LookedButton onOff (look.get(), "OnOff", 40, 30);
    onOff.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (onOff.count (iconOn), 0);

    LookedButton lock (look.get(), "Lock", 40, 30);
    // The icon colour follows the toggle, so the count before toggling looks for iconOff and the
    // later one for iconOn.
    const int open = lock.count (iconOff);
    lock.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (open, 10);
    EXPECT_GT (lock.count (iconOn), 10);
}

TEST (MidiFxButtonLooks, NoteEchoSwitchDimsWhenDisabled)
{
    juce::SharedResourcePointer<VxCLAF_NoteEchoOnOffButton> look;
    LookedButton step (look.get(), {});
    step.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (step.paint().getPixelAt (20, 10).getARGB(), face);
    step.button.setEnabled (false);
    const auto dimmed = step.paint().getPixelAt (20, 10);
    // 51/255 is one fifth, so blue goes from 32 up to about 77 and red from 32 down to about 26.
    // The match is exact: the dimmed face is one flat blend over the ground.
    EXPECT_EQ (dimmed.getARGB(), juce::Colour (ground).interpolatedWith (juce::Colour (face), 51.0f / 255.0f).getARGB());

    step.button.setToggleState (false, juce::dontSendNotification);
    step.button.setEnabled (true);
    EXPECT_EQ (step.paint().getPixelAt (20, 10).getARGB(), ground); // outlined when off
    EXPECT_EQ (step.paint().getPixelAt (1, 10).getARGB(), faceOff);
}

TEST (MidiFxButtonLooks, IconButtons)
{
    juce::SharedResourcePointer<VxCLAF_LockButton2> lockLook;
    LookedButton bypass (lockLook.get(), "Bypass", 44, 22);
    const int plugOff = bypass.count (iconOff);
    bypass.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (plugOff, 10);
    EXPECT_EQ (bypass.count (iconOn), plugOff); // same plug, other colour

    LookedButton lock (lockLook.get(), "Lock", 44, 22);
    lock.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (lock.count (iconOn), 10);

    juce::SharedResourcePointer<VxCLAF_MidiCtrlButton> keysLook;
    LookedButton keys (keysLook.get(), {}, 22, 22);
    const int fullIcon = keys.count (iconOff);
    keys.button.getProperties().set ("reduce", 0.13);
    const int reducedIcon = keys.count (iconOff);
    EXPECT_GT (fullIcon, 20);
    // 20 less 2.6 on both sides is 14.8, and (14.8/20) squared is about 0.55 of the area. The
    // limit of 3/4 leaves room for antialiased edge pixels.
    EXPECT_LT (reducedIcon, fullIcon * 3 / 4); // 2.6 pixels in on every side of 20

    juce::SharedResourcePointer<VxCLAF_SyncButton> syncLook;
    LookedButton sync (syncLook.get(), {}, 30, 30);
    EXPECT_GT (sync.count (iconOff), 10);

    juce::SharedResourcePointer<VxCLAF_MenuButton> menuLook;
    LookedButton menu (menuLook.get(), "Menu", 30, 30);
    EXPECT_GT (menu.count (iconOff), 30);
    // The look keeps the geometry of its latest paint, so these reads depend on the count above
    // having painted the button. The icon box runs from 2.4 to 27.6, which leaves the same margin
    // on the right.
    EXPECT_EQ (menuLook->lastBounds, juce::Rectangle<float> (0, 0, 30, 30));
    EXPECT_NEAR (menuLook->lastIconBox.getX(), 2.4f, 1e-4f);
    EXPECT_NEAR (menuLook->lastIconBox.getWidth(), 25.2f, 1e-4f);
}

TEST (MidiFxButtonLooks, PageTabAndRootShift)
{
    juce::SharedResourcePointer<VxCLAF_ParamPageButton> pageLook;
    LookedButton page (pageLook.get(), "Velo", 40, 20);
    page.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (page.count (face), 100);
    page.button.setEnabled (false);
    const auto image = page.paint();
    // Samples every third column of the middle row while the toggle is still on. Exact equality
    // means even a faint glyph edge on a sampled pixel fails, and the message gives its column.
    for (int x = 0; x < 40; x += 3)
        EXPECT_EQ (image.getPixelAt (x, 10).getARGB(), ground) << x; // no fill, no text

    juce::SharedResourcePointer<VxCLAF_RootShiftButton> rootLook;
    LookedButton root (rootLook.get(), "Root Shift", 40, 30);
    EXPECT_EQ (root.paint().getPixelAt (1, 1).getARGB(), faceOff);
    root.button.setEnabled (false);
    EXPECT_EQ (root.count (iconOff), 0);
}
