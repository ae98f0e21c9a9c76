/*
 * Guards the drawing of the number-box looks against unintended pixel changes. One table of states
 * feeds setUp, paintSheet stacks the painted states into a single image for each look, and the
 * parameterised test runs once for each look. The test saves an enlarged snapshot first, then
 * either replaces the reference or compares with it exactly. The sheets depend on the table's
 * order, the sizes and the colours in setUp, so a change to these calls for new references for the
 * looks listed at the end.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_ArpNumbBox.h"
#include "gui/laf/VxCLAF_NoteEchoNumbBox.h"
#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/laf/VxCLAF_NumbBox2.h"
#include "gui/laf/VxCLAF_NumbBoxNoBg.h"
#include "gui/laf/VxCLAF_PnameNumbBox.h"
#include "gui/laf/VxCLAF_RackFxLeftLabelNumbBox.h"
#include "gui/laf/VxCLAF_RackFxNumbBox.h"
#include "gui/laf/VxCLAF_VecXyNumbBox.h"
#include "gui/support/SnapshotFile.h"

#include <functional>

// Every number-box look painted in a sheet of states and compared pixel for
// pixel with the committed picture in references/numbbox. With
// TORVIN_WRITE_LOOK_REFERENCES=1 the test writes the pictures instead.
namespace
{
using DrawBox = std::function<void (juce::Graphics&, float, float, juce::Slider&, bool)>;

// Wraps different look types in one callable type, so they fit in one parameter list. The shared
// look is fetched when the lambda runs, so building that list creates no look.
template <typename Look>
DrawBox drawWith()
{
    return [] (juce::Graphics& g, float w, float h, juce::Slider& s, bool hovered) {
        juce::SharedResourcePointer<Look> look;
        look->drawBox (g, w, h, s, hovered);
    };
}

// The name serves as reference file name, snapshot name and test name suffix, so it must be unique
// and limited to letters, digits and underscores, as GoogleTest requires of parameter names.
struct LookCase
{
    const char* name;
    DrawBox draw;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter;
// otherwise it would dump the object's bytes.
void PrintTo (const LookCase& look, std::ostream* os)
{
    *os << look.name;
}

// Filled by position in the table below, so the order of the fields matters. A property that is
// not listed stays unset on the slider, which exercises the look's default for it.
struct State
{
    int width, height;
    bool hovered, enabled;
    double value;
    const char* componentName;
    std::vector<std::pair<const char*, juce::var>> properties;
};

const std::vector<State>& states()
{
    // Built on first use and then shared, so both passes of paintSheet see the same order. The
    // list order is the sheet's order from top to bottom: a state inserted in the middle moves the
    // later ones down. Edge cases include a zero maxval, a value of 1.5 without a maxval and a box
    // just 10 pixels wide.
    static const std::vector<State> all {
        { 101, 20, false, true, 0.3, "", {} },
        { 101, 20, false, true, 0.6, "Drive", { { "barflag", 1 } } },
        { 101, 20, true, true, 0.6, "Drive", { { "barflag", 1 } } },
        { 101, 20, false, false, 0.6, "Drive", { { "barflag", 1 } } },
        { 101, 20, true, false, 0.6, "Drive", { { "barflag", 1 } } },
        { 101, 20, false, true, -0.4, "", { { "barflag", 1 }, { "bipolar", 1 } } },
        { 101, 20, true, true, 0.7, "X", { { "barflag", 1 }, { "bipolar", 1 } } },
        { 101, 20, false, true, 0.0, "", { { "barflag", 1 }, { "bipolar", 1 } } },
        { 101, 20, false, true, 0.75, "", { { "barflag", 1 }, { "minval", 0.5 } } },
        { 101, 20, false, true, 0.8, "", { { "barflag", 1 }, { "minval", -0.5 }, { "maxval", 2.0 } } },
        { 101, 20, false, true, 0.25, "", { { "barflag", 1 }, { "dispbi", 1 }, { "bipolar", 1 } } },
        { 101, 20, false, true, 0.25, "Y", { { "barflag", 1 }, { "dispbipolar", 1 } } },
        { 101, 20, false, true, -1.0, "Key", { { "barflag", 1 }, { "maxval", 2.0 } } },
        { 101, 20, false, true, 0.5, "", { { "barflag", 1 }, { "bglayercolor", "ff000000" } } },
        { 101, 20, false, true, 0.5, "Vel", { { "fontsize", 0.9 }, { "fontface", "Bold" } } },
        { 101, 20, false, true, 0.5, "", { { "barflag", 1 }, { "maxval", 0 } } },
        { 101, 20, false, true, 1.5, "", { { "barflag", 1 } } },
        { 10, 20, true, false, 0.5, "HP", { { "barflag", 1 } } },
        { 60, 31, true, true, 0.45, "Rate", { { "barflag", 1 }, { "fontsize", 0.5 } } },
    };
    return all;
}

// Opaque and unlike the slider colours, so areas a look leaves unpainted show up in the picture,
// as do the separator rows.
const juce::Colour backdrop (0xff400040);

void setUp (juce::Slider& slider, const State& state)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Must come before setValue, which clamps to the range. The limits hold the table's values,
    // from -1.0 to 1.5; the default range of a slider would cut the negative ones.
    slider.setRange (-1.0, 2.0);
    slider.setSize (state.width, state.height);
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff102030));
    slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff304050));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffc03020));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xfff0f0c0));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff205020));
    // Partly transparent, so the picture also depends on what the outline is blended over.
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xc08080ff));
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff00ff00));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xffffa000));
    slider.setName (state.componentName);
    slider.setEnabled (state.enabled);
    slider.setValue (state.value, juce::dontSendNotification);
    // Fixed text with two decimals, such as "0.30 s" for 0.3, keeps the glyphs independent of the
    // slider's own formatting.
    slider.textFromValueFunction = [] (double v) { return juce::String (v, 2) + " s"; };
    for (const auto& p : state.properties)
        slider.getProperties().set (p.first, p.second);
}

juce::Image paintSheet (const DrawBox& draw)
{
    // The first pass measures. The sheet is as wide as the widest state, and each state adds its
    // height plus a separator row: eighteen of 20 and one of 31 give 18 x 21 + 32 = 410 rows.
    int width = 0, height = 0;
    for (const auto& s : states())
    {
        width = juce::jmax (width, s.width);
        height += s.height + 1;
    }
    // Not cleared here, because the opaque fill below writes the whole image.
    juce::Image sheet (juce::Image::ARGB, width, height, false);
    juce::Graphics g (sheet);
    g.fillAll (backdrop);
    int y = 0;
    for (const auto& s : states())
    {
        // A new slider for each state keeps properties and colours from leaking into the next one.
        juce::Slider slider;
        setUp (slider, s);
        // Restores origin and clip at the end of the pass. Without it the offsets would add up and
        // the clip would shrink to nothing.
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin ({ 0, y });
        // Set after the origin, so it is in the state's own coordinates. It stops a look from
        // painting over its neighbours or the separator row.
        g.reduceClipRegion (0, 0, s.width, s.height);
        draw (g, (float) s.width, (float) s.height, slider, s.hovered);
        y += s.height + 1;
    }
    return sheet;
}

juce::File referenceFile (const char* look)
{
    // The tests folder lies beside the source directory, not inside it.
    return juce::File (TORVIN_SOURCE_DIR)
        .getSiblingFile ("tests")
        .getChildFile ("gui/laf/references/numbbox")
        .getChildFile (juce::String (look) + ".png");
}

bool writing()
{
    // getenv returns null for an unset variable, so that is tested before the string is built. A
    // value such as "0" leaves the test comparing.
    const char* w = std::getenv ("TORVIN_WRITE_LOOK_REFERENCES");
    return w != nullptr && juce::String (w) == "1";
}

// Number of differing pixels; the row of the first one in firstRow.
int differences (const juce::Image& a, const juce::Image& b, int& firstRow)
{
    // Stays -1 when the images agree. The scan goes row by row, so the first hit is also the
    // topmost. b is read at a's coordinates, so the caller checks the sizes beforehand.
    firstRow = -1;
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
            {
                if (firstRow < 0)
                    firstRow = y;
                ++n;
            }
    return n;
}

// Needs no members: it ties the suite name to the parameter type.
class NumbBoxPixels : public ::testing::TestWithParam<LookCase>
{
};
} // namespace

TEST_P (NumbBoxPixels, EveryStateMatchesTheReferencePicture)
{
    const auto& look = GetParam();
    const auto sheet = paintSheet (look.draw);
    // Saved before the comparison, so a failing run still leaves a picture to look at. Low-quality
    // resampling at a whole factor of 4 keeps each pixel a sharp block.
    torvin_test::saveSnapshot (sheet.rescaled (sheet.getWidth() * 4, sheet.getHeight() * 4,
                                               juce::Graphics::lowResamplingQuality),
                               juce::String ("numbbox-") + look.name);
    const auto file = referenceFile (look.name);
    if (writing())
    {
        file.getParentDirectory().createDirectory();
        // The picture is written beside the target and swapped in at the end, so a failed write
        // leaves the former reference in place.
        juce::TemporaryFile temp (file);
        {
            // The inner scope closes the stream, flushing its data before the file is moved over
            // the target.
            juce::FileOutputStream out (temp.getFile());
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
        }
        ASSERT_TRUE (temp.overwriteTargetFileWithTemporary());
        return;
    }

    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    const auto reference = juce::ImageFileFormat::loadFrom (file);
    // An unreadable file gives a null image of width 0, so it fails here before any pixel is
    // compared.
    ASSERT_EQ (reference.getWidth(), sheet.getWidth());
    ASSERT_EQ (reference.getHeight(), sheet.getHeight());
    int firstRow = -1;
    // The comparison runs before the message is streamed, so firstRow is already set. The first 18
    // states take 21 rows each, so row 45 belongs to the third one, as 45 / 21 = 2 counted from
    // zero.
    EXPECT_EQ (differences (sheet, reference, firstRow), 0) << "first differing pixel row " << firstRow;
}

// The last argument turns the look's name into the test name suffix, so one look can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P (Looks, NumbBoxPixels,
                          ::testing::Values (LookCase { "VxCLAF_NumbBox", drawWith<VxCLAF_NumbBox>() },
                                             LookCase { "VxCLAF_NumbBox2", drawWith<VxCLAF_NumbBox2>() },
                                             LookCase { "VxCLAF_NumbBoxNoBg", drawWith<VxCLAF_NumbBoxNoBg>() },
                                             LookCase { "VxCLAF_PnameNumbBox", drawWith<VxCLAF_PnameNumbBox>() },
                                             LookCase { "VxCLAF_RackFxLeftLabelNumbBox",
                                                        drawWith<VxCLAF_RackFxLeftLabelNumbBox>() },
                                             LookCase { "VxCLAF_RackFxNumbBox", drawWith<VxCLAF_RackFxNumbBox>() },
                                             LookCase { "VxCLAF_VecXyNumbBox", drawWith<VxCLAF_VecXyNumbBox>() },
                                             LookCase { "VxCLAF_ArpNumbBox", drawWith<VxCLAF_ArpNumbBox>() },
                                             LookCase { "VxCLAF_NoteEchoNumbBox", drawWith<VxCLAF_NoteEchoNumbBox>() }),
                          [] (const auto& look) { return std::string (look.param.name); });
