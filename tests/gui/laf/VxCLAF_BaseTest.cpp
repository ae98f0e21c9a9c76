/*
 * Checks the base look's fonts, popup rows, file browser, window title bar, scrollbar and path
 * helpers. Most drawing tests call a look method directly on a transparent image and then read
 * single pixels or scan an area for paint, so no window has to be shown. Layout tests compare
 * exact bounds, and the font tests compare typeface pointers with the embedded faces. Each test
 * makes its own look, except the one on sharing, which depends on how many holders the shared
 * instance has.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/laf/VxWindowButton.h"

namespace
{
// Height and style flags are the same for each call, so the face name is the only thing that can
// change the result.
juce::Typeface::Ptr faceFor (VxCLAF_Base& look, const juce::String& name)
{
    return look.getTypefaceForFont (juce::Font (name, 12.0f, juce::Font::plain));
}

// True when any pixel inside the area is not fully transparent.
bool anyPaint (const juce::Image& image, juce::Rectangle<int> area)
{
    // Right and bottom are exclusive. Pixels beyond the image read as transparent, so an area that
    // overhangs it just counts as unpainted there.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}

TEST (VxCLAF_Base, FaceNamesResolveToTheEmbeddedTypefaces)
{
    VxCLAF_Base look;

    const auto regular = faceFor (look, "Regular");
    // A null face has to stop the test here, as the next lines dereference it.
    ASSERT_NE (regular, nullptr);
    EXPECT_EQ (regular->getName(), "Asap");
    EXPECT_EQ (regular->getStyle(), "Regular");

    struct Case
    {
        const char* name;
        const char* family;
        const char* style;
    };
    // Black shares the Bold face, while Thin, Light and the wrongly cased semibold end in the
    // regular Asap face rather than in null.
    const Case cases[] = {
        { "Medium", "Asap", "Medium" },
        { "SemiBold", "Asap", "SemiBold" },
        { "Bold", "Asap", "Bold" },
        { "Black", "Asap", "Bold" },
        { "Logo", "Mogra", "Regular" },
        { "Numb", "Chelsea Market", "Regular" },
        { "Thin", "Asap", "Regular" },
        { "Light", "Asap", "Regular" },
        { "semibold", "Asap", "Regular" }, // names are case-sensitive
    };

    for (const auto& c : cases)
    {
        const auto face = faceFor (look, c.name);
        ASSERT_NE (face, nullptr) << c.name;
        EXPECT_EQ (face->getName(), c.family) << c.name;
        EXPECT_EQ (face->getStyle(), c.style) << c.name;
    }

    // These compare pointers, not names: the look must hand out the same typeface object for both
    // requests. The second line shows that text without a chosen font also gets the embedded
    // regular face.
    EXPECT_EQ (faceFor (look, "Black"), faceFor (look, "Bold"));
    EXPECT_EQ (faceFor (look, juce::Font::getDefaultSansSerifFontName()), regular);
}

TEST (VxCLAF_Base, SliderPopupFontFollowsThePopupFontSizeProperty)
{
    VxCLAF_Base look;
    juce::Slider slider;
    slider.setSize (80, 50);

    auto font = look.getSliderPopupFont (slider);
    EXPECT_FLOAT_EQ (font.getHeight(), 15.0f);
    EXPECT_EQ (font.getTypefacePtr(), VxCLAF_Base::getEmbeddedTypeface ("SemiBold"));

    // The property is a fraction of the slider's height: 0.51 x 50 = 25.5, rounded to a whole 26.
    VxStyleProperties::writeNumber (slider, "popupfontsize", 0.51);
    EXPECT_FLOAT_EQ (look.getSliderPopupFont (slider).getHeight(), 26.0f); // round (25.5)
    EXPECT_EQ (look.getSliderPopupPlacement (slider), juce::BubbleComponent::above);
}

TEST (VxCLAF_Base, AlertFontsFollowTheButtonHeight)
{
    // Overrides nothing but the button height, to show that the title font is computed through the
    // virtual call and not from a fixed 28.
    struct TallButtons : public VxCLAF_Base
    {
        int getAlertWindowButtonHeight() override { return 56; }
    };

    VxCLAF_Base look;
    TallButtons tall;

    EXPECT_EQ (look.getAlertWindowButtonHeight(), 28);
    EXPECT_EQ (look.getAlertBoxWindowFlags(), 257);
    // Sizes are compared in points, not in pixel height. For the default height of 28 the title is
    // 28 x 0.58 = 16.24 points, the message 15.96 and the general font 11.2.
    EXPECT_NEAR (look.getAlertWindowTitleFont().getHeightInPoints(), 28.0f * 0.58f, 0.01f);
    EXPECT_NEAR (look.getAlertWindowMessageFont().getHeightInPoints(), 28.0f * 0.57f, 0.01f);
    EXPECT_NEAR (look.getAlertWindowFont().getHeightInPoints(), 28.0f * 0.4f, 0.01f);
    EXPECT_EQ (look.getAlertWindowTitleFont().getTypefacePtr(), VxCLAF_Base::getEmbeddedTypeface ("Medium"));

    // Twice the button height gives twice the title size, 56 x 0.58 = 32.48 points.
    EXPECT_NEAR (tall.getAlertWindowTitleFont().getHeightInPoints(), 56.0f * 0.58f, 0.01f);
}

TEST (VxCLAF_Base, HighlightedPopupItemIsFilledEvenWhenInactive)
{
    VxCLAF_Base look;
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffa5a5a5));
    look.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffc5c5c5));

    // An inactive row must show the same fill as an active one, so the highlight may not depend on
    // the active flag.
    for (const bool active : { true, false })
    {
        juce::Image image (juce::Image::ARGB, 200, 24, true);
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, active, true, false, false, "Item", {}, nullptr, nullptr);

        // Inside the one-pixel inset: the full highlight colour; the border stays clear.
        EXPECT_EQ (image.getPixelAt (190, 12).getARGB(), 0xffa5a5a5u) << active;
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << active;
    }

    // The counterpart without highlight: the pixel that held the fill stays clear while the text
    // is still drawn. It shows that x = 190 lies beyond the short caption, so the checks above see
    // fill and not text.
    juce::Image plain (juce::Image::ARGB, 200, 24, true);
    {
        juce::Graphics g (plain);
        look.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, false, false, false, "Item", {}, nullptr, nullptr);
    }
    EXPECT_EQ (plain.getPixelAt (190, 12).getAlpha(), 0);
    EXPECT_TRUE (anyPaint (plain, { 30, 0, 100, 24 })); // the text
}

TEST (VxCLAF_Base, WideFileRowsShowSizeAndDateOnlyForFiles)
{
    VxCLAF_Base look;
    // The thread is never started and no folder is set; the list exists only because the row
    // drawing call takes a component.
    juce::TimeSliceThread thread ("file list test");
    juce::DirectoryContentsList contents (nullptr, thread);
    juce::FileListComponent list (contents);

    // Draws one row and reports paint in its right 30 percent, x 350 to 500 for a width of 500.
    // The one-letter file name at the left cannot reach that far, so paint there comes from the
    // size and date columns.
    auto rightColumns = [&] (int width, bool isDirectory)
    {
        juce::Image image (juce::Image::ARGB, width, 20, true);
        juce::Graphics g (image);
        look.drawFileBrowserRow (g, width, 20, juce::File(), "a", nullptr, "12 KB", "1 Jan 2026", isDirectory,
                                 false, 0, list);
        return anyPaint (image, { juce::roundToInt (width * 0.7f), 0, width - juce::roundToInt (width * 0.7f), 20 });
    };

    // The columns appear at some width above 400 and no later than 500, and a directory row leaves
    // them out even when there is room.
    EXPECT_FALSE (rightColumns (400, false));
    EXPECT_TRUE (rightColumns (500, false));
    EXPECT_FALSE (rightColumns (500, true));
}

TEST (VxCLAF_Base, FileBrowserLayoutPlacesRowsAndList)
{
    VxCLAF_Base look;
    juce::FileBrowserComponent browser (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                        juce::File::getSpecialLocation (juce::File::tempDirectory), nullptr, nullptr);
    browser.setLookAndFeel (&look);
    browser.setSize (600, 400);
    browser.resized();

    juce::TextEditor* nameBox = nullptr;
    juce::ComboBox* pathBox = nullptr;
    // The browser gives no accessor for these two boxes, so they are found by type among its
    // children. If there were several of a type, the last would be kept.
    for (auto* child : browser.getChildren())
    {
        if (auto* te = dynamic_cast<juce::TextEditor*> (child))
            nameBox = te;
        if (auto* cb = dynamic_cast<juce::ComboBox*> (child))
            pathBox = cb;
    }
    ASSERT_NE (nameBox, nullptr);
    ASSERT_NE (pathBox, nullptr);

    // With a size of 600 x 400, the path row ends at y = 29, the name row starts 10 lower at 39
    // and ends at 63, and the list starts 10 below that at 73. The name box and the list both end
    // at x = 580, 20 short of the right edge, and the list stops at y = 385, 15 above the bottom.
    EXPECT_EQ (pathBox->getBounds(), juce::Rectangle<int> (20, 5, 510, 24));
    EXPECT_EQ (nameBox->getBounds(), juce::Rectangle<int> (48, 39, 532, 24));
    EXPECT_EQ (nameBox->getTextToShowWhenEmpty(), "Enter the preset name here");

    auto* listComp = dynamic_cast<juce::Component*> (browser.getDisplayComponent());
    ASSERT_NE (listComp, nullptr);
    EXPECT_EQ (listComp->getBounds(), juce::Rectangle<int> (20, 73, 560, 312));

    // The look is declared before the browser and so outlives it, even when an ASSERT above
    // returns early and skips this detach.
    browser.setLookAndFeel (nullptr);
}

TEST (VxCLAF_Base, TitleBarShowsTheIconButNeverTheName)
{
    VxCLAF_Base look;
    auto scheme = look.getCurrentColourScheme();
    // The bar must be filled from this scheme entry, so a distinctive colour is set and then
    // looked for in the pixels.
    scheme.setUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground, juce::Colour (0xff2f3032));
    look.setColourScheme (scheme);

    // The last argument keeps the window off the desktop, so no native window is created.
    juce::DocumentWindow window ("A long window name", juce::Colours::black, 0, false);

    juce::Image bar (juce::Image::ARGB, 300, 30, true);
    {
        juce::Graphics g (bar);
        look.drawDocumentWindowTitleBar (window, g, 300, 30, 0, 300, nullptr, false);
    }
    // A grid of 100 x 10 samples must match the fill exactly. Letters of the long name would break
    // the match at some of them.
    for (int x = 0; x < 300; x += 3)
        for (int y = 0; y < 30; y += 3)
            ASSERT_EQ (bar.getPixelAt (x, y).getARGB(), 0xff2f3032u) << x << "," << y;

    juce::Image icon (juce::Image::ARGB, 16, 16, true);
    icon.clear (icon.getBounds(), juce::Colours::red);
    juce::Image withIcon (juce::Image::ARGB, 300, 30, true);
    {
        juce::Graphics g (withIcon);
        look.drawDocumentWindowTitleBar (window, g, 300, 30, 0, 300, &icon, true);
    }
    // The bar's own red is 0x2f = 47, far below the limit of 120, so only icon pixels are counted.
    // Asking for 50 out of the icon's 16 x 16 = 256 leaves room for scaling and blending.
    int redPixels = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 30; ++y)
            redPixels += withIcon.getPixelAt (x, y).getRed() > 120 ? 1 : 0;
    EXPECT_GT (redPixels, 50);
}

TEST (VxCLAF_Base, WindowButtonsAreBuiltAndPlacedFromTheRight)
{
    VxCLAF_Base look;

    // The factory returns raw pointers that the caller owns, hence the unique_ptr wrappers. The
    // value 8 is none of the three button flags and must give null.
    std::unique_ptr<juce::Button> close (look.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    std::unique_ptr<juce::Button> minimise (look.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    std::unique_ptr<juce::Button> maximise (look.createDocumentWindowButton (juce::DocumentWindow::maximiseButton));
    std::unique_ptr<juce::Button> other (look.createDocumentWindowButton (8));

    ASSERT_NE (close, nullptr);
    ASSERT_NE (minimise, nullptr);
    ASSERT_NE (maximise, nullptr);
    EXPECT_EQ (other, nullptr);

    EXPECT_EQ (close->getName(), "close");
    EXPECT_EQ (minimise->getName(), "minimise");
    EXPECT_EQ (maximise->getName(), "maximise");
    // The cast to a reference throws if the factory built another button type, which fails the
    // test as well.
    EXPECT_EQ (dynamic_cast<VxWindowButton&> (*close).getShapeColour().getARGB(), 0xffd83473u);
    EXPECT_EQ (dynamic_cast<VxWindowButton&> (*minimise).getShapeColour().getARGB(), 0xffaa8811u);
    EXPECT_EQ (dynamic_cast<VxWindowButton&> (*maximise).getShapeColour().getARGB(), 0xff0a830au);

    juce::DocumentWindow window ("w", juce::Colours::black, 0, false);
    look.positionDocumentWindowButtons (window, 0, 0, 400, 30, minimise.get(), maximise.get(), close.get(), false);
    // Places are given out from the right edge in the order close, maximise, minimise. Each button
    // is 1.2 x 30 = 36 wide, so the left edges are 400 - 36 = 364, then 328 and 292.
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (364, 0, 36, 30));
    EXPECT_EQ (maximise->getBounds(), juce::Rectangle<int> (328, 0, 36, 30));
    EXPECT_EQ (minimise->getBounds(), juce::Rectangle<int> (292, 0, 36, 30));

    // With a title offset the buttons lose that much height.
    look.positionDocumentWindowButtons (window, 0, 5, 400, 30, nullptr, nullptr, close.get(), false);
    // The height is 30 - 5 = 25, the width 1.2 x 25 = 30 and the left edge 400 - 30 = 370. The two
    // missing buttons are passed as null and must be tolerated.
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (370, 5, 30, 25));
}

TEST (VxCLAF_Base, ScrollbarThumbShrinksWhileIdle)
{
    VxCLAF_Base look;
    juce::ScrollBar bar (true);
    // With a transparent track, any alpha in the image comes from the thumb.
    bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff808080));

    // The thumb covers y 20 to 60 of a 12-pixel-wide bar, so row 40 is well inside it. There x = 1
    // lies in the strip that the idle thumb gives up, and x = 6 is its middle.
    auto paintBar = [&] (bool over)
    {
        juce::Image image (juce::Image::ARGB, 12, 100, true);
        juce::Graphics g (image);
        look.drawScrollbar (g, bar, 0, 0, 12, 100, true, 20, 40, over, false);
        return image;
    };

    const auto idle = paintBar (false);
    const auto hovered = paintBar (true);

    EXPECT_EQ (idle.getPixelAt (1, 40).getAlpha(), 0);       // shrunk by 2 pixels
    EXPECT_EQ (idle.getPixelAt (6, 40).getARGB(), 0xff808080u);
    EXPECT_EQ (hovered.getPixelAt (1, 40).getAlpha(), 255);
    EXPECT_EQ (hovered.getPixelAt (6, 40).getARGB(), juce::Colour (0xff808080).brighter (0.25f).getARGB());
}

TEST (VxCLAF_Base, SharedInstanceIsDeletedWithItsLastHolder)
{
    // The weak reference turns null when the look is deleted, so the deletion can be seen without
    // touching freed memory. The exact counts below hold only while nothing else in the process
    // holds this shared type.
    juce::WeakReference<juce::LookAndFeel> first;
    {
        juce::SharedResourcePointer<VxCLAF_Base> a;
        {
            juce::SharedResourcePointer<VxCLAF_Base> b;
            EXPECT_EQ (&a.get(), &b.get());
            EXPECT_EQ (a.getReferenceCount(), 2);
        }
        first = &a.get();
        EXPECT_NE (first.get(), nullptr);
    }
    EXPECT_EQ (first.get(), nullptr);

    // A count of one shows that a new holder starts again with a new instance after the old one
    // has gone.
    juce::SharedResourcePointer<VxCLAF_Base> fresh;
    EXPECT_EQ (fresh.getReferenceCount(), 1);
}

TEST (VxCLAF_Base, FittedTextPathStaysInsideItsRectangle)
{
    juce::Path path;
    const juce::Rectangle<float> area (10.0f, 10.0f, 60.0f, 20.0f);
    VxCLAF_Base::createFittedTextPath (path, "A rather long caption text", "Medium", area, 0.8f,
                                       juce::Justification::centred);

    ASSERT_FALSE (path.isEmpty());
    const auto bounds = path.getBounds();
    // Sideways the outline may overshoot by one pixel. Vertically only its height is compared, not
    // its position.
    EXPECT_GE (bounds.getX(), area.getX() - 1.0f);
    EXPECT_LE (bounds.getRight(), area.getRight() + 1.0f);
    EXPECT_LE (bounds.getHeight(), area.getHeight());
}

// The most covered pixel of a shape filled in white on transparent black.
int peakCoverage (const juce::Path& path, const juce::AffineTransform& t = {})
{
    // White on transparent black makes a pixel's alpha equal to the share of it that the shape
    // covers, from 0 to 255. Parts outside the 40 x 40 area are not seen.
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (path, t);
    }
    int peak = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            peak = juce::jmax (peak, (int) image.getPixelAt (x, y).getAlpha());
    return peak;
}

// Strokes thinner than a pixel that straddle two rows or columns are moved
// by under half a pixel to fill one nearly whole; a shape on the grid stays.
TEST (VxCLAF_Base, PixelGridShiftLaysThinStrokesOntoWholePixels)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<float> stroke;
    };
    // The first bar spans y 10.65 to 11.35, so it covers only 0.35 of either row. The third spans
    // 20.25 to 21.05, which gives 0.75 of one row and 0.05 of the next, about 191 of 255 at its
    // peak.
    const Case cases[] = {
        { "bar 0.7 high across two rows", { 3.2f, 10.65f, 12.0f, 0.7f } },
        { "stem 0.7 wide across two columns", { 8.65f, 4.1f, 0.7f, 14.0f } },
        { "bar 0.8 high just past a row", { 5.0f, 20.25f, 9.0f, 0.8f } },
    };
    for (const auto& c : cases)
    {
        juce::Path path;
        path.addRectangle (c.stroke);
        const auto shift = VxCLAF_Base::pixelGridShift (path);
        EXPECT_LT (peakCoverage (path), 200) << c.name;
        // After the shift the thin side lies within one pixel, so the peak is its thickness: 0.7 x
        // 255 = 178, and 204 for 0.8. The 8 taken off allows for rounding in the rasteriser.
        EXPECT_GE (peakCoverage (path, shift), (int) (255 * juce::jmin (c.stroke.getWidth(), c.stroke.getHeight())) - 8) << c.name;
        EXPECT_LE (std::abs (shift.getTranslationX()), 0.5f) << c.name;
        EXPECT_LE (std::abs (shift.getTranslationY()), 0.5f) << c.name;
    }

    // A bar one pixel high from y = 6 to 7 already fills whole pixels, and the shift must then be
    // exactly the identity, not merely small.
    juce::Path onGrid;
    onGrid.addRectangle (4.0f, 6.0f, 10.0f, 1.0f);
    EXPECT_TRUE (VxCLAF_Base::pixelGridShift (onGrid).isIdentity());
}
} // namespace
