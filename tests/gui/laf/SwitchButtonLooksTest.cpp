/*
 * Paints a square button through four icon-like looks and checks which colours appear where and
 * how much of them. Toggle state, properties, the button's own pressed state and the flags given
 * to paintButton are varied step by step, and they carry over to the next paint in the same test.
 * Exact pixels are used for flat areas and edges; icons and letters are judged by counting pixels
 * near a colour, which does not depend on their exact outline.
 */
#include <gtest/gtest.h>

#include "ButtonLookChecks.h"
#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxCLAF_OnOffButton.h"
#include "gui/laf/VxCLAF_PowerButton.h"
#include "gui/laf/VxCLAF_RcButton.h"
#include "gui/laf/VxCLAF_SoloButton.h"

using namespace lookpaint;

namespace
{
const juce::Colour body (0xff404080), bodyOn (0xffc04000), textOff (0xff00ff00), textOn (0xffffffff);

struct SwitchButtonLooks : public buttonchecks::ColouredButtonTest
{
    SwitchButtonLooks() : buttonchecks::ColouredButtonTest (body, bodyOn, textOff, textOn, 40, 40) {}
};
} // namespace

TEST_F (SwitchButtonLooks, OnOffRoundSwitchOrPowerIcon)
{
    juce::SharedResourcePointer<VxCLAF_OnOffButton> look;
    auto image = paintButton (button, *look, false, false);
    // The centre of the 40 by 40 button lies well inside the disc, so this reads its fill without
    // the edge.
    const auto offDisc = image.getPixelAt (20, 20);
    button.setToggleState (true, juce::dontSendNotification);
    image = paintButton (button, *look, false, false);
    const auto onDisc = image.getPixelAt (20, 20);
    EXPECT_GT (onDisc.getRed(), offDisc.getRed() + 40); // brighter and nearly opaque when on
    EXPECT_TRUE (near (image.getPixelAt (3, 20), body, 30)); // the ring outside the inset disc (d = 3.42)
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);      // round, not square

    button.getProperties().set ("svgname", "power2");
    // The toggle is still on from the step above, which is why the icon is looked for in the on
    // colour.
    image = paintButton (button, *look, true, false);
    EXPECT_EQ (countNear (image, body, 10), 0);  // no round switch
    EXPECT_GT (countNear (image, bodyOn, 10), 50); // the icon when on
    // The alpha is raised to 255 so that the colour of a partly covered hover outline can be
    // compared without its coverage.
    EXPECT_TRUE (near (image.getPixelAt (1, 20).withAlpha ((juce::uint8) 255), bodyOn, 4));
}

TEST_F (SwitchButtonLooks, PowerButtonLayerAndSoloPlate)
{
    juce::SharedResourcePointer<VxCLAF_PowerButton> power;
    juce::SharedResourcePointer<VxCLAF_SoloButton> solo;

    auto image = paintButton (button, *power, false, false);
    EXPECT_EQ (image.getPixelAt (1, 1), body);
    EXPECT_GT (countNear (image, textOff, 10), 50);
    button.getProperties().set ("bglayercolor", "ff000000");
    image = paintButton (button, *power, false, false);
    // The opaque black layer covers the whole body, so not one pixel of the body colour may
    // remain.
    EXPECT_EQ (count (image, body), 0);

    image = paintButton (button, *solo, false, false);
    EXPECT_EQ (image.getPixelAt (20, 0), textOff); // the outline along the half-pixel frame
    EXPECT_GT (countNear (image, textOff, 10), 30); // the letter
    const auto hovered = paintButton (button, *solo, true, false);
    EXPECT_NE (hovered.getPixelAt (20, 0), image.getPixelAt (20, 0));

    button.setToggleState (true, juce::dontSendNotification);
    image = paintButton (button, *solo, true, false);
    // Hover lifts each channel a third of the way to 255: (192, 64, 0) becomes about (213, 127,
    // 85).
    EXPECT_EQ (image.getPixelAt (5, 5), bodyOn.brighter (0.5f));
}

TEST_F (SwitchButtonLooks, DieLightsOnlyWhileHeldAndThinsWhenDisabled)
{
    juce::SharedResourcePointer<VxCLAF_RcButton> look;
    // the die's pips stay open
    const auto die = ControlIconPaths::die();
    // The first point is in the solid part; the other two fall into pips, which are holes in the
    // path.
    EXPECT_TRUE (die.contains (60.0f, 256.0f));
    EXPECT_FALSE (die.contains (256.0f, 256.0f));
    EXPECT_FALSE (die.contains (122.0f, 390.0f));

    // Being toggled on must not light the die, so the ink stays in the off text colour.
    button.setToggleState (true, juce::dontSendNotification);
    auto image = paintButton (button, *look, false, false);
    EXPECT_GT (countNear (image, textOff, 10), 200);
    EXPECT_EQ (countNear (image, textOn, 10), 0);

    // The flags passed to paintButton stay false, so the lit die has to come from the button's own
    // state.
    button.setState (juce::Button::buttonDown);
    image = paintButton (button, *look, false, false);
    EXPECT_GT (countNear (image, textOn, 10), 200);
    // Released again, or the filled count below would look for the off colour in a lit die.
    button.setState (juce::Button::buttonNormal);

    const auto filled = countNear (paintButton (button, *look, false, false), textOff, 60);
    button.setEnabled (false);
    image = paintButton (button, *look, true, false);
    // The tolerance of 200 counts even faint pixels, more generously than the 60 used for the
    // filled die, and the total must still stay under half.
    EXPECT_LT (countNear (image, textOff, 200), filled / 2); // a thin outline
    EXPECT_EQ (image.getPixelAt (0, 20).getAlpha(), 0);      // no hover outline
}
