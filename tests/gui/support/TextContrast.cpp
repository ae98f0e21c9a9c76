/*
 * Measures how well painted text stands out by painting a component tree twice, with and without
 * its glyphs, and comparing the pixels. A software renderer notes the box of each glyph and joins
 * neighbours into runs; text drawn as a path is recognised through a table that the wrapped
 * createPath fills while a paint runs. Each run is then given the component on top at its centre
 * and the strongest contrast among its changed pixels. The table is shared by the wrapper and the
 * renderer without a lock, so paints must follow one another on one thread. Failures are gathered
 * per theme, text and place and reported together at the end.
 */
#include "gui/support/TextContrast.h"

#include "gui/laf/GuiColourPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <map>
#include <typeinfo>

namespace torvin_test
{
// The relative luminance of WCAG, from 0 for black to 1 for white. Alpha plays no part in it.
double relativeLuminance (juce::Colour c)
{
    const auto linear = [] (juce::uint8 v)
    {
        const double x = v / 255.0;
        // Dark values lie on the straight part of the sRGB curve: 10 / 255 = 0.039 is divided by
        // 12.92, while 11 / 255 = 0.043 already takes the power.
        return x <= 0.04045 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
}

double contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto la = relativeLuminance (a), lb = relativeLuminance (b);
    // The lighter colour goes on top, so the order of the arguments does not matter: black and
    // white give 1.05 / 0.05 = 21, two equal colours give 1. The added 0.05 also keeps black from
    // dividing by zero.
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

namespace
{
// Paths made of glyph outlines while a legibility paint runs, with their text
// and each glyph's box (in the path's coordinates).
struct TextPath
{
    juce::Path path;
    juce::String text;
    std::vector<juce::Rectangle<float>> glyphs;
};

struct TextPaths
{
    bool noting = false;
    // Keyed by the address of the caller's path. An address can be used again for another path, so
    // the entry holds a copy of the outlines to compare with.
    std::map<const juce::Path*, TextPath> paths;
};

TextPaths& textPaths()
{
    static TextPaths paths;
    return paths;
}
} // namespace
} // namespace torvin_test

// The framework's GlyphArrangement::createPath, wrapped by the linker for the
// GUI tests: notes the text of every path made while a legibility paint runs.
extern "C" void __real__ZNK4juce16GlyphArrangement10createPathERNS_4PathE (const juce::GlyphArrangement*, juce::Path&);
extern "C" void __wrap__ZNK4juce16GlyphArrangement10createPathERNS_4PathE (const juce::GlyphArrangement* glyphs,
                                                                             juce::Path& path)
{
    // The real function runs first, whether noting or not, so the path is complete when it is
    // copied below.
    __real__ZNK4juce16GlyphArrangement10createPathERNS_4PathE (glyphs, path);
    auto& noted = torvin_test::textPaths();
    if (! noted.noting)
        return;
    torvin_test::TextPath text { path, {}, {} };
    for (int i = 0; i < glyphs->getNumGlyphs(); ++i)
    {
        const auto& glyph = const_cast<juce::GlyphArrangement*> (glyphs)->getGlyph (i);
        text.text += juce::String::charToString (glyph.getCharacter());
        // A space stays in the text but gets no box: "A B" has three characters and two glyph
        // boxes.
        if (! glyph.isWhitespace())
            text.glyphs.push_back (glyph.getBounds());
    }
    // Replaces the entry of an earlier path at the same address.
    noted.paths[&path] = std::move (text);
}

namespace torvin_test
{
namespace
{
// The characters of a typeface's glyph numbers, for the ones a panel writes.
juce::juce_wchar characterOf (const juce::Font& font, int glyph)
{
    // Built once per typeface and kept for the rest of the run, as each glyph drawn asks for its
    // character.
    static std::map<juce::Typeface*, std::map<int, juce::juce_wchar>> maps;
    auto* typeface = font.getTypefacePtr().get();
    auto found = maps.find (typeface);
    if (found == maps.end())
    {
        juce::String characters;
        // Printable ASCII from 33 to 126; the space is left out because it has no outline to note.
        for (juce::juce_wchar c = 33; c < 127; ++c)
            characters += juce::String::charToString (c);
        characters += juce::String (juce::CharPointer_UTF8 ("\xc2\xb0\xc2\xb5\xc2\xb1\xc3\x97\xe2\x80\x93\xe2\x80\xa6\xe2\x99\xaf\xe2\x99\xad"));
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        if (typeface != nullptr)
            typeface->getGlyphPositions (characters, glyphs, offsets);
        std::map<int, juce::juce_wchar> map;
        auto p = characters.getCharPointer();
        // Pairs glyph numbers with characters by position. When two characters share a glyph
        // number, emplace keeps the first.
        for (int i = 0; i < glyphs.size() && ! p.isEmpty(); ++i)
            map.emplace (glyphs[i], p.getAndAdvance());
        found = maps.emplace (typeface, std::move (map)).first;
    }
    const auto c = found->second.find (glyph);
    // A glyph outside the table still counts as one character, so the run's text shows that
    // something stood there.
    return c != found->second.end() ? c->second : (juce::juce_wchar) '?';
}

// The framework's software renderer that notes the device bounds of every
// glyph it is asked to draw, grouped into runs of text, and draws the glyphs
// only when asked to.
class GlyphNotingRenderer final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    GlyphNotingRenderer (const juce::Image& image, bool glyphsDrawn, std::vector<PaintedText>& runs)
        : juce::LowLevelGraphicsSoftwareRenderer (image), drawsGlyphs (glyphsDrawn), texts (runs)
    {
    }

    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        if (drawsGlyphs)
            juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
        // Noted in both passes, whether or not the glyph was drawn.
        note (glyph, t);
    }

    // Anything else drawn ends the run of text.
    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        endRun();
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (r, replace);
    }
    void fillRect (const juce::Rectangle<float>& r) override
    {
        endRun();
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }
    void fillRectList (const juce::RectangleList<float>& list) override
    {
        endRun();
        juce::LowLevelGraphicsSoftwareRenderer::fillRectList (list);
    }
    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        endRun();
        // The path is looked up before drawsGlyphs is tested, so the pass that draws the text
        // notes it as well. Only the pass without glyphs leaves the path out; other paths are
        // filled in both, or they would show up as differences.
        if (noteTextPath (path, t) && ! drawsGlyphs)
            return;
        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
    }
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        endRun();
        juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, t);
    }
    void drawLine (const juce::Line<float>& line) override
    {
        endRun();
        juce::LowLevelGraphicsSoftwareRenderer::drawLine (line);
    }
    void setFill (const juce::FillType& fill) override
    {
        // A new fill may be a new text colour, and a run has just one contrast result, so it must
        // not span two fills.
        endRun();
        juce::LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }
    void saveState() override
    {
        endRun();
        juce::LowLevelGraphicsSoftwareRenderer::saveState();
    }
    void restoreState() override
    {
        endRun();
        juce::LowLevelGraphicsSoftwareRenderer::restoreState();
    }

    // A layer draws into an image of its own at the clip's corner.
    void beginTransparencyLayer (float opacity) override
    {
        endRun();
        // Starts from the origin of the enclosing layer and adds the clip's corner, so nested
        // layers add up: a clip at (10, 20) and one at (5, 5) inside it give (15, 25). The clip
        // has to be read before the base call, which switches to the layer's own image.
        layerOrigins.push_back (layerOrigin());
        if (stack->clip != nullptr)
            layerOrigins.back() += stack->clip->getClipBounds().getPosition();
        juce::LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
    }
    void endTransparencyLayer() override
    {
        endRun();
        juce::LowLevelGraphicsSoftwareRenderer::endTransparencyLayer();
        if (! layerOrigins.empty())
            layerOrigins.pop_back();
    }

private:
    // A path of glyph outlines is a run of text of its own.
    bool noteTextPath (const juce::Path& path, const juce::AffineTransform& t)
    {
        const auto& noted = textPaths().paths;
        const auto found = noted.find (&path);
        // The same address is not enough: the outlines must also equal the noted copy, or a shape
        // that reuses the address would be taken for text.
        if (found == noted.end() || found->second.path != path)
            return false;
        // With nothing left of the clip there is no box to note, but the path is still text and
        // the caller must know.
        if (stack->clip == nullptr)
            return true;
        const auto device = stack->transform.getTransformWith (t);
        const auto clip = stack->clip->getClipBounds();
        PaintedText run;
        run.text = found->second.text.trim();
        for (const auto& glyph : found->second.glyphs)
        {
            // Clipped in the current layer's pixels first and then moved by the layer's origin,
            // which gives pixels of the root image.
            const auto box = glyph.transformedBy (device).getSmallestIntegerContainer().getIntersection (clip)
                             + layerOrigin();
            if (box.isEmpty())
                continue;
            run.bounds = run.glyphs.empty() ? box : run.bounds.getUnion (box);
            run.glyphs.push_back (box);
        }
        // The text keeps the characters of clipped glyphs; a path with no glyph inside the clip
        // adds no run.
        if (! run.glyphs.empty())
            texts.push_back (std::move (run));
        return true;
    }

    juce::Point<int> layerOrigin() const { return layerOrigins.empty() ? juce::Point<int>() : layerOrigins.back(); }

    // Only stops the run from growing; it stays in the list, and the next glyph starts a new one.
    void endRun() { inRun = false; }

    void note (int glyph, const juce::AffineTransform& t)
    {
        if (stack->clip == nullptr)
            return;
        const auto& font = stack->font;
        juce::Path outline;
        if (auto typeface = font.getTypefacePtr())
            typeface->getOutlineForGlyph (glyph, outline);
        // Glyphs without an outline, such as spaces, are not noted. The gap they leave puts the
        // space back into the text further down.
        if (outline.isEmpty())
            return;

        const auto h = font.getHeight();
        // Typeface outlines are made for a height of 1, so they are scaled to the font's size
        // before the glyph's own transform and the context's are applied.
        const auto device = stack->transform.getTransformWith (
            juce::AffineTransform::scale (h * font.getHorizontalScale(), h).followedBy (t));
        const auto box = outline.getBoundsTransformed (device).getSmallestIntegerContainer()
                             .getIntersection (stack->clip->getClipBounds())
                         + layerOrigin();
        if (box.isEmpty())
            return;

        // While inRun holds, the last entry is a run begun below, so it has at least one glyph and
        // back() is valid. A run from a path never gets here, as fillPath ends the run first.
        if (inRun && ! texts.empty())
        {
            auto& run = texts.back();
            const auto& last = run.glyphs.back();
            // Glyphs next to each other (along a line or down a turned one) make one run.
            const int dx = juce::jmax (0, box.getX() - last.getRight(), last.getX() - box.getRight());
            // The gap is 0 where the boxes overlap on that axis. At a height of 10, a glyph ending
            // at x = 6 followed by one starting at 9 leaves 3: under 10, so the same run, and over
            // 2.2, so a space goes in between. One starting at 16 leaves 10 and begins a new run.
            const int dy = juce::jmax (0, box.getY() - last.getBottom(), last.getY() - box.getBottom());
            if (juce::jmax (dx, dy) < (int) std::ceil (h))
            {
                if ((float) juce::jmax (dx, dy) > 0.22f * h)
                    run.text += " ";
                run.text += juce::String::charToString (characterOf (font, glyph));
                run.glyphs.push_back (box);
                run.bounds = run.bounds.getUnion (box);
                return;
            }
        }

        PaintedText run;
        run.text = juce::String::charToString (characterOf (font, glyph));
        run.bounds = box;
        run.glyphs.push_back (box);
        texts.push_back (std::move (run));
        inRun = true;
    }

    bool drawsGlyphs;
    std::vector<PaintedText>& texts;
    std::vector<juce::Point<int>> layerOrigins;
    bool inRun = false;
};

juce::Image paintOnce (juce::Component& c, bool glyphsDrawn, std::vector<PaintedText>& texts)
{
    // At least one pixel each way, so that a component without a size still gives a valid image.
    // It starts out transparent.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    auto& noted = textPaths();
    noted.noting = true;
    {
        GlyphNotingRenderer renderer (image, glyphsDrawn, texts);
        juce::Graphics g (renderer);
        // The flag leaves out the root's own alpha; that of its children still applies.
        c.paintEntireComponent (g, true);
    }
    noted.noting = false;
    // The noted addresses mean nothing once this paint is over, so the next one starts with an
    // empty table.
    noted.paths.clear();
    return image;
}

// Which component lies on top at every pixel of the root, in paint order
// (children over their parent, later siblings over earlier ones), within
// the bounds of every parent.
struct OwnerMap
{
    OwnerMap (juce::Component& root) : width (root.getWidth()), height (root.getHeight())
    {
        // A pixel that no visible child covers belongs to the root.
        owners.assign ((size_t) juce::jmax (0, width * height), &root);
        for (auto* child : root.getChildren())
            mark (root, *child, root.getLocalBounds());
    }

    void mark (juce::Component& root, juce::Component& c, juce::Rectangle<int> clip)
    {
        // A hidden component takes its children with it, so they are not visited.
        if (! c.isVisible())
            return;
        // Cut to what is left of the parent's area, so a child reaching outside its parent owns
        // nothing there. Its own children are cut to this smaller area in turn.
        const auto area = root.getLocalArea (&c, c.getLocalBounds()).getIntersection (clip);
        if (area.isEmpty())
            return;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            std::fill_n (owners.begin() + (y * width + area.getX()), area.getWidth(), &c);
        for (auto* child : c.getChildren())
            mark (root, *child, area);
    }

    // Rows follow one another: with a width of 100, (5, 2) is entry 205. There is no range check,
    // so the caller must pass a point inside the root.
    juce::Component* at (int x, int y) const { return owners[(size_t) (y * width + x)]; }

    int width, height;
    std::vector<juce::Component*> owners;
};

struct PixelReader
{
    PixelReader (const juce::Image& a, const juce::Image& b)
        : with (a, juce::Image::BitmapData::readOnly), without (b, juce::Image::BitmapData::readOnly)
    {
    }

    // Notes the pixel's contrast when the text changed it.
    void take (int x, int y, TextContrast& best, bool& any) const
    {
        const auto a = with.getPixelColour (x, y), b = without.getPixelColour (x, y);
        if (a == b)
            return;
        // Smoothed glyph edges mix text and background and give lower ratios, so the highest one
        // comes closest to the text's real colour.
        const auto r = contrastRatio (a, b);
        // The first changed pixel is taken whatever its ratio, so the colours are filled in as
        // soon as any is true.
        if (! any || r > best.ratio)
            best = { r, a, b };
        any = true;
    }

    juce::Image::BitmapData with, without;
};

} // namespace

std::vector<MeasuredText> measurePaintedTexts (juce::Component& root)
{
    std::vector<PaintedText> runs, unused;
    const auto withText = paintOnce (root, true, runs);
    // Both passes paint the same tree, so its state must not change in between. This pass notes
    // the same runs again, and they are dropped.
    const auto withoutText = paintOnce (root, false, unused);

    const OwnerMap owners (root);
    const PixelReader pixels (withText, withoutText);
    const auto area = root.getLocalBounds();
    std::vector<MeasuredText> measured;
    for (const auto& run : runs)
    {
        const auto centre = run.bounds.getCentre();
        // Keeps the owner lookup below within the map; a run whose centre lies outside the root is
        // not measured.
        if (! area.contains (centre))
            continue;
        MeasuredText m { run.text, owners.at (centre.x, centre.y), run.bounds, {} };
        bool any = false;
        // Goes by the glyph boxes and not by the run's bounds, which could also take in pixels of
        // other text between the glyphs.
        for (const auto& glyph : run.glyphs)
        {
            const auto box = glyph.getIntersection (area);
            for (int y = box.getY(); y < box.getBottom(); ++y)
                for (int x = box.getX(); x < box.getRight(); ++x)
                    pixels.take (x, y, m.contrast, any);
        }
        // Text drawn under something opaque changes no pixel and is left
        // out, as would be text written in its face's own colour.
        if (any)
            measured.push_back (m);
    }
    return measured;
}

juce::String className (const juce::Component& c)
{
    int status = 0;
    // The demangled name is allocated with malloc, so it has to be released with free. If
    // demangling fails, the raw type name is returned.
    std::unique_ptr<char, decltype (&std::free)> name (abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status),
                                                        &std::free);
    return status == 0 && name != nullptr ? juce::String (name.get()) : juce::String (typeid (c).name());
}

bool isUnselectedChoice (const juce::Component& c)
{
    // Tabs are buttons too, so they are tested first: a tab is a choice whatever its toggle and
    // radio settings.
    if (auto* tab = dynamic_cast<const juce::TabBarButton*> (&c))
        return ! tab->getToggleState();
    // A plain push button, neither toggling nor in a radio group, is no choice and gives false.
    if (auto* b = dynamic_cast<const juce::Button*> (&c))
        return (b->getClickingTogglesState() || b->getRadioGroupId() != 0) && ! b->getToggleState();
    return false;
}
void ContrastFailures::add (int theme, const juce::String& text, const juce::String& place, const TextContrast& result,
                            double wanted, const juce::String& view)
{
    // The view is not part of the key, so the same text in several views makes one entry with the
    // lowest ratio: 3.1 and then 2.4 leaves 2.4 with its view, and a later 2.8 changes nothing.
    // The ratio is not compared with the wanted one here, so callers add only texts that fall
    // short.
    const auto key = std::make_tuple (theme, text, place);
    auto found = failures.find (key);
    if (found == failures.end() || result.ratio < found->second.ratio)
        failures[key] = { result.ratio, wanted, view, result.text, result.background };
}

void ContrastFailures::report() const
{
    // ADD_FAILURE does not stop the test, so every entry is reported, ordered by theme, then text,
    // then place.
    for (const auto& [key, f] : failures)
        ADD_FAILURE() << "theme " << std::get<0> (key) << " \"" << GuiColourPalette::themeName (std::get<0> (key))
                      << "\": \"" << std::get<1> (key) << "\" " << juce::String (f.ratio, 2) << ":1 (wanted "
                      << f.wanted << ") " << f.text.toDisplayString (false) << " on "
                      << f.background.toDisplayString (false) << " in " << std::get<2> (key) << " [" << f.view << "]";
}
} // namespace torvin_test
