/*
 * Checks how style values are kept as properties on a component and read back. Parsing of colours,
 * numbers and flags is tested on plain text first, then writing and reading through a component,
 * where the caller's default applies only if the key is absent. The last tests cover numbered slot
 * keys and a font put together from two stored properties and the component's height.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
TEST (VxStyleProperties, ColourTextsFollowTheHexDigitRule)
{
    struct Case
    {
        const char* text;
        juce::uint32 expected;
    };
    // Hex digits are gathered and other characters dropped. In the first row the x is skipped,
    // leaving nine digits of which the last eight count, so the leading 0 falls away. Six digits
    // leave the alpha at zero, which makes the colour transparent, not opaque.
    const Case cases[] = {
        { "0xff202020", 0xff202020u },
        { "ff202020", 0xff202020u },
        { "202020", 0x00202020u },
        { "#202020", 0x00202020u },
        { "", 0x00000000u },
        { "1ff202020", 0xff202020u },     // nine digits: the last eight count
        { "FF2F3032", 0xff2f3032u },      // upper case reads alike
        { "ff-20 20.20", 0xff202020u },   // other characters are skipped
        { "zz", 0x00000000u },
    };

    for (const auto& c : cases)
        EXPECT_EQ (VxStyleProperties::parseColour (c.text), c.expected) << c.text;
}

TEST (VxStyleProperties, NumbersAndFlagsReadFromTheStartOfTheText)
{
    EXPECT_DOUBLE_EQ (VxStyleProperties::parseNumber ("0.65"), 0.65);
    // Reading stops at the first character that cannot belong to the number: -1.5e1 is -15 and the
    // rest is ignored.
    EXPECT_DOUBLE_EQ (VxStyleProperties::parseNumber ("-1.5e1xyz"), -15.0);
    EXPECT_DOUBLE_EQ (VxStyleProperties::parseNumber ("abc"), 0.0);
    EXPECT_EQ (VxStyleProperties::parseFlag ("1"), 1);
    // A flag keeps its integer value and is not reduced to 0 or 1.
    EXPECT_EQ (VxStyleProperties::parseFlag ("2x"), 2);
    EXPECT_EQ (VxStyleProperties::parseFlag ("on"), 0);
}

TEST (VxStyleProperties, WrittenValuesReadBackAndAbsentKeysGiveTheLookDefault)
{
    juce::Component c;

    // Nothing has been written yet, so these reads return the defaults passed in. The colour
    // default is given as text and parsed like a stored one.
    EXPECT_EQ (VxStyleProperties::readColour (c, "bgcolor", "0xff202020").getARGB(), 0xff202020u);
    EXPECT_DOUBLE_EQ (VxStyleProperties::readNumber (c, "fontsize", 0.6), 0.6);
    EXPECT_EQ (VxStyleProperties::readFlag (c, "barflag"), 0);
    EXPECT_EQ (VxStyleProperties::readText (c, "modsrc", "-"), "-");

    VxStyleProperties::writeColour (c, "bgcolor", juce::Colour (0xff123456));
    VxStyleProperties::writeColour (c, "outlinecolor", juce::Colour (0x00202020));
    VxStyleProperties::writeNumber (c, "fontsize", 0.65);
    VxStyleProperties::writeFlag (c, "barflag", true);
    VxStyleProperties::writeText (c, "modsrc", "LFO1");

    // Colours are stored as the framework's own colour text.
    EXPECT_EQ (c.getProperties()["bgcolor"].toString(), "ff123456");
    // The stored text loses its leading zeros. Six digits read back with zero alpha, so the colour
    // still survives the round trip.
    EXPECT_EQ (c.getProperties()["outlinecolor"].toString(), "202020");
    EXPECT_EQ (VxStyleProperties::readColour (c, "bgcolor", "0xff202020").getARGB(), 0xff123456u);
    EXPECT_EQ (VxStyleProperties::readColour (c, "outlinecolor", "0xffffffff").getARGB(), 0x00202020u);
    EXPECT_DOUBLE_EQ (VxStyleProperties::readNumber (c, "fontsize", 0.6), 0.65);
    EXPECT_EQ (VxStyleProperties::readFlag (c, "barflag"), 1);
    EXPECT_EQ (VxStyleProperties::readText (c, "modsrc", "-"), "LFO1");

    // A written false is a present value, so it wins over the default of 1.
    VxStyleProperties::writeFlag (c, "barflag", false);
    EXPECT_EQ (VxStyleProperties::readFlag (c, "barflag", 1), 0);
}

TEST (VxStyleProperties, SlotKeysAreBuiltFromStemAndNumber)
{
    // The slot number goes in unchanged, without an offset, and its place depends on the key: at
    // the end for depth and polarity, in the middle for the track colour.
    EXPECT_EQ (VxStyleProperties::modDepthKey (2).toString(), "Mod2");
    EXPECT_EQ (VxStyleProperties::modTrackColourKey (3).toString(), "mod3trkcolor");
    EXPECT_EQ (VxStyleProperties::polarityKey (1).toString(), "polindex1");
}

TEST (VxStyleProperties, FontTakesFaceAndHeightFractionFromTheControl)
{
    juce::Component c;
    c.setSize (100, 40);

    // The size is a fraction of the height, not the width: 0.6 x 40 = 24. After the writes below,
    // the stored 0.5 gives 20 and the defaults passed in no longer count.
    auto plain = VxStyleProperties::readFont (c, "SemiBold", 0.6);
    EXPECT_FLOAT_EQ (plain.getHeight(), 24.0f);
    EXPECT_EQ (plain.getTypefacePtr(), VxCLAF_Base::getEmbeddedTypeface ("SemiBold"));

    VxStyleProperties::writeText (c, "fontface", "Bold");
    VxStyleProperties::writeNumber (c, "fontsize", 0.5);
    auto styled = VxStyleProperties::readFont (c, "SemiBold", 0.6);
    EXPECT_FLOAT_EQ (styled.getHeight(), 20.0f);
    EXPECT_EQ (styled.getTypefacePtr(), VxCLAF_Base::getEmbeddedTypeface ("Bold"));
}
} // namespace
