#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <map>
#include <set>
#include <vector>

namespace
{
// Layers of the top-level source folders: a file may include files of its own
// layer or of lower ones, never of a higher one.
int layerOf (const juce::String& path)
{
    static const std::pair<const char*, int> layers[] = {
        { "dsp", 0 }, { "models", 1 }, { "engine", 1 }, { "params", 1 }, { "platform", 1 }, { "core", 2 }, { "gui", 3 },
    };
    const auto top = path.upToFirstOccurrenceOf ("/", false, false);
    for (const auto& [name, layer] : layers)
        if (top == name)
            return layer;
    return -1;
}

// The toolkit and the looks reach the editor only through EditorServices.
bool isEditorFree (const juce::String& path)
{
    return path.startsWith ("gui/toolkit/") || path.startsWith ("gui/laf/");
}

bool isEditorOrProcessor (const juce::String& path)
{
    return path.startsWith ("gui/editor/") || path == "core/TorvinAudioProcessor.h";
}

// Every .h and .cpp under a source root with the project files it includes,
// all as paths relative to the root. An include is looked up next to the
// including file first, then at the root; one found in neither (a generated
// header) is left out.
class IncludeGraph
{
public:
    explicit IncludeGraph (const juce::File& rootFolder) : root (rootFolder)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.h;*.cpp", juce::File::findFiles))
            includes[relative (entry.getFile())] = scan (entry.getFile());
    }

    // Wrong-way includes, one line each: "from -> to" for a direct include,
    // "from -> via -> ... -> to" when a toolkit or look file reaches the
    // editor or the processor through other headers.
    juce::StringArray violations() const
    {
        juce::StringArray found;
        for (const auto& [file, targets] : includes)
        {
            const int layer = layerOf (file);
            if (layer < 0)
                found.add (file + ": folder has no layer");

            for (const auto& target : targets)
                if (layerOf (target) > layer && layer >= 0)
                    found.add (file + " -> " + target);

            if (isEditorFree (file))
                for (const auto& chain : chainsTo (file, isEditorOrProcessor))
                    found.addIfNotAlreadyThere (chain);
        }
        return found;
    }

    // The chains from every file that `from` accepts to the first files on
    // each road that `to` accepts, in the form of violations().
    juce::StringArray chains (bool (*from) (const juce::String&), bool (*to) (const juce::String&)) const
    {
        juce::StringArray found;
        for (const auto& entry : includes)
            if (from (entry.first))
                for (const auto& chain : chainsTo (entry.first, to))
                    found.addIfNotAlreadyThere (chain);
        return found;
    }

private:
    juce::String relative (const juce::File& f) const
    {
        return f.getRelativePathFrom (root).replaceCharacter ('\\', '/');
    }

    juce::StringArray scan (const juce::File& file) const
    {
        juce::StringArray lines, found;
        lines.addLines (file.loadFileAsString());
        for (auto line : lines)
        {
            line = line.trimStart();
            if (! line.startsWithChar ('#'))
                continue;
            line = line.substring (1).trimStart();
            if (! line.startsWith ("include"))
                continue;
            line = line.substring (7).trimStart();
            if (! line.startsWithChar ('"'))
                continue;

            const auto name = line.substring (1).upToFirstOccurrenceOf ("\"", false, false);
            for (const auto& base : { file.getParentDirectory(), root })
            {
                const auto candidate = base.getChildFile (name);
                if (candidate.existsAsFile() && candidate.isAChildOf (root))
                {
                    found.add (relative (candidate));
                    break;
                }
            }
        }
        return found;
    }

    // Breadth-first through the included files; each target reached is
    // reported once, with the shortest chain to it.
    juce::StringArray chainsTo (const juce::String& start, bool (*isTarget) (const juce::String&)) const
    {
        std::map<juce::String, juce::String> cameFrom;
        std::vector<juce::String> queue { start };
        std::set<juce::String> seen { start };
        juce::StringArray chains;

        for (size_t i = 0; i < queue.size(); ++i)
        {
            const auto it = includes.find (queue[i]);
            if (it == includes.end())
                continue;
            for (const auto& next : it->second)
            {
                if (! seen.insert (next).second)
                    continue;
                cameFrom[next] = queue[i];
                if (! isTarget (next))
                {
                    queue.push_back (next);
                    continue;
                }
                auto chain = next;
                for (auto step = queue[i]; step != start; step = cameFrom[step])
                    chain = step + " -> " + chain;
                chains.add (start + " -> " + chain);
            }
        }
        return chains;
    }

    juce::File root;
    std::map<juce::String, juce::StringArray> includes;
};

//==============================================================================
// Known wrong-way includes outside the toolkit and the looks. Each must still
// exist, so the list shrinks as they are mended.
const std::vector<const char*> knownViolations {};

// What is found beyond a list of known lines; each listed line must still be found.
juce::StringArray unlisted (juce::StringArray found, const std::vector<const char*>& listed)
{
    for (const auto* known : listed)
        EXPECT_TRUE (found.contains (known)) << "no longer found, take it off the list: " << known;
    for (const auto* known : listed)
        found.removeString (known);
    return found;
}

TEST (Layering, NoLowerLayerIncludesAHigherOneAndToolkitAndLooksStayOffTheEditor)
{
    const juce::File root (TORVIN_SOURCE_DIR);
    ASSERT_TRUE (root.getChildFile ("gui/toolkit/VxGuiBase.h").existsAsFile()) << root.getFullPathName();

    const auto found = unlisted (IncludeGraph (root).violations(), knownViolations);
    EXPECT_TRUE (found.isEmpty()) << found.joinIntoString ("\n");
}

// The voice, the MIDI-effect chain and the effect rack share their building
// blocks through the dsp layer and never include each other's folders.
TEST (Layering, EnginesDoNotIncludeEachOthersFolders)
{
    const juce::File engine = juce::File (TORVIN_SOURCE_DIR).getChildFile ("engine");
    ASSERT_TRUE (engine.isDirectory());

    juce::StringArray found;
    for (const auto& entry : juce::RangedDirectoryIterator (engine, true, "*.h;*.cpp", juce::File::findFiles))
    {
        const auto own = entry.getFile().getRelativePathFrom (engine).upToFirstOccurrenceOf ("/", false, false);
        juce::StringArray lines;
        entry.getFile().readLines (lines);
        for (const auto& line : lines)
        {
            const auto text = line.trimStart();
            if (! (text.startsWith ("#") && text.contains ("include \"engine/")))
                continue;
            const auto target = text.fromFirstOccurrenceOf ("\"engine/", false, false).upToFirstOccurrenceOf ("/", false, false);
            if (target != own)
                found.add (entry.getFile().getRelativePathFrom (engine) + ": " + text);
        }
    }
    EXPECT_TRUE (found.isEmpty()) << found.joinIntoString ("\n");
}

// Includes a folder may not make, whatever their layer. Each entry names a
// folder under the source root and the project headers its files may not
// include.
struct ForbiddenIncludes
{
    const char* folder;
    std::vector<const char*> headers;
};

const std::vector<ForbiddenIncludes> forbiddenIncludes {
    // gui/toolkit, preset files: rack and unit presets are read through the
    // rack content host, their messages shown through EditorServices.
    { "gui/toolkit", { "core/InputFileReader.h", "core/PluginStateFormat.h", "core/XmlInputGuard.h",
                       "gui/presets/VxMeessageWndw.h" } },
};

TEST (Layering, FoldersIncludeNoneOfTheirForbiddenHeaders)
{
    const juce::File root (TORVIN_SOURCE_DIR);
    juce::StringArray found;
    for (const auto& rule : forbiddenIncludes)
    {
        const auto folder = root.getChildFile (rule.folder);
        ASSERT_TRUE (folder.isDirectory()) << rule.folder;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.h;*.cpp", juce::File::findFiles))
        {
            juce::StringArray lines;
            entry.getFile().readLines (lines);
            for (const auto& line : lines)
            {
                const auto text = line.trimStart();
                if (! (text.startsWith ("#") && text.contains ("include")))
                    continue;
                for (const auto* header : rule.headers)
                    if (text.contains ("\"" + juce::String (header) + "\""))
                        found.add (entry.getFile().getRelativePathFrom (root) + " -> " + header);
            }
        }
    }
    EXPECT_TRUE (found.isEmpty()) << found.joinIntoString ("\n");
}

// The DSP layer builds on the framework's core, audio and DSP modules only.
TEST (Layering, DspLayerUsesNoGuiOrPluginModules)
{
    const juce::File dsp = juce::File (TORVIN_SOURCE_DIR).getChildFile ("dsp");
    ASSERT_TRUE (dsp.isDirectory());

    juce::StringArray found;
    for (const auto& entry : juce::RangedDirectoryIterator (dsp, true, "*.h;*.cpp", juce::File::findFiles))
    {
        juce::StringArray lines;
        entry.getFile().readLines (lines);
        for (const auto& line : lines)
        {
            const auto text = line.trimStart();
            if (text.startsWith ("#") && text.contains ("include") && text.contains ("<juce_")
                && ! (text.contains ("<juce_core/") || text.contains ("<juce_audio_basics/") || text.contains ("<juce_dsp/")))
                found.add (entry.getFile().getFileName() + ": " + text);
        }
    }
    EXPECT_TRUE (found.isEmpty()) << found.joinIntoString ("\n");
}

//==============================================================================
// Preset windows stay out of the toolkit and the looks: no file of gui/toolkit
// or gui/laf reaches a header of gui/presets, directly or through others.
bool isPresetWindow (const juce::String& path)
{
    return path.startsWith ("gui/presets/");
}

TEST (Layering, ToolkitAndLooksIncludeNoPresetWindow)
{
    const auto found = unlisted (IncludeGraph (juce::File (TORVIN_SOURCE_DIR)).chains (isEditorFree, isPresetWindow), {});
    EXPECT_TRUE (found.isEmpty()) << found.joinIntoString ("\n");
}

TEST (Layering, PresetWindowCheckFollowsHeadersFromTheToolkitAndTheLooksOnly)
{
    const auto root = juce::File::createTempFile ("layering");
    ASSERT_TRUE (root.createDirectory());
    const std::pair<const char*, const char*> files[] = {
        { "gui/toolkit/A.cpp", "#include \"gui/toolkit/B.h\"\n" },
        { "gui/toolkit/B.h", "#include \"gui/osc/O.h\"\n" },
        { "gui/osc/O.h", "#include \"gui/presets/W.h\"\n" },
        { "gui/laf/L.cpp", "#include \"gui/presets/W.h\"\n#include \"gui/presets/W.h\"\n" },
        { "gui/osc/P.cpp", "#include \"gui/presets/W.h\"\n" },
        { "gui/presets/W.h", "#include \"gui/presets/V.h\"\n" },
        { "gui/presets/V.h", "" },
    };
    for (const auto& [path, content] : files)
    {
        auto file = root.getChildFile (path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (content));
    }

    auto found = IncludeGraph (root).chains (isEditorFree, isPresetWindow);
    root.deleteRecursively();
    found.sort (false);
    EXPECT_EQ (found.joinIntoString ("\n"), juce::StringArray ({ "gui/laf/L.cpp -> gui/presets/W.h",
                                                                "gui/toolkit/A.cpp -> gui/toolkit/B.h -> gui/osc/O.h -> gui/presets/W.h",
                                                                "gui/toolkit/B.h -> gui/osc/O.h -> gui/presets/W.h" })
                                                 .joinIntoString ("\n"));
}
// End of the preset-window rule.

//==============================================================================
// The checker on small made-up trees.
struct TreeCase
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> files; // path, content
    std::vector<const char*> expected;
};

class LayeringChecker : public ::testing::TestWithParam<TreeCase>
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile ("layering");
        ASSERT_TRUE (root.createDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File root;
};

TEST_P (LayeringChecker, ReportsExactlyTheWrongWayIncludes)
{
    for (const auto& [path, content] : GetParam().files)
    {
        auto file = root.getChildFile (path);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (content));
    }

    auto found = IncludeGraph (root).violations();
    found.sort (false);
    juce::StringArray expected;
    for (const auto* line : GetParam().expected)
        expected.add (line);
    expected.sort (false);

    EXPECT_EQ (found.joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

const TreeCase treeCases[] = {
    { "DownwardIncludesAreFine",
      { { "gui/toolkit/A.cpp", "#include \"gui/laf/L.h\"\n#include \"core/Settings.h\"\n#include \"engine/E.h\"\n" },
        { "gui/laf/L.h", "" },
        { "core/Settings.h", "#include \"models/M.h\"\n" },
        { "engine/E.h", "#include \"platform/P.h\"\n#include \"models/M.h\"\n" },
        { "models/M.h", "" },
        { "platform/P.h", "" } },
      {} },
    { "LowerLayersIncludingHigherOnes",
      { { "engine/E.cpp", "#include \"core/C.h\"\n" },
        { "params/P.h", "  #  include \"gui/G.h\"\n" },
        { "core/C.h", "#include \"gui/G.h\"\n" },
        { "dsp/D.h", "#include \"engine/E.h\"\n" },
        { "engine/E.h", "" },
        { "gui/G.h", "" } },
      { "engine/E.cpp -> core/C.h", "params/P.h -> gui/G.h", "core/C.h -> gui/G.h", "dsp/D.h -> engine/E.h" } },
    { "ToolkitAndLooksIncludingTheEditorOrTheProcessor",
      { { "gui/toolkit/A.cpp", "#include \"gui/editor/Ed.h\"\n" },
        { "gui/laf/L.cpp", "#include \"core/TorvinAudioProcessor.h\"\n#include \"core/Other.h\"\n" },
        { "gui/toolkit/R.cpp", "#include \"../editor/Ed.h\"\n" },
        { "gui/editor/Ed.h", "" },
        { "core/TorvinAudioProcessor.h", "" },
        { "core/Other.h", "" } },
      { "gui/toolkit/A.cpp -> gui/editor/Ed.h", "gui/laf/L.cpp -> core/TorvinAudioProcessor.h",
        "gui/toolkit/R.cpp -> gui/editor/Ed.h" } },
    { "EditorReachedThroughAnotherHeader",
      { { "gui/toolkit/A.cpp", "#include \"gui/presets/W.h\"\n" },
        { "gui/presets/W.h", "#include \"gui/presets/V.h\"\n" },
        { "gui/presets/V.h", "#include \"gui/editor/Ed.h\"\n" },
        { "gui/editor/Ed.h", "#include \"core/TorvinAudioProcessor.h\"\n" },
        { "core/TorvinAudioProcessor.h", "" } },
      { "gui/toolkit/A.cpp -> gui/presets/W.h -> gui/presets/V.h -> gui/editor/Ed.h" } },
    { "EditorUsedOnlyInAnotherSourceFileAndCommentedOut",
      { { "gui/toolkit/A.cpp", "#include \"gui/presets/W.h\"\n// #include \"gui/editor/Ed.h\"\n"
                               "#include <gui/editor/Ed.h>\n#include \"BinaryData.h\"\n" },
        { "gui/presets/W.h", "" },
        { "gui/presets/W.cpp", "#include \"gui/editor/Ed.h\"\n" },
        { "gui/editor/Ed.h", "" } },
      {} },
    { "FolderWithoutALayer",
      { { "misc/X.h", "" } },
      { "misc/X.h: folder has no layer" } },
};

INSTANTIATE_TEST_SUITE_P (Trees, LayeringChecker, ::testing::ValuesIn (treeCases),
                          [] (const auto& tree) { return std::string (tree.param.name); });
} // namespace
