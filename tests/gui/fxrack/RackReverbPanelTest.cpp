/*
 * Checks the reverb unit's value texts, caption colours, layout and stored state. The decay is the
 * special case: a slider and a separate pair of modulation slots share one parameter id and sit
 * above the two rows of boxes, so their placing and saving are tested apart from the boxes. The
 * state test goes through a full cycle of setting values, saving them to a tree, resetting the
 * unit and loading the tree, and then loads a copy with the decay's keys taken out.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "gui/fxrack/VxRackFx_ReverbPanel.h"

namespace
{
using R = VxRackFx_ReverbPanel;

TEST (RackReverbTexts, QuotedExamples)
{
    struct Case
    {
        juce::String text;
        const char* expected;
    };
    // The ends of the ranges are compared as exact text, including values just short of a round
    // number such as 499.98 ms and 19.99 Hz, so a small change in scaling or rounding fails here.
    // NaN must read as 0 dB.
    const Case cases[] = {
        { R::preDelayToText (1.0), "499.98 ms" }, { R::preDelayToText (0.0), "0 ms" },
        { R::modRateToText (0.0), "0.08 Hz" },    { R::modRateToText (1.0), "8 Hz" },
        { R::highPassToText (0.0), "19.99 Hz" },  { R::highPassToText (1.0), "1.3 kHz" },
        { R::lowPassToText (0.0), "299.9 Hz" },   { R::lowPassToText (1.0), "19.9 kHz" },
        { R::gainToText (1.0), "12 dB" },         { R::hundredthsToText (0.5), "50" },
        { R::gainToText (std::nan ("")), "0 dB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text, juce::String (c.expected));
}

TEST (RackReverbTexts, CaptionColourByTheme)
{
    const std::pair<int, juce::uint32> cases[] = { { 0, 0xffdddddd }, { 2, 0xffb5b5b5 }, { 4, 0xff252525 },
                                                   { 5, 0xffb0b0b0 }, { 6, 0xffdddddd }, { 8, 0xff303030 } };
    for (const auto& [theme, argb] : cases)
        EXPECT_EQ (R::captionColourFor (theme).getARGB(), argb) << theme;
}

struct RackReverbPanel : public torvin_test::RackFxFixture
{
    R& reverb() { return *dynamic_cast<R*> (content().getUnit (32)); }
};

TEST_F (RackReverbPanel, BoxesShowTheirTextsAndTheDecayHasItsSlots)
{
    auto& r = reverb();
    EXPECT_EQ (r.titleLabel.getText(), "Reverb");
    EXPECT_EQ (r.dampBox.mainKnob.getTextFromValue (0.5), "50");
    EXPECT_EQ (r.depthBox.mainKnob.getTextFromValue (0.1), "10 %");
    EXPECT_EQ (r.mixBox.mainKnob.getTextFromValue (0.25), "75 / 25");
    EXPECT_NE (r.mixBox.curveButton, nullptr);
    EXPECT_EQ (r.decayPair.getParameterId(), "fx_reverb_dec");
    EXPECT_EQ (r.decaySlider.getParameterId(), "fx_reverb_dec");
    EXPECT_EQ (r.caption.getText(), "Decay");

    // Setting the index alone does not recolour the caption; applyColourTheme has to follow. Theme
    // 4 expects the same dark colour as in the table above.
    r.themeIndex = 4;
    r.applyColourTheme();
    EXPECT_EQ (r.caption.findColour (juce::Label::textColourId).getARGB(), 0xff252525u);
}

TEST_F (RackReverbPanel, LayoutKeepsEverythingInsideTheBody)
{
    auto& r = reverb();
    r.setSize (295, 200);
    // Child bounds and bodyArea are both in the unit's own coordinates, so they can be compared
    // directly.
    const auto body = r.bodyArea.toNearestInt();
    juce::Component* parts[] = { &r.preDelayBox, &r.dampBox, &r.rateBox, &r.depthBox, &r.highPassBox,
                                 &r.lowPassBox, &r.gainBox, &r.mixBox, &r.decaySlider, &r.caption, &r.decayPair };
    for (auto* c : parts)
    {
        EXPECT_FALSE (c->getBounds().isEmpty()) << c->getName();
        EXPECT_TRUE (body.contains (c->getBounds())) << c->getName() << " " << c->getBounds().toString();
    }
    // Two rows of four, the decay above them, its slots right-aligned with it.
    EXPECT_EQ (r.preDelayBox.getY(), r.depthBox.getY());
    EXPECT_LT (r.preDelayBox.getBottom(), r.highPassBox.getY());
    EXPECT_LT (r.decaySlider.getBottom(), r.preDelayBox.getY());
    EXPECT_EQ (r.decayPair.getRight(), r.decaySlider.getRight());
    // A child with a higher index is painted in front of its siblings, so the slots must come
    // after the caption in the child list.
    EXPECT_GT (r.getIndexOfChildComponent (&r.decayPair), r.getIndexOfChildComponent (&r.caption))
        << "the slots lie over the caption's right end";

    // A minimised unit has no plate: laying out the body again must empty its shape.
    r.minimiseButton.setToggleState (true, juce::sendNotificationSync);
    r.layoutBody();
    EXPECT_TRUE (r.bodyShape.isEmpty());
}

TEST_F (RackReverbPanel, DecayAndItsSlotsComeFromTheirOwnKeys)
{
    auto& r = reverb();
    r.decaySlider.setValue (0.8, juce::sendNotificationSync);
    r.decayPair.slots[0].setSource (2.0);
    r.decayPair.slots[0].setDepth (0.4);
    // Slots count from 0 here but from 1 in the parameter ids, so slots[1] is stored as modsrc2.
    r.decayPair.slots[1].setSource (6.0);
    r.depthBox.setControlValue (3, 5.0f);
    // Control 1 of a box is the depth of its first modulation slot, read back below as
    // fx_reverb_dep_moddep1.
    r.depthBox.setControlValue (1, -0.3f);
    juce::ValueTree parent ("AudioFxRack");
    r.saveUnitState (parent);
    // saveUnitState adds the unit's tree as a child of the given parent. The copy keeps the saved
    // values apart from that parent.
    const auto saved = parent.getChild (0).createCopy();
    EXPECT_EQ (saved.getType().toString(), "AudioFX_Reverb");

    // The reset moves the values away from the saved ones; without it the load below could pass
    // while doing nothing.
    r.initialiseUnit();
    EXPECT_NEAR (value ("fx_reverb_dec"), 0.5f, 1.0e-4f);
    EXPECT_EQ (value ("fx_reverb_dec_moddep1"), 0.0f);
    EXPECT_EQ (value ("fx_reverb_dec_modsrc2"), 0.0f);
    EXPECT_NEAR (value ("fx_reverb_mix"), 0.25f, 1.0e-4f);

    r.loadUnitState (saved);
    EXPECT_NEAR (value ("fx_reverb_dec"), 0.8f, 1.0e-4f);
    EXPECT_NEAR (value ("fx_reverb_dec_moddep1"), 0.4f, 1.0e-4f);
    EXPECT_NEAR (value ("fx_reverb_dec_modsrc2"), 6.0f, 1.0e-4f);
    EXPECT_NEAR (value ("fx_reverb_dep_moddep1"), -0.3f, 1.0e-4f);

    // Without the decay's keys: decay 0.5, slots cleared.
    auto bare = saved.createCopy();
    // The unit still holds 0.8, 0.4 and 6 from the load before, so the defaults expected below can
    // come only from handling the missing keys. The keys are removed from a second copy, which
    // leaves the saved tree whole.
    for (const auto* key : { "fx_reverb_dec", "fx_reverb_dec_moddep1", "fx_reverb_dec_modsrc2" })
        bare.removeProperty (key, nullptr);
    r.loadUnitState (bare);
    EXPECT_NEAR (value ("fx_reverb_dec"), 0.5f, 1.0e-4f);
    EXPECT_EQ (value ("fx_reverb_dec_moddep1"), 0.0f);
    EXPECT_EQ (value ("fx_reverb_dec_modsrc2"), 0.0f);
}
} // namespace
