/*
 * Tests a knob with up to three modulation slots around one main control. A source or depth set on
 * a slot goes to its parameter, when one is bound, and to properties of the main control, from
 * which the rings are painted. Layout, detent, ring and colour tests use a bare knob; the fixture
 * tests bind one to the processor, where slot numbers in parameter ids and property names count
 * from 1. Arrangement and label mode must be set before the size, since the resize does the
 * layout.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxModulatableKnob.h"
#include "gui/support/EditorFixture.h"

namespace
{
using R = juce::Rectangle<int>;

// One expected layout: slots lists the bounds of the slots in use, and label is compared only when
// labelMode is 1.
struct LayoutCase
{
    int slotCount, arrangement, labelMode, width, height;
    R knob;
    std::vector<R> slots;
    R label;
};

TEST (VxModulatableKnob, LayoutOfEveryArrangementAndLabelMode)
{
    // Arrangement 0 puts the slots below the knob, 1 to its right, 2 to its left and 3 one on each
    // side. In the last of these two slots of 19 leave 100 - 38 = 62 for the knob. With labelMode
    // 1 the label stands between the slots: the first ends at 26 + 16 = 42, the label covers 43 to
    // 57 and the second starts at 58.
    const LayoutCase cases[] = {
        { 2, 0, -1, 60, 100, { 0, 0, 60, 67 }, { { 2, 71, 25, 25 }, { 33, 71, 25, 25 } }, {} },
        { 3, 0, -1, 60, 100, { 0, 0, 60, 67 }, { { 0, 74, 19, 19 }, { 20, 74, 19, 19 }, { 40, 74, 19, 19 } }, {} },
        { 2, 0, -1, 50, 120, { 0, 0, 50, 56 }, { { 1, 76, 23, 23 }, { 26, 76, 23, 23 } }, {} },
        { 2, 1, -1, 100, 40, { 0, 0, 67, 40 }, { { 70, 5, 29, 16 }, { 70, 21, 29, 16 } }, {} },
        { 2, 1, -1, 60, 60, { 0, 0, 41, 60 }, { { 44, 14, 15, 15 }, { 44, 35, 15, 15 } }, {} },
        { 2, 2, -1, 100, 40, { 32, 0, 68, 40 }, { { 4, 5, 26, 16 }, { 4, 21, 26, 16 } }, {} },
        { 2, 3, -1, 100, 40, { 19, 0, 62, 40 }, { { 0, 0, 19, 19 }, { 81, 0, 19, 19 } }, {} },
        { 2, 0, 0, 100, 40, { 0, 0, 100, 25 }, { { 32, 25, 15, 15 }, { 53, 25, 15, 15 } }, {} },
        { 2, 0, 0, 60, 60, { 0, 0, 60, 37 }, { { 19, 38, 21, 21 }, { 40, 38, 21, 21 } }, {} },
        { 2, 0, 1, 100, 40, { 5, 0, 90, 24 }, { { 26, 24, 16, 16 }, { 58, 24, 16, 16 } }, { 43, 25, 14, 13 } },
    };

    for (const auto& c : cases)
    {
        // Each case needs a fresh knob: neighbouring rows share a size, and JUCE does not call
        // resized when the size stays the same.
        VxModulatableKnob knob (c.slotCount);
        knob.arrangement = c.arrangement;
        knob.labelMode = c.labelMode;
        knob.setSize (c.width, c.height);

        const auto where = juce::String (c.arrangement) + "/" + juce::String (c.labelMode) + " " + juce::String (c.width) + "x" + juce::String (c.height);
        EXPECT_EQ (knob.mainKnob.getBounds(), c.knob) << where;
        for (size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_EQ (knob.slots[i].getBounds(), c.slots[i]) << where << " slot " << i;
        if (c.labelMode == 1)
        {
            EXPECT_EQ (knob.label.getBounds(), c.label) << where;
        }
    }
}

TEST (VxModulatableKnob, TinySizesGiveEmptySlotsNeverNegativeOnes)
{
    for (int arrangement = 0; arrangement < 4; ++arrangement)
    {
        VxModulatableKnob knob (2);
        knob.arrangement = arrangement;
        // 2 by 3 pixels leave no room for gaps, so a size found by plain subtraction could turn
        // negative here.
        knob.setSize (2, 3);
        // The slots array has three entries whatever slotCount says, so the unused third one is
        // checked too.
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE (knob.slots[i].getWidth(), 0) << arrangement;
            EXPECT_GE (knob.slots[i].getHeight(), 0) << arrangement;
        }
    }
}

TEST (VxModulatableKnob, CentreRangeSetsTheDetentAndTheCentreMark)
{
    VxModulatableKnob knob (2);
    // The result is the low end of the window, 0.0 - 0.01 = -0.01. The value 0.005 tried below
    // lies between -0.01 and 0.01 and therefore snaps to 0.
    EXPECT_DOUBLE_EQ (knob.setCentreRange (0.0, 0.01), -0.01);
    EXPECT_TRUE (knob.mainKnob.snapEnabled);
    EXPECT_DOUBLE_EQ (knob.mainKnob.snapCentre, 0.0);
    EXPECT_DOUBLE_EQ (knob.mainKnob.snapLow, -0.01);
    EXPECT_DOUBLE_EQ (knob.mainKnob.snapHigh, 0.01);
    EXPECT_EQ (VxStyleProperties::readFlag (knob.mainKnob, "iscenter"), 1);
    EXPECT_DOUBLE_EQ (knob.mainKnob.snapValue (0.005, juce::Slider::absoluteDrag), 0.0);

    // A half-range of 0 sets no mark and a window nothing falls into.
    knob.setCentreRange (0.5, 0.0);
    EXPECT_EQ (VxStyleProperties::readFlag (knob.mainKnob, "iscenter"), 0);
    EXPECT_DOUBLE_EQ (knob.mainKnob.snapValue (0.5, juce::Slider::absoluteDrag), 0.5);

    // A negative half-range is turned into an empty window.
    knob.setCentreRange (0.5, -0.1);
    // Taken as it stands, -0.1 would put the low end at 0.6, above a high end of 0.4.
    EXPECT_LE (knob.mainKnob.snapLow, knob.mainKnob.snapHigh);
}

TEST (VxModulatableKnob, SlotDepthsShowAsShapedRingDepths)
{
    VxModulatableKnob knob (2);
    // slots[0] feeds Mod1. The fallback of -9 lies far from the depths used here, so a missing
    // property cannot pass for a real one.
    const auto mod1 = [&] { return VxStyleProperties::readNumber (knob.mainKnob, "Mod1", -9.0); };

    knob.slots[0].setDepth (0.5);
    // The ring depth is not linear: 0.5 becomes about 0.406, and a negative depth keeps its sign.
    EXPECT_NEAR (mod1(), 0.406, 0.002);
    knob.slots[0].setDepth (-0.5);
    EXPECT_NEAR (mod1(), -0.406, 0.002);
    knob.slots[0].setDepth (0.0);
    EXPECT_DOUBLE_EQ (mod1(), 0.0);
    // A slot that was never touched writes no property at all.
    EXPECT_FALSE (knob.mainKnob.getProperties().contains ("Mod2"));
}

TEST (VxModulatableKnob, RingsAreDrawnOnlyForNonZeroDepths)
{
    VxModulatableKnob knob (2);
    knob.setSize (80, 80);
    // setSize has just laid out the main control with room for the slots; this makes it fill the
    // whole image and so must come second.
    knob.mainKnob.setBounds (0, 0, 80, 80);
    knob.mainKnob.setValue (0.5, juce::dontSendNotification);
    knob.setCaption ("Cutoff"); // a knob still named "----" draws no rings
    VxStyleProperties::writeColour (knob.mainKnob, "mod2trkcolor", juce::Colour (0xffff00ff));
    knob.mainKnob.getProperties().set ("polindex2", 1);

    // Paints the main control into a new, clear image at each call, so counts do not add up, and
    // returns the number of pixels close to magenta. The limits leave room for shading and blended
    // edges.
    auto magenta = [&]
    {
        juce::Image image (juce::Image::ARGB, 80, 80, true);
        juce::Graphics g (image);
        knob.mainKnob.paintEntireComponent (g, false);
        int n = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
            {
                // A bipolar ring is drawn in shades of the slot colour.
                const auto c = image.getPixelAt (x, y);
                n += (c.getRed() > 0xe0 && c.getBlue() > 0xe0 && c.getGreen() < 0x20) ? 1 : 0;
            }
        return n;
    };

    // Set directly on the main control, which tests the painting without a slot and its depth
    // curve.
    knob.mainKnob.getProperties().set ("Mod2", 0.0);
    EXPECT_EQ (magenta(), 0);
    knob.mainKnob.getProperties().set ("Mod2", 0.3);
    EXPECT_GT (magenta(), 10);
}

TEST (VxModulatableKnob, ColoursReachTheMainControlSlotsAndLabel)
{
    VxModulatableKnob knob (3);
    knob.labelMode = 1;
    knob.setBackgroundColour (juce::Colour (0xff123456));
    knob.setTextColour (juce::Colour (0xffabcdef));
    knob.setOutlineColour (juce::Colour (0xff0f0f0f));
    knob.setCaption ("Cutoff");
    knob.setCaptionFontSize (0.7);

    EXPECT_EQ (knob.mainKnob.findColour (juce::Slider::backgroundColourId).getARGB(), 0xff123456u);
    EXPECT_EQ (knob.mainKnob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffabcdefu);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (knob.slots[i].backgroundColour.getARGB(), 0xff123456u);
        EXPECT_EQ (knob.slots[i].amountKnob.findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0xff0f0f0fu);
    }
    EXPECT_EQ (knob.label.findColour (juce::Label::backgroundColourId).getARGB(), 0xff123456u);
    EXPECT_EQ (knob.label.findColour (juce::Label::textColourId).getARGB(), 0xffabcdefu);
    // The caption is kept as the name of the main control, and its font size as a property.
    EXPECT_EQ (knob.mainKnob.getName(), "Cutoff");
    EXPECT_DOUBLE_EQ (VxStyleProperties::readNumber (knob.mainKnob, "fontsize", 0.0), 0.7);
}

struct KnobInEditor : public torvin_test::EditorFixture
{
    // The knob must go before the base class tears down, since its attachments refer to the
    // processor's parameters. It is null when a test has not called build.
    void TearDown() override
    {
        if (knob != nullptr)
            editor->removeChildComponent (knob.get());
        knob.reset();
        EditorFixture::TearDown();
    }

    // id names the main parameter; the slots derive theirs from it, such as id + "_modsrc1" for
    // the first slot's source.
    void build (int slotCount, const juce::String& id)
    {
        knob = std::make_unique<VxModulatableKnob> (slotCount);
        editor->addAndMakeVisible (*knob);
        knob->setBounds (100, 100, 60, 100);
        knob->attachToParameters (processor->parameters, id);
    }

    // Reads a parameter in its own units, not scaled to 0..1, so a source comes back as 4.0. The
    // id must exist, as JUCE returns null for an unknown one.
    float value (const juce::String& id) { return processor->parameters.getRawParameterValue (id)->load(); }

    std::unique_ptr<VxModulatableKnob> knob;
};

TEST_F (KnobInEditor, TwoSlotKnobBindsItsIdAndTwoSlotsOnly)
{
    build (2, "synth_filter1_cf");

    EXPECT_EQ (knob->mainKnob.getParameterId(), "synth_filter1_cf");
    // Sent synchronously, so the parameter is written before the next line reads it.
    knob->mainKnob.setValue (0.7, juce::sendNotificationSync);
    EXPECT_NEAR (value ("synth_filter1_cf"), 0.7f, 1e-6f);

    knob->slots[0].setSource (4.0);
    knob->slots[0].setDepth (0.25);
    knob->slots[1].setSource (9.0);
    EXPECT_FLOAT_EQ (value ("synth_filter1_cf_modsrc1"), 4.0f);
    EXPECT_NEAR (value ("synth_filter1_cf_moddep1"), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ (value ("synth_filter1_cf_modsrc2"), 9.0f);

    // The third slot exists on a two-slot knob but stays out of use: no attachment, no parent and
    // no area.
    EXPECT_EQ (knob->slots[2].sourceAttachment, nullptr);
    EXPECT_EQ (knob->slots[2].getParentComponent(), nullptr);
    EXPECT_TRUE (knob->slots[2].getBounds().isEmpty());

    // The 0.2 goes to the main parameter, while the first slot falls from source 4.0 and depth
    // 0.25 to 0.
    knob->initialise (0.2f);
    EXPECT_NEAR (value ("synth_filter1_cf"), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ (value ("synth_filter1_cf_modsrc1"), 0.0f);
    EXPECT_FLOAT_EQ (value ("synth_filter1_cf_moddep1"), 0.0f);
}

TEST_F (KnobInEditor, DroppedSourceColoursItsRingAndClearingRemovesIt)
{
    build (3, "synth_filter1_cf");

    knob->slots[1].itemDropped ({ juce::var ("ENV2"), nullptr, {} });
    EXPECT_FLOAT_EQ (value ("synth_filter1_cf_modsrc2"), 15.0f);
    EXPECT_EQ (knob->mainKnob.getProperties()["mod2trkcolor"].toString(), "ffec7ba8");
    // polindex is 1 for a bipolar source and 0 here. The fallback of -1 tells a missing property
    // from a real 0.
    EXPECT_EQ (VxStyleProperties::readFlag (knob->mainKnob, "polindex2", -1), 0);

    knob->slots[2].itemDropped ({ juce::var ("MATH1"), nullptr, {} });
    EXPECT_FLOAT_EQ (value ("synth_filter1_cf_modsrc3"), 18.0f);
    EXPECT_EQ (VxStyleProperties::readFlag (knob->mainKnob, "polindex3", -1), 1);

    knob->slots[1].clearSlot();
    // Clearing leaves the property in place with the text "0"; a removed one would read as an
    // empty string.
    EXPECT_EQ (knob->mainKnob.getProperties()["mod2trkcolor"].toString(), "0");
}

TEST_F (KnobInEditor, DisablingTheKnobDisablesItsSlotsAndHidesTheLabel)
{
    build (2, "synth_filter1_cf");
    knob->labelMode = 1;
    // labelMode was set after build, so the label is added by hand.
    knob->addAndMakeVisible (knob->label);

    knob->setEnabled (false);
    EXPECT_FALSE (knob->slots[0].isEnabled());
    EXPECT_FALSE (knob->slots[1].isEnabled());
    EXPECT_FALSE (knob->label.isVisible());
    // A disabled slot must refuse a source that it accepts again once the knob is enabled, as the
    // last check shows.
    EXPECT_FALSE (knob->slots[0].isInterestedInDragSource ({ juce::var ("LFO1"), nullptr, {} }));

    knob->setEnabled (true);
    EXPECT_TRUE (knob->slots[1].isEnabled());
    EXPECT_TRUE (knob->label.isVisible());
    EXPECT_TRUE (knob->slots[0].isInterestedInDragSource ({ juce::var ("LFO1"), nullptr, {} }));
}
} // namespace
