/*
 * Checks how presets are saved to and loaded from disk, using real files in a temporary folder.
 * Saving turns the processor's state into XML text, writes it and, if that works, makes the file
 * the processor's current preset under the file's name. Loading reads a file and queues its state,
 * which a later timer callback applies. The refused and failed cases look at the same processor
 * fields to see that they kept their values. The last test covers typed names and needs neither
 * folder nor processor.
 */
#include <gtest/gtest.h>

#include "core/PluginStateFormat.h"
#include "core/PresetFileHandler.h"
#include "core/TorvinAudioProcessor.h"
#include "support/HostileFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace
{
// Builds a folder, a processor and a handler before a test body and removes them after it, so no
// file or current preset carries over from one test to the next.
struct PresetFiles : public ::testing::Test
{
    void SetUp() override
    {
        // createTempFile only picks an unused path that ends in this text; createDirectory then
        // turns that path into a folder.
        folder = juce::File::createTempFile ("torvin-presets");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        processor = std::make_unique<TorvinAudioProcessor>();
        handler = std::make_unique<PresetFileHandler> (*processor);
    }

    void TearDown() override
    {
        // The handler was built on a reference to the processor, so it has to go first. The folder
        // is deleted once both objects are gone.
        handler.reset();
        processor.reset();
        folder.deleteRecursively();
    }

    // Parses a file as the plugin's state, with TORVIN as the root tag it must have. A null result
    // means the text holds no such state.
    std::unique_ptr<juce::XmlElement> readBack (const juce::File& file) const
    {
        return PluginStateFormat::parseStateText (file.loadFileAsString(), "TORVIN");
    }

    juce::File folder;
    std::unique_ptr<TorvinAudioProcessor> processor;
    std::unique_ptr<PresetFileHandler> handler;
};
} // namespace

TEST_F (PresetFiles, PresetTextLayout)
{
    const auto text = PluginStateFormat::toPresetText (processor->createStateXml());
    // Splitting at LF alone leaves the CR at the end of a line, which is why the expected lines
    // below end in "\r".
    const auto lines = juce::StringArray::fromTokens (text, "\n", "");

    EXPECT_EQ (lines[0], juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"));
    EXPECT_EQ (lines[1], juce::String ("\r"));
    EXPECT_TRUE (lines[2].startsWith ("<TORVIN pluginVersion=\"1.46\""));
    EXPECT_GT (lines.size(), 500);

    // Every line break is CR LF, and attribute lines wrap once they pass 60 characters.
    EXPECT_EQ (text.indexOf ("\n"), text.indexOf ("\r\n") + 1);
    // With the CR LF pairs taken out, an LF that is left had no CR before it. The check above only
    // covers the first line break.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    // The framework wraps before an attribute once the attributes on the line pass 60 characters.
    EXPECT_EQ (lines[2], juce::String ("<TORVIN pluginVersion=\"1.46\" presetName=\"Init\" preset_author=\"\" preset_cate=\"100000\"\r"));
    // A wrapped line is indented by the seven characters of "<TORVIN" plus the space that comes
    // before an attribute, eight in all.
    EXPECT_TRUE (lines[3].startsWith ("        preset_rating=\"400003\" midifx_lock=\"0\"")) << lines[3];
    // The first three attributes come to 23, 44 and exactly 60 characters. The limit is not
    // passed, so the fourth stays on the line.
    EXPECT_TRUE (lines.contains ("  <midifx midifx_order=\"MIDIFX:\" viewposfactorx=\"0.0\" midifx_lock=\"0\" midifx_scalelabel=\"Scale\"/>\r"));
}

TEST_F (PresetFiles, ChosenPathsBecomeLegalPresetFiles)
{
    struct Case { const char* chosen; const char* fileName; };
    // Characters that a file name cannot hold are dropped. The extension is recognised in upper
    // case too and then kept as typed, while a foreign one counts as part of the name, so
    // "bass.fxp" gains a second extension.
    const Case cases[] = {
        { "My Bass", "My Bass.torvin" },
        { "Lead #1", "Lead 1.torvin" },
        { "bass.TORVIN", "bass.TORVIN" },
        { "bass.fxp", "bass.fxp.torvin" },
        { "a?b*c|d", "abcd.torvin" },
    };
    for (const auto& c : cases)
    {
        const auto file = PresetFileHandler::presetFileForPath (folder.getChildFile (c.chosen).getFullPathName());
        EXPECT_EQ (file.getFileName(), juce::String (c.fileName)) << c.chosen;
        EXPECT_EQ (file.getParentDirectory(), folder) << c.chosen;
    }
    // An empty path gives an empty File, not a preset without a name.
    EXPECT_EQ (PresetFileHandler::presetFileForPath ({}), juce::File());
}

TEST_F (PresetFiles, SaveAsWritesTheFileAndMakesItCurrent)
{
    // Set just before the save, so that the file has to hold the live state and not a stored copy.
    // The value comes back below as the text "5.0".
    processor->setParameterValue (processor->parameterTable.indexOf ("synth_transp"), 5.0f);

    const auto outcome = handler->saveAsChosen (folder.getChildFile ("Lead #1").getFullPathName());
    const auto file = folder.getChildFile ("Lead 1.torvin");
    ASSERT_EQ (outcome.result, PresetFileHandler::Result::saved);
    // The outcome names the file really written, which can differ from the chosen path: here the
    // "#" is gone.
    EXPECT_EQ (outcome.file, file);
    ASSERT_TRUE (file.existsAsFile());

    EXPECT_EQ (processor->currentPresetFile, file.getFullPathName());
    EXPECT_EQ (processor->currentPresetFolder, folder.getFullPathName());
    EXPECT_EQ (processor->getPresetName(), juce::String ("Lead 1"));
    // The name is also kept as a property of presetNameTree, and a save has to update both places.
    EXPECT_EQ (processor->presetNameTree["preset_n"].toString(), juce::String ("Lead 1"));

    auto saved = readBack (file);
    ASSERT_NE (saved, nullptr);
    // The written text already carries the new name, not the one the processor had before the
    // save.
    EXPECT_EQ (saved->getStringAttribute ("presetName"), juce::String ("Lead 1"));
    EXPECT_EQ (saved->getStringAttribute ("synth_transp"), juce::String ("5.0"));
    // An exact count of the root's attributes. Adding or removing a saved one changes it, so this
    // number has to follow the state format.
    EXPECT_EQ (saved->getNumAttributes(), 2263);

    // No temporary file is left beside it.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1);
}

TEST_F (PresetFiles, SaveAsOntoAnExistingFileAsksFirst)
{
    const auto file = folder.getChildFile ("Pad.torvin");
    ASSERT_TRUE (file.replaceWithText ("keep me"));

    // The chosen path has no extension. The check for an existing file therefore has to run on the
    // finished name, "Pad.torvin", or it would miss the file.
    const auto outcome = handler->saveAsChosen (folder.getChildFile ("Pad").getFullPathName());
    EXPECT_EQ (outcome.result, PresetFileHandler::Result::alreadyExists);
    EXPECT_EQ (outcome.file, file);
    EXPECT_EQ (file.loadFileAsString(), juce::String ("keep me"));
    // A fresh processor has no current preset, and the question alone must not give it one.
    EXPECT_TRUE (processor->currentPresetFile.isEmpty());

    // The overwrite the dialog offers.
    EXPECT_EQ (handler->writePreset (file).result, PresetFileHandler::Result::saved);
    EXPECT_NE (readBack (file), nullptr);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Pad"));
}

TEST_F (PresetFiles, FailedWriteReportsAndChangesNothing)
{
    const auto current = folder.getChildFile ("Current.torvin");
    ASSERT_TRUE (current.replaceWithText ("kept"));
    // Gives the processor a file and a name to lose, so a failed save that touched either would
    // show.
    processor->setCurrentPresetFile (current.getFullPathName());
    processor->setPresetName ("Current");
    const auto currentFile = processor->currentPresetFile;

    // A "folder" that is a plain file cannot hold the preset: the system's error says why.
    const auto notAFolder = folder.getChildFile ("plain");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));

    // The first target lies directly in the plain file. The second also needs a folder made below
    // it, so the failure comes at an earlier step but must be reported the same way.
    const juce::String targets[] = {
        notAFolder.getChildFile ("Bass").getFullPathName(),
        notAFolder.getChildFile ("deeper").getChildFile ("Bass").getFullPathName(),
    };
    for (const auto& target : targets)
    {
        const auto outcome = handler->saveAsChosen (target);
        EXPECT_EQ (outcome.result, PresetFileHandler::Result::writeFailed) << target;
        EXPECT_EQ (outcome.write.failure, PresetFileWriter::Failure::other) << target;
        EXPECT_TRUE (outcome.write.error.isNotEmpty()) << target;
        EXPECT_EQ (processor->currentPresetFile, currentFile);
        EXPECT_EQ (processor->getPresetName(), juce::String ("Current"));
    }
    EXPECT_EQ (notAFolder.loadFileAsString(), juce::String ("x"));

    // A full disk, for a new file and over the current one.
    PresetFileHandler fullDisk (*processor, [] (const juce::File&) { return ::open ("/dev/full", O_WRONLY | O_CLOEXEC); });
    // /dev/full opens normally and fails the write with ENOSPC. Both saves run before the loop
    // body, in this order, and the second one aims at Current.torvin only because the failed first
    // one left the current preset alone.
    for (const auto& outcome : { fullDisk.saveAsChosen (folder.getChildFile ("New").getFullPathName()), fullDisk.saveCurrent() })
    {
        EXPECT_EQ (outcome.result, PresetFileHandler::Result::writeFailed);
        EXPECT_EQ (outcome.write.failure, PresetFileWriter::Failure::noSpace);
        EXPECT_EQ (outcome.write.error, juce::String (std::strerror (ENOSPC)));
    }
    // The old text survives because the new one goes to a temporary file first and replaces the
    // target only after a good write.
    EXPECT_EQ (current.loadFileAsString(), juce::String ("kept"));
    EXPECT_EQ (processor->currentPresetFile, currentFile);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Current"));
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 2); // Current.torvin and plain
    EXPECT_EQ (juce::String (PresetFileHandler::permissionTitle), juce::String ("Folder permission denied."));
    EXPECT_EQ (juce::String (PresetFileHandler::permissionMessage), juce::String ("Please check the folder permissions."));
}

TEST_F (PresetFiles, PlainSaveNeedsACurrentFile)
{
    EXPECT_EQ (handler->saveCurrent().result, PresetFileHandler::Result::noCurrentFile);
    // An empty path counts as a cancelled choice, not as a failed write.
    EXPECT_EQ (handler->saveAsChosen ({}).result, PresetFileHandler::Result::cancelled);

    const auto file = folder.getChildFile ("Keys.torvin");
    // The file does not exist yet. A plain save creates it, and needs only the path to be set.
    processor->setCurrentPresetFile (file.getFullPathName());
    // The name differs from the file's on purpose: saving takes the name from the file, so "Keys*"
    // becomes "Keys" in the text and in the processor.
    processor->setPresetName ("Keys*");
    EXPECT_EQ (handler->saveCurrent().result, PresetFileHandler::Result::saved);
    EXPECT_EQ (readBack (file)->getStringAttribute ("presetName"), juce::String ("Keys"));
    EXPECT_EQ (processor->getPresetName(), juce::String ("Keys"));
}

TEST_F (PresetFiles, LoadingQueuesTheStateUnderTheFileName)
{
    auto state = processor->createStateXml();
    state.setAttribute ("synth_transp", -3.0);
    // The name inside the file must lose to the file name, so that a preset renamed outside the
    // plugin shows up under its new name.
    state.setAttribute ("presetName", "Old Name");
    const auto file = folder.getChildFile ("Renamed.torvin");
    ASSERT_TRUE (file.replaceWithText (PluginStateFormat::toPresetText (state)));

    EXPECT_TRUE (handler->loadPresetFile (file));
    EXPECT_EQ (processor->currentPresetFile, file.getFullPathName());
    EXPECT_EQ (processor->currentPresetFolder, folder.getFullPathName());
    // Loading moves the current file and folder at once, but the parameters wait in the pending
    // state.
    ASSERT_NE (processor->getPendingState(), nullptr);

    // Calls the timer's work directly, so the test needs no running message loop. Only after this
    // do the parameter and the name have their loaded values.
    processor->timerCallback (TorvinAudioProcessor::timerDeferredRestore);
    EXPECT_EQ (processor->getParameterValue (processor->parameterTable.indexOf ("synth_transp")), -3.0f);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Renamed"));
}

TEST_F (PresetFiles, FilesThatAreNoStateAreNotLoaded)
{
    const auto fullText = PluginStateFormat::toPresetText (processor->createStateXml());
    // Marks the start of an attribute inside the root tag. Text cut here ends after a complete
    // attribute but before the tag closes, which is harder to notice than a cut in the middle of a
    // value.
    const int cut = fullText.indexOf ("synth_port=");

    struct Case { const char* name; juce::String text; };
    // "other tag" is well-formed XML and is refused for its root alone; the two cuts begin like a
    // real preset and are refused because the document never ends.
    const Case cases[] = {
        { "empty", {} },
        { "garbage", "\x01\x02 not xml at all" },
        { "other tag", "<?xml version=\"1.0\"?>\r\n<MidiFxRack midifx_order=\"MIDIFX:\"/>\r\n" },
        { "cut in half", fullText.substring (0, fullText.length() / 2) },
        { "cut between attributes", fullText.substring (0, cut).trimEnd() },
    };

    // Only the path matters here; the file itself is not created.
    processor->setCurrentPresetFile (folder.getChildFile ("Current.torvin").getFullPathName());
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile ("Broken.torvin");
        ASSERT_TRUE (file.replaceWithText (c.text));
        EXPECT_FALSE (handler->loadPresetFile (file)) << c.name;
        EXPECT_EQ (processor->currentPresetFile, folder.getChildFile ("Current.torvin").getFullPathName()) << c.name;
        EXPECT_EQ (processor->getPendingState(), nullptr) << c.name;
    }
    EXPECT_FALSE (handler->loadPresetFile (folder.getChildFile ("Missing.torvin")));
}

// A FIFO or a link to a device named like a preset is refused at once, with
// the reason for the user; nothing changes.
TEST_F (PresetFiles, SpecialFilesAreRefusedWithoutWaiting)
{
    const auto fifo = folder.getChildFile ("Pipe.torvin");
    ASSERT_TRUE (torvin_test::makeFifo (fifo));
    // Reading /dev/zero never reaches an end, and opening a FIFO for reading normally blocks until
    // a writer appears. The type of file has to be checked before its content is read.
    ASSERT_TRUE (torvin_test::linkTo (folder.getChildFile ("Zero.torvin"), "/dev/zero"));
    processor->setCurrentPresetFile (folder.getChildFile ("Current.torvin").getFullPathName());

    for (const auto* name : { "Pipe.torvin", "Zero.torvin" })
    {
        // Starts as true, so the false expected below can only come from the call.
        bool loaded = true;
        juce::String failure;
        EXPECT_TRUE (torvin_test::returnsWithoutWriter (
            fifo, [&] { loaded = handler->loadPresetFile (folder.getChildFile (name), &failure); }))
            << name;
        EXPECT_FALSE (loaded) << name;
        EXPECT_EQ (failure, "The file is not a regular file.") << name;
        EXPECT_EQ (processor->currentPresetFile, folder.getChildFile ("Current.torvin").getFullPathName()) << name;
        EXPECT_EQ (processor->getPendingState(), nullptr) << name;
    }
}

TEST_F (PresetFiles, NestedOrOversizedPresetsAreNotLoaded)
{
    // The root tag is left open here so that a case can add either children or more attributes.
    // Both finished texts are well-formed and have the right root, so the refusal has to come from
    // their shape or size.
    const juce::String open = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TORVIN synth_transp=\"1.0\"";
    juce::MemoryOutputStream attributes;
    for (int i = 0; i < 20000; ++i)
        attributes << "\r\n        extra" << i << "=\"0.5\"";

    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "nested 10,000 deep", open + ">" + juce::String::repeatedString ("<a>", 10000)
                                    + juce::String::repeatedString ("</a>", 10000) + "</TORVIN>\r\n" },
        { "20,000 extra attributes", open + attributes.toString() + "/>\r\n" },
    };

    const auto current = processor->currentPresetFile;
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile ("Hostile.torvin");
        ASSERT_TRUE (file.replaceWithText (c.text));
        EXPECT_FALSE (handler->loadPresetFile (file)) << c.name;
        EXPECT_EQ (processor->currentPresetFile, current) << c.name;
        EXPECT_EQ (processor->getPendingState(), nullptr) << c.name;
        // Puts the current preset back, so that a case that went wrong does not spoil the next
        // one.
        processor->setCurrentPresetFile (current);
    }
}

TEST (PresetFileHandlerNames, TypedNamesThatWouldLeaveTheFolderOrHideThePresetAreRefused)
{
    // A null title marks a name that is accepted. Spaces around a name and a dot inside it are
    // allowed. A folder separator is reported before a leading dot, so "../Up" gets the folder
    // message and ".." the dot message. The limit is 128 characters without the extension: 128
    // letters plus ".TORVIN" pass, 129 letters do not.
    const std::pair<juce::String, const char*> cases[] = {
        { "Glass", nullptr },
        { " Deep.Pad ", nullptr },
        { "Lead #1", nullptr },
        { "", "The preset name is empty." },
        { " \t ", "The preset name is empty." },
        { "Bass/", "A preset name cannot hold a folder." },
        { "../Up", "A preset name cannot hold a folder." },
        { "Pads\\Warm", "A preset name cannot hold a folder." },
        { "..", "A preset name cannot start with a dot." },
        { ".", "A preset name cannot start with a dot." },
        { ".Hidden", "A preset name cannot start with a dot." },
        { "???", "The name cannot be a file name." },
        { " <:> ", "The name cannot be a file name." },
        { juce::String::repeatedString ("a", 128), nullptr },
        { juce::String::repeatedString ("a", 128) + ".TORVIN", nullptr },
        { juce::String::repeatedString ("a", 129), "The preset name is too long." },
    };
    for (const auto& [typed, title] : cases)
    {
        const auto refusal = PresetFileHandler::refuseTypedName (typed);
        // Stops the test on a mismatch, so the title compared below is not null.
        ASSERT_EQ (refusal.has_value(), title != nullptr) << typed;
        if (refusal.has_value())
        {
            EXPECT_EQ (refusal->title, title) << typed;
            EXPECT_TRUE (refusal->text.isNotEmpty()) << typed;
        }
    }
}
