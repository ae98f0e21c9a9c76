// torvin-snapshot: builds the plug-in's processor in process, asks it for its
// editor and paints the editor offscreen into a PNG file.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ToolArgument.h"
#include "WindowCapture.h"
#include "core/PluginStateFormat.h"
#include "core/TorvinAudioProcessor.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/laf/GuiColourPalette.h"

#include <cmath>
#include <cxxabi.h>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <typeinfo>

namespace
{

// Fallback size for an editor that reports no width or height, and the base of the placeholder
// picture. At --scale 0.5 the placeholder comes out 602 x 375.
constexpr int designWidth = 1204;
constexpr int designHeight = 750;

// Filled by parseArguments and read by run. Sentinels mark options that were not given: -1 for the
// theme, since 0 is a valid theme, and empty text or an empty array elsewhere.
struct Options
{
    juce::String png;
    float scale = 1.0f;
    int settleMs = 500;
    bool window = false;
    // A later --set with the same ID replaces the earlier value. The values stay text here and
    // become numbers only in applySetting.
    juce::StringPairArray settings; // parameter id -> value in its own units
    juce::String browserFolder;
    juce::String midiFxOrder;   // MIDI-effect chain order text, empty: as the state has it
    bool arpGrid = false;       // a sample pattern in the arpeggiators' note grids
    juce::Array<int> audioFxTypes; // units to put in the audio-effect rack
    int theme = -1;             // colour theme 0 to 18 for this picture, -1: the settings' one
    juce::String component;     // class of the one component to picture, empty: the whole editor
};

// "32,27,26": rack types 10 to 34, each once, in order.
juce::String parseRackTypes (const juce::String& text, juce::Array<int>& types)
{
    // Empty text yields no tokens and so falls through to the final check, while "32,,27" yields
    // an empty token that the loop rejects.
    juce::StringArray tokens;
    tokens.addTokens (text, ",", "");
    for (auto token : tokens)
    {
        token = token.trim();
        // Digits only and at most two of them, so a sign never gets through and getIntValue cannot
        // overflow. "7" passes here and fails the range test below.
        if (token.isEmpty() || ! token.containsOnly ("0123456789") || token.length() > 2)
            return "--audiofx needs rack types 10 to 34, not " + token.quoted();
        const int type = token.getIntValue();
        if (type < 10 || type > 34)
            return "--audiofx needs rack types 10 to 34, not " + token.quoted();
        // The first place of a type counts: "32,27,32" gives 32, 27. As the array is not cleared
        // on entry, a second --audiofx adds to the list of the first.
        types.addIfNotAlreadyThere (type);
    }
    return types.isEmpty() ? juce::String ("--audiofx needs at least one rack type") : juce::String();
}

void printUsage()
{
    std::cout << "usage: torvin-snapshot --png OUT.png [--scale S] [--settle MS] [--window] [--set ID=VALUE ...]\n"
                 "                      [--browser FOLDER] [--midifx ORDER] [--arpgrid] [--audiofx TYPE,TYPE,...]\n"
                 "                      [--theme N] [--component CLASS]\n"
                 "  --png OUT.png   file to write\n"
                 "  --browser DIR   show the preset browser over the presets below DIR; a DIR that does\n"
                 "                  not exist yet is created with a few sample presets\n"
                 "  --audiofx T,... put these audio-effect units (rack types 10 to 34) in the rack\n"
                 "  --scale S       scale of the picture relative to the editor's size (0.1 to 4, default 1)\n"
                 "  --settle MS     time the editor gets to set itself up before painting (default 500)\n"
                 "  --window        open the editor in a real window and picture what the screen shows\n"
                 "  --set ID=VALUE  set a parameter (in its own units) before the editor opens; an ID\n"
                 "                  \"uistate.NAME\" sets the editor-state property NAME (a whole number),\n"
                 "                  e.g. uistate.btmmodpanel=2 opens the modulator area at page 2\n"
                 "  --midifx ORDER  plug MIDI effects into the rack, e.g. \"MIDIFX:80 10\" (arpeggiator, octave)\n"
                 "  --arpgrid       fill the arpeggiators' mode-2 note grids with a sample pattern\n"
                 "  --theme N       paint in colour theme N (0 to 18) without changing the stored setting\n"
                 "  --component C   picture only the first showing component of class C, e.g. TwoOscSubPanel\n";
}

int fail (const juce::String& message)
{
    std::cerr << "torvin-snapshot: " << message << std::endl;
    return 1;
}

// Goes through the arguments once and writes into `o` as it goes, so after an error `o` is partly
// filled and must not be used. Empty text means success. The text "help" leaves through the same
// return value as the errors, so no error message may ever be just that word.
juce::String parseArguments (int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (juce::CharPointer_UTF8 (argv[i]));
        const bool hasValue = i + 1 < argc;
        const juce::String value = hasValue ? juce::String (juce::CharPointer_UTF8 (argv[i + 1])) : juce::String();

        if (arg == "--window")
        {
            o.window = true;
            continue;
        }

        if (arg == "--set")
        {
            if (! hasValue || ! value.containsChar ('='))
                return "--set needs ID=VALUE";
            // Splits at the first '=', so "a=1=2" gives the number text "1=2", which the character
            // test then refuses.
            const auto number = value.fromFirstOccurrenceOf ("=", false, false).trim();
            // A filter on characters, not a full number check: "1e99" gets through here and is
            // turned down in applySetting, where it is no longer finite as a float.
            if (number.isEmpty() || ! number.containsOnly ("0123456789.eE+-"))
                return "--set needs a number after '=', not " + number.quoted();
            o.settings.set (value.upToFirstOccurrenceOf ("=", false, false).trim(), number);
            ++i;
            continue;
        }

        if (arg == "--arpgrid")
        {
            o.arpGrid = true;
            continue;
        }

        if (arg == "--png" || arg == "--scale" || arg == "--settle" || arg == "--browser" || arg == "--midifx"
            || arg == "--audiofx" || arg == "--theme" || arg == "--component")
        {
            if (! hasValue)
                return arg + " needs a value";

            // Steps over the value, so that the loop does not read it as the next option. The
            // branches below must therefore use `value` and not argv[i + 1], which is by now the
            // argument after it.
            ++i;

            if (arg == "--png")
            {
                o.png = value;
                continue;
            }

            if (arg == "--midifx")
            {
                o.midiFxOrder = value;
                continue;
            }

            if (arg == "--browser")
            {
                o.browserFolder = value;
                continue;
            }

            if (arg == "--component")
            {
                if (value.trim().isEmpty())
                    return "--component needs a class name";
                o.component = value.trim();
                continue;
            }

            if (arg == "--theme")
            {
                // The length test keeps the number to two digits. As no minus sign is accepted,
                // the -1 in Options can only mean that --theme was not given.
                if (value.isEmpty() || ! value.containsOnly ("0123456789") || value.length() > 2
                    || value.getIntValue() >= GuiColourPalette::numThemes)
                    return "--theme needs a theme number 0 to 18, not " + value.quoted();
                o.theme = value.getIntValue();
                continue;
            }

            if (arg == "--audiofx")
            {
                if (const auto error = parseRackTypes (value, o.audioFxTypes); error.isNotEmpty())
                    return error;
                continue;
            }

            // Only --scale and --settle get this far, as each option above ends in a continue or a
            // return. A new option whose value is text has to be handled before this test.
            if (value.trim().isEmpty() || ! value.trim().containsOnly ("0123456789.eE+-"))
                return arg + " needs a number, not " + value.quoted();

            if (arg == "--scale")
            {
                o.scale = value.getFloatValue();

                // Finiteness is tested on its own because a NaN would pass both range comparisons.
                if (! std::isfinite (o.scale) || o.scale < 0.1f || o.scale > 4.0f)
                    return "--scale must lie between 0.1 and 4";
            }
            else
            {
                o.settleMs = value.getIntValue();

                if (o.settleMs < 0 || o.settleMs > 60000)
                    return "--settle must lie between 0 and 60000";
            }
        }
        else if (arg == "--help" || arg == "-h")
            return "help";
        else
        {
            return "unknown option " + arg.quoted();
        }
    }

    // Checked after the loop, so --help works without --png and a faulty option is reported before
    // a missing one.
    if (o.png.isEmpty())
        return "--png OUT.png is required";

    return {};
}

// Stands in for the editor when the processor offers none, so the picture says so.
juce::Image paintPlaceholder (const juce::AudioProcessor& processor, float scale)
{
    // Fonts and area are scaled alike, so the layout stays the same at each scale. At scale 1 the
    // name sits at the bottom of rows 0 to 374 and the message at the top of the 187 rows below.
    const auto w = juce::roundToInt (designWidth * scale);
    const auto h = juce::roundToInt (designHeight * scale);
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff202428));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (28.0f * scale, juce::Font::bold));
    g.drawText (processor.getName(), 0, 0, w, h / 2, juce::Justification::centredBottom);
    g.setFont (juce::Font (18.0f * scale));
    g.drawText ("the processor has no editor", 0, h / 2, w, h / 4, juce::Justification::centredTop);
    return image;
}

// Sets the parameter with string id `id` to `value` in its own units.
juce::String applySetting (juce::AudioProcessor& processor, const juce::String& id, const juce::String& value)
{
    // IDs with this prefix never reach the parameter search: they name properties of the
    // processor's editor-state tree, which only TorvinAudioProcessor has, hence the cast.
    if (id.startsWith ("uistate."))
    {
        auto* torvin = dynamic_cast<TorvinAudioProcessor*> (&processor);
        const auto name = id.fromFirstOccurrenceOf ("uistate.", false, false);
        // The name becomes a juce::Identifier in setProperty, which must not be built from empty
        // text or from characters that identifiers do not allow.
        if (torvin == nullptr || ! juce::Identifier::isValidIdentifier (name))
            return "no editor-state property " + id.quoted();
        const auto v = value.getFloatValue();
        if (! std::isfinite (v))
            return "--set " + id + " needs a finite value";
        // Limited before rounding, so that the float is sure to fit an int: 2.6 is stored as 3 and
        // 5000 as 1000. No undo manager takes part.
        torvin->uiStateTree.setProperty (name, juce::roundToInt (juce::jlimit (-1000.0f, 1000.0f, v)), nullptr);
        return {};
    }

    // Only a RangedAudioParameter has both the string ID and the range needed here, so parameters
    // of other kinds are passed over. The ID must match exactly, including case.
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->getParameterID() == id)
        {
            const auto v = value.getFloatValue();
            if (! std::isfinite (v))
                return "--set " + id + " needs a finite value";
            const auto range = ranged->getNormalisableRange();
            // The value is limited to the range first and then mapped to 0..1, which is what
            // setValueNotifyingHost expects. With a range of 20 to 20000, a value of 30000 is set
            // as 20000 and handed on as 1.0.
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (juce::jlimit (range.start, range.end, v)));
            return {};
        }
    return "no parameter " + id.quoted();
}

// The pixels the screen shows of the editor's own window.
juce::Image captureWindow (juce::Component& editor, juce::String& error)
{
    // A peer exists only once the editor has been put on the desktop, so run must call
    // addToDesktop before this is used.
    auto* peer = editor.getPeer();
    if (peer == nullptr)
    {
        error = "the editor has no window";
        return {};
    }

    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    std::string message;
    // The handle comes as a pointer, though under X11 it is a number, the window's ID. The cast
    // goes through an integer of pointer size to turn it back.
    if (! captureX11Window ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(), w, h, pixels, message))
    {
        error = message;
        return {};
    }

    // Left uncleared because the loops below set each pixel. The pixels lie row by row: in a
    // window 1204 wide, x = 3, y = 2 is at index 2 * 1204 + 3 = 2411.
    juce::Image image (juce::Image::RGB, w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, juce::Colour (pixels[(size_t) y * (size_t) w + (size_t) x]));
    return image;
}

// A few presets in four folders, written only into a folder that did not
// exist before, so no user file is ever replaced.
juce::String writeSamplePresets (TorvinAudioProcessor& processor, const juce::File& root)
{
    // A folder that is already there counts as success and is used as it is, so the browser then
    // shows whatever presets it holds.
    if (root.exists())
        return {};
    if (! root.createDirectory().wasOk())
        return "could not create " + root.getFullPathName();

    struct Sample
    {
        const char* path;
        const char* author;
        int category, rating;
    };
    const Sample samples[] = {
        { "Factory/Bass/Deep Sub", "Torvin", 100002, 400001 },   { "Factory/Bass/Rubber Pluck", "Torvin", 100002, 400002 },
        { "Factory/Bass/Acid Line", "Mira", 100002, 400003 },    { "Factory/Pads/Glass Choir", "Mira", 100009, 400001 },
        { "Factory/Pads/Slow Tide", "Torvin", 100009, 400002 },  { "Factory/Pads/Warm Strings", "Ola", 100013, 400003 },
        { "Factory/Leads/Solar Lead", "Ola", 100006, 400001 },   { "Factory/Leads/Sync Saw", "Torvin", 100006, 400004 },
        { "User/Keys/Tine Piano", "Me", 100008, 400002 },        { "User/Keys/Organ Drive", "Me", 100008, 400003 },
        { "User/FX/Riser 8 Bars", "Me", 100011, 400005 },        { "User/FX/Metal Hit", "Mira", 100011, 400004 },
    };

    // One state, taken once, serves for all the samples; each pass overwrites the same four
    // attributes. The files thus differ only in name, author, category and rating. run applies the
    // --set values before this call.
    auto state = processor.createStateXml();
    for (const auto& sample : samples)
    {
        const auto file = root.getChildFile (juce::String (sample.path) + ".torvin");
        file.getParentDirectory().createDirectory();
        state.setAttribute ("presetName", file.getFileNameWithoutExtension());
        state.setAttribute ("preset_author", sample.author);
        state.setAttribute ("preset_cate", sample.category);
        state.setAttribute ("preset_rating", sample.rating);
        if (! file.replaceWithText (PluginStateFormat::toPresetText (state)))
            return "could not write " + file.getFullPathName();
    }
    return {};
}

juce::String className (const juce::Component& c)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the pointer has to release it with free
    // rather than delete. `typeid` on the reference gives the object's actual class, and the name
    // includes namespaces, as in "juce::TextButton". If demangling fails, the raw type name is
    // used.
    std::unique_ptr<char, decltype (&std::free)> name (abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status),
                                                        &std::free);
    return status == 0 && name != nullptr ? juce::String (name.get()) : juce::String (typeid (c).name());
}

// The first component of class `name` below `parent` shown with all its
// parents, depth first (the offscreen editor has no window, so no isShowing).
juce::Component* findShowing (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        // Skips the whole branch below a hidden component, which is what makes a hit visible
        // through all its parents. `parent` itself is neither tested for visibility nor compared
        // by name.
        if (! child->isVisible())
            continue;
        if (className (*child) == name)
            return child;
        if (auto* found = findShowing (*child, name))
            return found;
    }
    return nullptr;
}

// Opens the browser over the folder and loads one of its presets.
void showBrowser (juce::AudioProcessorEditor& editor)
{
    // With an editor of another class or one without a main panel this does nothing, and the
    // picture is taken without the browser.
    auto* torvinEditor = dynamic_cast<TorvinAudioProcessorEditor*> (&editor);
    auto* mainPanel = torvinEditor != nullptr ? torvinEditor->getMainPanel() : nullptr;
    if (mainPanel == nullptr)
        return;

    // Sent synchronously, so the button's listeners have run before the visibility is updated and
    // the list is read.
    mainPanel->header.browserButton.setToggleState (true, juce::sendNotificationSync);
    mainPanel->updatePresetBrowserVisibility();
    auto& browser = mainPanel->presetBrowser;
    const auto& items = browser.getModel (VxPresetManager2::presetColumn).presetItems;
    // Loads the fourth entry of the preset column. With three or fewer entries nothing is loaded.
    if (items.size() > 3)
        browser.loadSelectedPreset (items[3].id);
}

// The order matters: parameters and state trees are set before the editor is created, so that it
// opens on them; the browser and the theme follow, as they need the editor's panel. The message
// loop then runs until the picture is taken, and the file is written only after editor and
// processor are gone.
int run (const Options& o)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

    if (processor == nullptr)
        return fail ("createPluginFilter returned no processor");

    for (const auto& id : o.settings.getAllKeys())
        if (const auto error = applySetting (*processor, id, o.settings[id]); error.isNotEmpty())
            return fail (error);
    if (o.midiFxOrder.isNotEmpty() || o.arpGrid)
    {
        auto* torvin = dynamic_cast<TorvinAudioProcessor*> (processor.get());
        if (torvin == nullptr)
            return fail ("--midifx and --arpgrid need the TORVIN processor");
        // The rack reads and checks the order text when the editor opens.
        if (o.midiFxOrder.isNotEmpty())
            torvin->midiFxTree.setProperty ("midifx_order", o.midiFxOrder, nullptr);
        if (o.arpGrid)
            for (int unit = 1; unit <= 2; ++unit)
            {
                // If the unit has no such child, the tree is invalid and has no children, so the
                // loop below is skipped.
                auto unitTree = torvin->arpTree.getChildWithName ("arp_unit" + juce::String (unit));
                for (int step = 0; step < unitTree.getNumChildren(); ++step)
                {
                    auto stepTree = unitTree.getChild (step);
                    // The pattern climbs one note per step and starts one note higher in unit 2.
                    // In unit 1, step 0 sets note2, step 1 note3, step 2 note4 and step 3 note1.
                    // Each eighth step, from step 0 on, also sets note1, so step 0 holds two
                    // notes.
                    const int slot = (step + unit) % 4;
                    for (int k = 0; k < 4; ++k)
                        stepTree.setProperty ("note" + juce::String (k + 1), k == slot || (step % 8 == 0 && k == 0), nullptr);
                }
            }
    }
    if (o.browserFolder.isNotEmpty())
    {
        auto* torvin = dynamic_cast<TorvinAudioProcessor*> (processor.get());
        if (torvin == nullptr)
            return fail ("--browser needs the TORVIN processor");
        const auto root = juce::File::getCurrentWorkingDirectory().getChildFile (o.browserFolder);
        if (const auto error = writeSamplePresets (*torvin, root); error.isNotEmpty())
            return fail (error);
        // For this run only; the settings file keeps the user's folder.
        torvin->presetLocation = root.getFullPathName();
    }

    if (! o.audioFxTypes.isEmpty())
    {
        auto* torvin = dynamic_cast<TorvinAudioProcessor*> (processor.get());
        if (torvin == nullptr)
            return fail ("--audiofx needs the TORVIN processor");
        // The rack's stored order, as a preset holds it: type x 10, not minimised.
        juce::String order ("FxChain:");
        // Types 32 and 27 give "FxChain:320 270".
        for (int i = 0; i < o.audioFxTypes.size(); ++i)
            order << (i > 0 ? " " : "") << juce::String (o.audioFxTypes[i] * 10);
        // The text goes both into the state tree and into the order object; the two must agree.
        torvin->fxRackTree.setProperty ("fx_order", order, nullptr);
        torvin->fxRackOrder.setOrderText (order);
    }

    juce::Image image;
    // Declared after the processor, so that on an early return the editor is also destroyed first.
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    if (processor->hasEditor())
        editor.reset (processor->createEditorIfNeeded());

    if (editor != nullptr)
    {
        if (editor->getWidth() <= 0 || editor->getHeight() <= 0)
            editor->setSize (designWidth, designHeight);

        // The window is made before the editor becomes visible. Without --window the editor stays
        // off the desktop and has no peer.
        if (o.window)
        {
            editor->setTopLeftPosition (0, 0);
            editor->addToDesktop (0);
        }

        editor->setVisible (true);

        if (o.browserFolder.isNotEmpty())
            showBrowser (*editor);

        // Let the editor's timers and asynchronous updates run before painting.
        struct Painter final : public juce::Timer
        {
            Painter (juce::Component& c, float s, bool w, const juce::String& part)
                : component (c), scale (s), window (w), partClass (part) {}

            // Runs on the message thread, once the settle time is over. Stopping the timer first
            // makes it fire just once. Each path, failed or not, must reach stopDispatchLoop, as
            // otherwise runDispatchLoop in run would never return. --window takes precedence over
            // --component, which then has no effect.
            void timerCallback() override
            {
                stopTimer();
                if (window)
                    image = captureWindow (component, error);
                else if (partClass.isNotEmpty())
                    paintPart();
                else
                    image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
                juce::MessageManager::getInstance()->stopDispatchLoop();
            }

            // The part as the editor shows it: its area of the editor at the
            // editor's own scale times `scale`.
            void paintPart()
            {
                auto* part = findShowing (component, partClass);
                if (part == nullptr)
                {
                    error = "no showing component of class " + partClass.quoted();
                    return;
                }
                // Rounded outwards to whole pixels, so that no edge is cut off: a part from x =
                // 10.4 to 50.2 covers 10 to 51. The area is then clipped to the editor.
                const auto area = component.getLocalArea (part, part->getLocalBounds().toFloat()).getSmallestIntegerContainer()
                                      .getIntersection (component.getLocalBounds());
                if (area.isEmpty())
                {
                    error = partClass + " lies outside the editor";
                    return;
                }
                // Painted from the editor and not from the part alone, so the background behind it
                // and whatever overlaps it are in the picture too.
                image = component.createComponentSnapshot (area, true, scale);
            }

            // Only a reference, so the editor has to outlive the painter; run deletes it after the
            // painter's scope has ended.
            juce::Component& component;
            float scale;
            bool window;
            juce::String partClass;
            juce::Image image;
            juce::String error;
        };

        if (o.theme >= 0)
            if (auto* torvinEditor = dynamic_cast<TorvinAudioProcessorEditor*> (editor.get()))
                if (auto* mainPanel = torvinEditor->getMainPanel())
                {
                    // The panel's index only: the settings file keeps the user's theme.
                    mainPanel->themeIndex = o.theme;
                    // Setting the index alone is not enough; this call puts it into effect. It
                    // comes before the dispatch loop, so repaints it causes have the settle time
                    // to run.
                    mainPanel->applyColourTheme();
                }

        Painter painter (*editor, o.scale, o.window, o.component);
        // A --settle of 0 becomes 1 ms, so the picture is still taken from within the message
        // loop.
        painter.startTimer (juce::jmax (1, o.settleMs));
        juce::MessageManager::getInstance()->runDispatchLoop();

        std::cout << "editor " << editor->getWidth() << " x " << editor->getHeight() << std::endl;
        // The error has to be read after the loop, since the callback can only store it. Returning
        // here leaves an existing PNG untouched, as the output file is not opened until later.
        if (painter.error.isNotEmpty())
            return fail (painter.error);
        // Copied out because the painter ends with this block, while the picture is written after
        // it. A juce::Image shares its pixel data, so this is cheap.
        image = painter.image;
        if (o.window)
            editor->removeFromDesktop();
    }
    else
    {
        std::cerr << "torvin-snapshot: the processor returned no editor; writing a placeholder picture" << std::endl;
        image = paintPlaceholder (*processor, o.scale);
    }

    // The editor goes before its processor.
    editor.reset();
    processor.reset();

    if (! image.isValid())
        return fail ("the editor gave an empty picture");

    const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (o.png);
    out.getParentDirectory().createDirectory();
    // A juce::FileOutputStream starts writing at the end of an existing file, so an old picture
    // would stay in front of the new one.
    out.deleteFile();

    juce::FileOutputStream stream (out);
    juce::PNGImageFormat png;

    // openedOk has to come first, so that nothing is written to a stream that failed to open.
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        return fail ("could not write " + out.getFullPathName());

    std::cout << "wrote " << image.getWidth() << " x " << image.getHeight() << " to " << out.getFullPathName() << std::endl;
    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    return ToolArgument::runTool<Options> (argc, argv, parseArguments, printUsage, fail, run);
}
