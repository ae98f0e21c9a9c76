/*
 * Maps face names to fonts parsed from embedded data and paints the framework's shared widgets
 * with them. Names pass through one lookup into a locked singleton cache, whether the request
 * comes from makeFont or from the framework through getTypefaceForFont. Text then takes one of two
 * routes: a font set on the Graphics, or a glyph path that is filled and may first be moved by
 * pixelGridShift. That shift is found by test renders whose scores are cached per shape in a
 * static map under a mutex. The drawing overrides keep no state between calls; they work from
 * their arguments, the colours they look up and these caches.
 */
#include "gui/laf/VxCLAF_Base.h"

#include "BinaryData.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/laf/VxWindowButton.h"

#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace
{
// The values index the typeface array, so they must stay contiguous from 0 with numFaces last, as
// its size. faceForName never returns numFaces.
enum Face
{
    faceRegular,
    faceMedium,
    faceSemiBold,
    faceBold,
    faceLogo,
    faceNumb,
    numFaces
};

// Falls through to Regular instead of reporting an unknown name, so the framework's placeholder
// names for its default fonts also end up on an embedded face. "Black" has no data of its own and
// shares the Bold face.
Face faceForName (const juce::String& name)
{
    if (name == "Medium")
        return faceMedium;
    if (name == "SemiBold")
        return faceSemiBold;
    if (name == "Bold" || name == "Black")
        return faceBold;
    if (name == "Logo")
        return faceLogo;
    if (name == "Numb")
        return faceNumb;
    return faceRegular;
}

// The parsed typefaces, created on first request and released at shutdown.
class EmbeddedTypefaces : public juce::DeletedAtShutdown
{
public:
    // Resets the singleton's static pointer when the shutdown sweep deletes the object; otherwise
    // a later getInstance would return a dangling pointer. As the singleton is declared with
    // false, it may be created again afterwards.
    ~EmbeddedTypefaces() override { clearSingletonInstance(); }

    // Hands out a counted reference, copied while the lock is held, so a font can keep its
    // typeface alive after this holder is gone. A slot still null after create is simply tried
    // again on the next request.
    juce::Typeface::Ptr get (Face face)
    {
        const juce::ScopedLock sl (lock);
        // A reference into the array, so that the assignment below fills the cache and not a local
        // copy.
        auto& slot = typefaces[(size_t) face];
        if (slot == nullptr)
            slot = create (face);
        return slot;
    }

    JUCE_DECLARE_SINGLETON (EmbeddedTypefaces, false)

private:
    static juce::Typeface::Ptr create (Face face)
    {
        using namespace TorvinBinaryData;
        switch (face)
        {
            case faceMedium:   return juce::Typeface::createSystemTypefaceFor (Asap_500Medium_ttf, (size_t) Asap_500Medium_ttfSize);
            case faceSemiBold: return juce::Typeface::createSystemTypefaceFor (Asap_600SemiBold_ttf, (size_t) Asap_600SemiBold_ttfSize);
            case faceBold:     return juce::Typeface::createSystemTypefaceFor (Asap_700Bold_ttf, (size_t) Asap_700Bold_ttfSize);
            case faceLogo:     return juce::Typeface::createSystemTypefaceFor (Mogra_400Regular_ttf, (size_t) Mogra_400Regular_ttfSize);
            case faceNumb:     return juce::Typeface::createSystemTypefaceFor (ChelseaMarket_400Regular_ttf, (size_t) ChelseaMarket_400Regular_ttfSize);
            // Naming numFaces keeps the switch complete over the enum; it yields Regular like the
            // default.
            case faceRegular:
            case numFaces:
            default:           return juce::Typeface::createSystemTypefaceFor (Asap_400Regular_ttf, (size_t) Asap_400Regular_ttfSize);
        }
    }

    juce::CriticalSection lock;
    // The slots start out null, which get reads as "not parsed yet".
    std::array<juce::Typeface::Ptr, numFaces> typefaces;
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedTypefaces)

juce::Path folderShape()
{
    // A folder 20 units wide and 14 high: the tab runs along y = 2 up to x = 7, then slopes to the
    // body's top edge at y = 4. Only the proportions matter, because drawFileBrowserRow scales the
    // shape into its icon area.
    juce::Path p;
    p.startNewSubPath (0.0f, 2.0f);
    p.lineTo (0.0f, 16.0f);
    p.lineTo (20.0f, 16.0f);
    p.lineTo (20.0f, 4.0f);
    p.lineTo (9.0f, 4.0f);
    p.lineTo (7.0f, 2.0f);
    p.closeSubPath();
    return p;
}

juce::Path documentShape()
{
    // A page of 16 x 20 units whose top right corner is cut off from (11, 0) to (16, 5). Like the
    // folder, it is scaled by its user.
    juce::Path p;
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (11.0f, 0.0f);
    p.lineTo (16.0f, 5.0f);
    p.lineTo (16.0f, 20.0f);
    p.lineTo (0.0f, 20.0f);
    p.closeSubPath();
    return p;
}

juce::Font clampedFont (const juce::String& face, float height)
{
    return VxCLAF_Base::makeFont (face, juce::jlimit (0.1f, 10000.0f, height));
}
} // namespace

VxCLAF_Base::VxCLAF_Base() = default;
VxCLAF_Base::~VxCLAF_Base() = default;

juce::Typeface::Ptr VxCLAF_Base::getEmbeddedTypeface (const juce::String& faceName)
{
    return EmbeddedTypefaces::getInstance()->get (faceForName (faceName));
}

// The font is built from the typeface itself and not from a name, so withHeight changes the size
// and leaves the face as it is.
juce::Font VxCLAF_Base::makeFont (const juce::String& faceName, float height)
{
    return juce::Font (getEmbeddedTypeface (faceName)).withHeight (height);
}

// Appends the glyph outlines to the path and does not clear it, so a caller can gather several
// texts or shapes in one path. An area 20 pixels high with a factor of 0.7 gives a font 14 pixels
// high.
void VxCLAF_Base::createFittedTextPath (juce::Path& path, const juce::String& text, const juce::String& faceName,
                                        juce::Rectangle<float> area, float heightFactor,
                                        juce::Justification justification)
{
    juce::GlyphArrangement glyphs;
    // The floor of 0.1 keeps the font height valid when the area has no height. The closing
    // arguments allow one line and a horizontal squeeze to 0.5.
    glyphs.addFittedText (makeFont (faceName, juce::jmax (0.1f, area.getHeight() * heightFactor)), text,
                          area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification, 1, 0.5f);
    glyphs.createPath (path);
}

void VxCLAF_Base::drawFittedText (juce::Graphics& g, const juce::String& text, const juce::String& faceName,
                                  juce::Rectangle<float> area, float heightFactor, juce::Colour colour,
                                  juce::Justification justification, bool onPixelGrid)
{
    juce::Path path;
    createFittedTextPath (path, text, faceName, area, heightFactor, justification);
    g.setColour (colour);
    // The shift is measured in the path's own coordinates, so it meets real pixels only where the
    // context has a whole-pixel origin and no scaling. Without onPixelGrid the identity transform
    // leaves the text exactly where the layout put it.
    g.fillPath (path, onPixelGrid ? pixelGridShift (path) : juce::AffineTransform());
}

// Unlike drawFittedText, this takes a finished font, so the text size does not follow the height
// of the area.
void VxCLAF_Base::fillFittedText (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                                  juce::Rectangle<float> area, juce::Justification justification,
                                  float minimumScale, juce::Colour colour, bool onPixelGrid)
{
    // Leaves before any layout work; the font and minimumScale are not looked at for an empty text
    // or area.
    if (text.isEmpty() || area.isEmpty())
        return;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification, 1,
                          minimumScale);
    juce::Path path;
    glyphs.createPath (path);
    g.setColour (colour);
    g.fillPath (path, onPixelGrid ? pixelGridShift (path) : juce::AffineTransform());
}

// Works in three steps: move the shape to the origin and hash it, score 64 sub-pixel placements by
// rendering them (or take the scores from the cache), then turn the best placement into a shift
// from where the shape really lies.
juce::AffineTransform VxCLAF_Base::pixelGridShift (const juce::Path& path)
{
    const auto bounds = path.getBounds();
    // The limit bounds the cost of a cache miss, which is 64 renders into a mask of at most 259 x
    // 259 pixels. A path without width or height counts as empty and is not moved either.
    if (bounds.isEmpty() || bounds.getWidth() > 256.0f || bounds.getHeight() > 256.0f)
        return {};

    // How well the shape lies on the grid depends only on where its corner
    // falls within a pixel: each of steps x steps such places is scored once
    // per shape (its most covered pixel, then how sharp it is overall).
    constexpr int steps = 8;
    // peak is the highest mask value, 0 to 255, and sharpness the sum of squared values. Squaring
    // rewards concentrated coverage: one pixel at 255 gives 65025, while the same ink split into
    // 128 and 127 gives 32513. The -1 defaults lie below any real score, so the first candidate
    // compared is always taken.
    struct Score
    {
        int peak = -1;
        double sharpness = -1.0;
    };
    using Scores = std::array<Score, (size_t) (steps * steps)>;

    // With the corner at the origin, the same text drawn at another position has the same key and
    // reuses its scores.
    juce::Path shape (path);
    shape.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY()));

    // The shape's key: its elements and their points to 1/64 pixel.
    uint64_t key = 1469598103934665603ull;
    // Xor, then multiply, so the order of the values counts; the arithmetic is unsigned and wraps
    // on overflow. Only the hash is stored, not the shape: two shapes with equal keys would share
    // scores, which can cost sharpness but never moves a shape by more than half a pixel.
    const auto mix = [&key] (int64_t v) { key = (key ^ (uint64_t) v) * 1099511628211ull; };
    for (juce::Path::Iterator it (shape); it.next();)
    {
        mix (it.elementType);
        // Rounding absorbs the float noise left by subtracting different origins: 3.510 and 3.515
        // both become 225, so they hit the same entry.
        for (const float v : { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 })
            mix ((int64_t) std::lround (v * 64.0f));
    }

    // The mutex and the map are shared by all callers in the process. The lock is held until the
    // function returns, because found points into the map and a clear on another thread would
    // invalidate it.
    static std::mutex lock;
    static std::map<uint64_t, Scores> scored;
    const std::lock_guard<std::mutex> guard (lock);
    auto found = scored.find (key);
    if (found == scored.end())
    {
        Scores scores;
        // The corner is placed between 1 and 1.875, so three extra pixels leave an empty margin on
        // every side. A shape 10.2 wide gets a mask 14 wide and reaches 12.075 at most.
        const int w = (int) std::ceil (bounds.getWidth()) + 3, h = (int) std::ceil (bounds.getHeight()) + 3;
        // One byte per pixel in plain memory, so row[x] below reads the coverage directly. The
        // software type is named so that the pixels do not live in a platform-specific image.
        juce::Image mask (juce::Image::SingleChannel, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (mask);
        for (int i = 0; i < steps * steps; ++i)
        {
            // The index packs both offsets, x in the remainder and y in the quotient: i = 19 gives
            // 3/8 and 2/8, so the corner goes to (1.375, 1.25). The selection loop below unpacks
            // it the same way, and the two must stay in step.
            const juce::Point<float> place (1.0f + (float) (i % steps) / (float) steps, 1.0f + (float) (i / steps) / (float) steps);
            // The one mask serves all placements; without the clear, coverage from earlier ones
            // would add up.
            mask.clear (mask.getBounds());
            g.fillPath (shape, juce::AffineTransform::translation (place));
            const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readOnly);
            auto& score = scores[(size_t) i];
            // Replaces the -1 defaults, which would otherwise throw off the sum.
            score = { 0, 0.0 };
            for (int y = 0; y < h; ++y)
            {
                const auto* row = pixels.getLinePointer (y);
                for (int x = 0; x < w; ++x)
                {
                    const int a = row[x];
                    score.peak = juce::jmax (score.peak, a);
                    score.sharpness += (double) a * a;
                }
            }
        }
        // Empties the whole map instead of choosing entries to drop, which caps it at 512 shapes
        // of 64 scores each. It must come before the emplace, or found would refer to an erased
        // entry.
        if (scored.size() >= 512)
            scored.clear();
        found = scored.emplace (key, scores).first;
    }

    // The best place for this shape's corner, the nearest of equals, reached
    // by at most half a pixel each way.
    const auto fraction = [] (float v) { return v - std::floor (v); };
    // The shortest signed way between two places within a pixel, wrapping round its edge. From 0.9
    // to 0.125 the plain difference is -0.775; subtracting its rounded value of -1 gives 0.225, a
    // small step into the next pixel instead of a long one back.
    const auto towards = [] (float from, float to) { return (to - from) - std::round (to - from); };
    const float fx = fraction (bounds.getX()), fy = fraction (bounds.getY());
    juce::Point<float> best;
    Score bestScore;
    for (int i = 0; i < steps * steps; ++i)
    {
        const auto& score = found->second[(size_t) i];
        const juce::Point<float> shift (towards (fx, (float) (i % steps) / (float) steps),
                                        towards (fy, (float) (i / steps) / (float) steps));
        // Distance is the sum of both axis shifts, compared with the best place so far.
        const auto nearer = std::abs (shift.x) + std::abs (shift.y) < std::abs (best.x) + std::abs (best.y);
        // Peak decides first, then sharpness, then the smaller shift. The sharpness values are
        // sums of whole numbers, so the tolerance of 1e-6 just means "equal".
        if (score.peak > bestScore.peak
            || (score.peak == bestScore.peak && (score.sharpness > bestScore.sharpness + 1.0e-6
                                                 || (score.sharpness > bestScore.sharpness - 1.0e-6 && nearer))))
        {
            best = shift;
            bestScore = score;
        }
    }
    return juce::AffineTransform::translation (best);
}

//==============================================================================
void VxCLAF_Base::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                 bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                                 bool isMouseDown)
{
    g.fillAll (scrollbar.findColour (juce::ScrollBar::backgroundColourId));

    // Along the scrolling axis the thumb takes its start and size from the caller; across it, it
    // fills the bar.
    juce::Rectangle<int> thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                                     : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);

    auto colour = scrollbar.findColour (juce::ScrollBar::thumbColourId);
    if (isMouseOver)
        colour = colour.brighter (0.25f);

    // An idle thumb is inset by 2 pixels on each side, so one 10 pixels wide shows as 6 and grows
    // back under the mouse. The jmax keeps thumbs smaller than 4 pixels from getting a negative
    // size.
    if (! isMouseOver && ! isMouseDown)
        thumb = juce::Rectangle<int> (thumb.getX() + 2, thumb.getY() + 2,
                                      juce::jmax (0, thumb.getWidth() - 4), juce::jmax (0, thumb.getHeight() - 4));

    g.setColour (colour);
    g.fillRoundedRectangle (thumb.toFloat(), 2.0f);
}

// The framework calls this for fonts described by name. Only the name is used and the style flags
// are ignored, so a bold font with the default name still comes out in the Regular face.
juce::Typeface::Ptr VxCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    return getEmbeddedTypeface (font.getTypefaceName());
}

//==============================================================================
void VxCLAF_Base::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                      const juce::String& filename, juce::Image*,
                                      const juce::String& fileSizeDescription,
                                      const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                                      int, juce::DirectoryContentsDisplayComponent& dcc)
{
    // The display interface is not itself a Component, hence the cross-cast. If the list is one,
    // its own colours win; otherwise those of this look-and-feel apply.
    auto* list = dynamic_cast<juce::Component*> (&dcc);
    auto colourOf = [this, list] (int id)
    { return list != nullptr ? list->findColour (id) : findColour (id); };

    if (isItemSelected)
        g.fillAll (colourOf (juce::DirectoryContentsDisplayComponent::highlightColourId));

    // Taken from this look-and-feel and not from the list, so colours set on the list do not reach
    // the icon, size or date, and selection does not change them.
    const auto dimText = findColour (juce::DirectoryContentsDisplayComponent::textColourId).darker (0.2f);

    auto icon = isDirectory ? folderShape() : documentShape();
    // The area ends at x = 28, 4 pixels before the file name. Rows of 8 pixels or less leave it
    // without height, and the icon is then skipped, since there is nothing to scale it into.
    const juce::Rectangle<float> iconArea (4.0f, 4.0f, 24.0f, (float) juce::jmax (0, height - 8));
    if (! iconArea.isEmpty())
    {
        g.setColour (dimText);
        g.fillPath (icon, icon.getTransformToScaleToFit (iconArea, true));
    }

    g.setColour (colourOf (isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                          : juce::DirectoryContentsDisplayComponent::textColourId));
    g.setFont (clampedFont ("Medium", (float) height * 0.7f));

    // Size and date appear only for files in rows wider than 450. At width 500 the name runs from
    // 32 to 350, the size from 350 to 392 and the date from 400 to 492, the last two ending 8
    // pixels short of their column.
    if (width > 450 && ! isDirectory)
    {
        const int sizeX = juce::roundToInt ((float) width * 0.7f);
        const int dateX = juce::roundToInt ((float) width * 0.8f);

        g.drawFittedText (filename, 32, 0, sizeX - 32, height, juce::Justification::centredLeft, 1);

        g.setFont (clampedFont ("Medium", (float) height * 0.5f));
        g.setColour (dimText);
        g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height, juce::Justification::centredRight, 1);
        g.drawFittedText (fileTimeDescription, dateX, 0, width - dateX - 8, height, juce::Justification::centredRight, 1);
    }
    else
    {
        g.drawFittedText (filename, 32, 0, width - 32, height, juce::Justification::centredLeft, 1);
    }
}

void VxCLAF_Base::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                              juce::DirectoryContentsDisplayComponent* fileListComponent,
                                              juce::FilePreviewComponent* previewComp,
                                              juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox,
                                              juce::Button* goUpButton)
{
    // Content width between margins of 20 pixels on both sides.
    const int w = juce::jmax (0, browser.getWidth() - 40);
    const int h = browser.getHeight();
    // Two rows of at most 24 pixels each, shrinking when the browser is low: a height of 40 gives
    // 12, and anything under 17 gives 0.
    const int rowHeight = juce::jlimit (0, 24, (h - 15) / 2);

    // The path box stops 50 pixels short of the right margin and the button takes the last 44,
    // which leaves a gap of 6.
    if (currentPathBox != nullptr)
        currentPathBox->setBounds (20, 5, juce::jmax (0, w - 50), rowHeight);

    if (goUpButton != nullptr)
        goUpButton->setBounds (20 + w - 44, 5, 44, rowHeight);

    const int row2 = 5 + rowHeight + 10;
    if (filenameBox != nullptr)
    {
        // Starts 28 pixels further in than the other rows and is 28 narrower, so its right edge
        // still meets the common margin.
        filenameBox->setBounds (48, row2, juce::jmax (0, w - 28), rowHeight);
        filenameBox->setTextToShowWhenEmpty ("Enter the preset name here",
                                             filenameBox->findColour (juce::TextEditor::textColourId).withAlpha ((juce::uint8) 0x80));
    }

    int listWidth = w;
    // With full rows of 24, the second row starts at 39 and the list at 73; a browser 400 high
    // then leaves 312 for the list above the bottom margin of 15.
    const int listY = row2 + rowHeight + 10;
    const int listHeight = juce::jmax (0, h - listY - 15);

    // The preview takes the right third and the list gives up exactly that much: 600 becomes 400
    // and 200, with no gap between.
    if (previewComp != nullptr)
    {
        const int previewWidth = w / 3;
        previewComp->setBounds (20 + w - previewWidth, listY, previewWidth, listHeight);
        listWidth -= previewWidth;
    }

    // The cast yields null both for a missing list and for one that is not a Component, so one
    // test covers both.
    if (auto* listAsComp = dynamic_cast<juce::Component*> (fileListComponent))
        listAsComp->setBounds (20, listY, juce::jmax (0, listWidth), listHeight);
}

//==============================================================================
void VxCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                              const juce::Rectangle<float>& body)
{
    // Scales the arrow down with small bubbles: a body of 200 x 40 gives min (15, 30, 6) = 6.
    const float arrowBase = juce::jmin (15.0f, body.getWidth() * 0.15f, body.getHeight() * 0.15f);
    const juce::Rectangle<float> tipRect (tip.x, tip.y, 1.0f, 1.0f);
    // addBubble draws the arrow only for a tip inside the maximum area, so that area is the body
    // stretched to include the tip. The tip's rectangle is 1 x 1 because an empty one would
    // contain no point.
    const auto allowed = (body.getWidth() > 0.0f && body.getHeight() > 0.0f) ? body.getUnion (tipRect) : tipRect;

    juce::Path p;
    p.addBubble (body, allowed, tip, 2.0f, arrowBase);

    g.setColour (juce::Colour (0x99303030));
    g.fillPath (p);
    g.setColour (juce::Colour (0xffcccccc));
    g.strokePath (p, juce::PathStrokeType (1.0f));
}

//==============================================================================
juce::AlertWindow* VxCLAF_Base::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    // Returned as a plain pointer with no owner here; the caller has to delete it.
    auto* aw = new juce::AlertWindow (title, message, iconType, associatedComponent);

    if (numButtons == 1)
    {
        // A lone button answers both Escape and Return, and its result is 0.
        aw->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
    }
    else
    {
        const juce::KeyPress shortcut1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
        juce::KeyPress shortcut2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);
        // Two labels with the same first letter, such as "Save" and "Skip", would compete for one
        // key; the first keeps it and the second gets an invalid key press that matches nothing.
        if (shortcut1 == shortcut2)
            shortcut2 = juce::KeyPress();

        // The last button returns 0 and answers Escape, so 0 means cancel in both layouts. With
        // two buttons Return picks the first; with three no button answers Return. Other counts
        // add no buttons.
        if (numButtons == 2)
        {
            aw->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), shortcut1);
            aw->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), shortcut2);
        }
        else if (numButtons == 3)
        {
            aw->addButton (button1, 1, shortcut1);
            aw->addButton (button2, 2, shortcut2);
            aw->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
        }
    }

    return aw;
}

void VxCLAF_Base::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                juce::TextLayout& textLayout)
{
    const float w = (float) alert.getWidth();
    const float h = (float) alert.getHeight();

    // Both points share one y, so the gradient runs horizontally. It ends at 1.2 times the width,
    // so the right edge reaches only about 83% of the way to the second colour.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1d4443), 0.0f, h / 2.0f,
                                             juce::Colour (0xff315554), 1.2f * w, h / 2.0f, false));
    g.fillAll();

    int iconSize = juce::jmin (alert.getHeight() + 20, 130);
    // Extra components or more than two buttons need room below the text, so the icon is then tied
    // to the text height: a text area 40 high limits it to 90.
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    // Shifted up and left by a tenth of its size, so a 130 pixel icon starts at (-13, -13) and is
    // partly cut off by the window's corner.
    const juce::Rectangle<int> iconRect (-iconSize / 10, -iconSize / 10, iconSize, iconSize);
    int iconSpace = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        juce::juce_wchar character;
        juce::uint32 colour;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            character = '!';
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(),
                              (float) iconRect.getX(), (float) iconRect.getBottom());
            // Rounded before the character is added to the same path, so only the triangle's
            // corners change.
            icon = icon.createPathWithRoundedCorners (5.0f);
            colour = 0x55ff5555;
        }
        else
        {
            // The top byte is a low alpha, so the icon only tints the gradient. Types other than
            // warning and info share the question mark.
            colour = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? 0x605555ff : 0x40b69900;
            character = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
            icon.addEllipse (iconRect.toFloat());
        }

        juce::GlyphArrangement ga;
        ga.addFittedText (juce::Font ((float) iconRect.getHeight() * 0.9f, juce::Font::bold),
                          juce::String::charToString (character), (float) iconRect.getX(), (float) iconRect.getY(),
                          (float) iconRect.getWidth(), (float) iconRect.getHeight(), juce::Justification::centred,
                          false);
        ga.createPath (icon);

        // Even-odd filling turns the character, which lies inside the outline in the same path,
        // into a hole that shows the gradient. With non-zero winding it could vanish into the
        // filled shape.
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        iconSpace = 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId).withAlpha ((juce::uint8) 0xcc));
    // The text moves right and narrows by the same 80 pixels, so its right edge stays put; without
    // an icon it keeps the full area.
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpace, textArea.getY(),
                                              textArea.getWidth() - iconSpace, textArea.getHeight())
                            .toFloat());
}

int VxCLAF_Base::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

// The three alert fonts below derive their size from this value, so changing it rescales the texts
// as well: 28 gives 16.24, 15.96 and 11.2 points.
int VxCLAF_Base::getAlertWindowButtonHeight()
{
    return 28;
}

juce::Font VxCLAF_Base::getAlertWindowTitleFont()
{
    // The height of 10 is only a starting value, replaced at once by the point height.
    return makeFont ("Medium", 10.0f).withPointHeight ((float) getAlertWindowButtonHeight() * 0.58f);
}

juce::Font VxCLAF_Base::getAlertWindowMessageFont()
{
    return makeFont ("Medium", 10.0f).withPointHeight ((float) getAlertWindowButtonHeight() * 0.57f);
}

juce::Font VxCLAF_Base::getAlertWindowFont()
{
    return makeFont ("Medium", 10.0f).withPointHeight ((float) getAlertWindowButtonHeight() * 0.4f);
}

//==============================================================================
void VxCLAF_Base::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void VxCLAF_Base::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String&, const juce::Drawable*,
                                     const juce::Colour* textColourToUse)
{
    // A dark line with a light one directly below gives an engraved look. For a row 10 high
    // starting at y = 0 they lie at 4 and 5.
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        const int y = juce::jmin (r.getY() + (r.getHeight() / 2 - 1), r.getBottom() - 1);
        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.getX(), y, r.getWidth(), 1);
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (r.getX(), y + 1, r.getWidth(), 1);
        return;
    }

    // A colour passed by the caller replaces the default text colour, but the highlight colour
    // below overrides both.
    auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        textColour = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    const float opacity = isActive ? 1.0f : 0.3f;
    // Multiplies the colour's own alpha instead of replacing it. Tick, arrow and text are all
    // drawn with this colour, so an inactive item fades as a whole.
    g.setColour (textColour.withMultipliedAlpha (opacity));

    auto font = clampedFont ("Medium", juce::jmin ((float) area.getHeight() * 0.68f, (float) area.getHeight()));
    g.setFont (font);

    // The tick column is cut off whether or not the item is ticked, which keeps all labels
    // aligned. A row 22 high leaves 20 after the inset, and so a column 25 wide.
    auto iconArea = r.removeFromLeft (juce::jmin (r.getWidth(), r.getHeight() * 5 / 4)).reduced (3).toFloat();
    if (isTicked && ! iconArea.isEmpty())
    {
        auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    // The arrow takes its strip from the right before the text is fitted, so a long label cannot
    // run beneath it. Its size follows the menu font, not the font of this row.
    if (hasSubMenu)
    {
        const float arrowH = 0.6f * getPopupMenuFont().getAscent();
        const float x = (float) r.removeFromRight ((int) arrowH).getX();
        const float cy = (float) r.getCentreY();

        juce::Path arrow;
        arrow.addTriangle (x, cy - arrowH * 0.5f, x + arrowH * 0.6f, cy, x, cy + arrowH * 0.5f);
        g.fillPath (arrow);
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);
}

//==============================================================================
juce::Font VxCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    const double size = VxStyleProperties::readNumber (slider, "popupfontsize", 0.3);
    // The property is a fraction of the slider's height, rounded to whole pixels: 0.3 on a slider
    // 60 high gives 18.
    return makeFont ("SemiBold", (float) juce::roundToInt (slider.getHeight() * size));
}

int VxCLAF_Base::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::above;
}

//==============================================================================
void VxCLAF_Base::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                              int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                              bool drawTitleTextOnLeft)
{
    if (w * h == 0)
        return;

    g.fillAll (getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground));

    const juce::Font font ((float) h * 0.65f);
    int textW = (int) std::ceil (font.getStringWidthFloat (window.getName()));
    int iconW = 0, iconH = 0;

    if (icon != nullptr && icon->getHeight() > 0)
    {
        iconH = (int) font.getHeight();
        // Scales the icon to the font height with its proportions kept, plus 4 pixels of spacing.
        // The height test above also guards this division.
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    // Icon and name are placed as one block, centred on the whole bar and then pushed into the
    // title space. With w = 400, a title space from 10 to 310 and a block of 280, centring gives
    // 60, which would end at 340, so it moves back to 30.
    textW = juce::jmin (titleSpaceW, textW + iconW);
    int textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (icon != nullptr && iconH > 0)
    {
        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
    }
}

juce::Button* VxCLAF_Base::createDocumentWindowButton (int buttonType)
{
    constexpr float thickness = 0.15f;
    juce::Path shape;

    if (buttonType == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, thickness);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, thickness);
        return new VxWindowButton ("close", juce::Colour (0xffd83473), shape, shape);
    }

    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);
        return new VxWindowButton ("minimise", juce::Colour (0xffaa8811), shape, shape);
    }

    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, thickness);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);

        juce::Path restore;
        // The open outline is the rear window and the rectangle the one in front. Stroking
        // replaces these lines with their outline 30 units thick, so that filling the path shows
        // frames instead of solid areas.
        restore.startNewSubPath (45.0f, 100.0f);
        restore.lineTo (0.0f, 100.0f);
        restore.lineTo (0.0f, 0.0f);
        restore.lineTo (100.0f, 0.0f);
        restore.lineTo (100.0f, 45.0f);
        restore.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        juce::PathStrokeType (30.0f).createStrokedPath (restore, restore);

        return new VxWindowButton ("maximise", juce::Colour (0xff0a830a), shape, restore);
    }

    // An unknown button type yields no button.
    return nullptr;
}

void VxCLAF_Base::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY,
                                                 int titleBarW, int titleBarH, juce::Button* minimiseButton,
                                                 juce::Button* maximiseButton, juce::Button* closeButton, bool)
{
    // A bar that starts below 0 gives up that offset in height: y = 4 and a height of 30 make
    // buttons 26 high and 31 wide, the 31.2 being truncated.
    const int buttonH = titleBarY > 0 ? titleBarH - titleBarY : titleBarH;
    const int buttonW = (int) (buttonH * 1.2);
    int x = titleBarX + titleBarW - buttonW;

    // Goes from the right edge leftwards. A missing button takes no slot, so the rest close up;
    // the flag for placing them on the left is ignored.
    for (auto* button : { closeButton, maximiseButton, minimiseButton })
    {
        if (button != nullptr)
        {
            button->setBounds (x, titleBarY, buttonW, buttonH);
            x -= buttonW;
        }
    }
}

//==============================================================================
void VxCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                            juce::Image& cachedImage)
{
    // The blurred shadow is costly, so it is drawn once and kept in the caller's image. It is not
    // redrawn until the caller resets that image, which must happen when the path or size changes.
    // The minimum of 1 avoids creating an image without pixels.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, juce::jmax (1, box.getWidth()), juce::jmax (1, box.getHeight()), true);
        juce::Graphics g2 (cachedImage);
        juce::DropShadow (juce::Colours::black, 8, { 0, 2 }).drawForPath (g2, path);
    }

    // Images are drawn with the opacity of the current colour, so an opaque one is set first to
    // show the shadow at full strength.
    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);

    g.setColour (box.findColour (callOutFillColourId));
    // Filled after the shadow to cover the part inside the box; the outline comes last and
    // straddles the edge, 1.25 pixels to each side.
    g.fillPath (path);
    g.setColour (box.findColour (callOutOutlineColourId));
    g.strokePath (path, juce::PathStrokeType (2.5f));
}

void VxCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    // Filling with a given colour leaves the context's current colour unchanged, so the border
    // below uses whatever colour the context holds on entry.
    g.fillAll (juce::Colour (0xff9acd32));
    g.drawRect (lasso.getLocalBounds(), 1);
}
