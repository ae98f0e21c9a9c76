/*
 * Checks the rewriting of a preset file's name, author, category and rating, with or without
 * renaming the file. A test writes a small preset, sends a request through the rewriter, and then
 * compares the status, the document on disk and the list of files. Refused and failed requests
 * must leave both text and file names as they were. The write-access check and the function that
 * opens the temporary file can be passed in, which lets the tests bring about failures without
 * changing the real disk.
 */
#include <gtest/gtest.h>

#include "core/PresetFileRewriter.h"
#include "support/HostileFiles.h"

#include <fcntl.h>

namespace
{
// The kernel's "no space left on device", in place of the temporary file.
int openFullDisk (const juce::File&) { return ::open ("/dev/full", O_WRONLY | O_CLOEXEC); }

// Holds the folder of one test and the helpers that write, read and list presets in it.
struct PresetRewrite : public ::testing::Test
{
    // The preset folder sits inside a folder of its own, so a name that
    // leaves it would show up there.
    void SetUp() override
    {
        // root is only an unused path at this point. Creating the inner folder creates the outer
        // one as well.
        folder = root.getFile().getChildFile ("presets");
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    // The path was used as a folder, so the whole tree is removed here before root itself is
    // destroyed.
    void TearDown() override { root.getFile().deleteRecursively(); }

    // Writes a minimal preset and returns its file. It has a child element, to show that the rest
    // of the document survives, and no preset_rating, so a rewrite has to add that attribute and
    // not just change it.
    juce::File preset (const juce::String& fileName, const juce::String& author = "Ann")
    {
        auto file = folder.getChildFile (fileName);
        EXPECT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<TORVIN presetName=\"x\" preset_author=\""
                                           + author + "\" preset_cate=\"100002\"><PARAM id=\"a\" value=\"0.5\"/></TORVIN>\n"));
        return file;
    }

    // Gives null when the file does not parse as XML.
    static std::unique_ptr<juce::XmlElement> read (const juce::File& f) { return juce::parseXML (f); }

    // Author and category differ from what preset() writes, so finding them in a file proves that
    // the rewrite took place. replaceExisting keeps its default, which does not allow another
    // preset to be overwritten.
    PresetFileRewriter::Request request (const juce::File& target, const juce::String& name, bool rename)
    {
        PresetFileRewriter::Request r;
        r.target = target;
        r.newName = name;
        r.rename = rename;
        r.author = "Bea";
        r.category = 100009;
        r.rating = 400002;
        return r;
    }

    // Lists the files below the outer folder, so a temporary file left behind or a preset that
    // ended up one level too high is seen too. Sorting makes the result independent of the order
    // in which the disk returns them.
    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (const auto& f : root.getFile().findChildFiles (juce::File::findFiles, true, "*"))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    juce::TemporaryFile root { "rewrite" };
    juce::File folder;
};
} // namespace

TEST_F (PresetRewrite, InPlaceKeepsTheDocumentAndSetsTheFourAttributes)
{
    const auto file = preset ("Pad.torvin");
    // Without a rename, the new name goes into the document and the file keeps its place.
    const auto outcome = PresetFileRewriter().rewrite (request (file, "Pad", false));

    EXPECT_EQ (outcome.status, PresetFileRewriter::Status::rewritten);
    EXPECT_EQ (outcome.file, file);
    const auto doc = read (file);
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (doc->getStringAttribute ("presetName"), "Pad");
    EXPECT_EQ (doc->getStringAttribute ("preset_author"), "Bea");
    EXPECT_EQ (doc->getIntAttribute ("preset_cate"), 100009);
    EXPECT_EQ (doc->getIntAttribute ("preset_rating"), 400002);
    ASSERT_NE (doc->getChildByName ("PARAM"), nullptr);
    EXPECT_EQ (fileNames(), juce::StringArray ({ "Pad.torvin" }));
}

TEST_F (PresetRewrite, RenamedFilesStayInTheirFolderWithTheExtensionAppended)
{
    struct Case
    {
        const char* typed;
        const char* expectedFile;
    };
    const Case cases[] = {
        { "Pluck 2.0", "Pluck 2.0.torvin" }, // a dot stays part of the name
        { "Lead: A", "Lead A.torvin" },       // what no file name holds is dropped
        { "Bass.torvin", "Bass.torvin" },     // the extension is not doubled
    };
    for (const auto& c : cases)
    {
        // Starts from an empty folder, since the result of the case before would otherwise appear
        // in the file list.
        folder.deleteRecursively();
        folder.createDirectory();
        const auto file = preset ("Old.torvin");
        const auto outcome = PresetFileRewriter().rewrite (request (file, c.typed, true));

        EXPECT_EQ (outcome.status, PresetFileRewriter::Status::renamed) << c.typed;
        EXPECT_EQ (outcome.file, folder.getChildFile (c.expectedFile)) << c.typed;
        EXPECT_EQ (fileNames(), juce::StringArray ({ c.expectedFile })) << c.typed;
        EXPECT_FALSE (folder.getParentDirectory().getChildFile ("Escape.torvin").exists());
        if (const auto doc = read (outcome.file))
        {
            // The document keeps the name as typed, even where the file name cannot: "Lead: A" is
            // stored with its colon inside "Lead A.torvin".
            EXPECT_EQ (doc->getStringAttribute ("presetName"), c.typed);
        }
    }
}

// The names Save As refuses: a way out of the folder, a hidden file, nothing left.
TEST_F (PresetRewrite, NamesSaveAsRefusesAreRefusedAndChangeNothing)
{
    const auto file = preset ("Old.torvin");
    const auto before = file.loadFileAsString();
    for (const char* typed : { "", ".", "..", "/", " . ", "???", "../Escape", "Lead A/B", ".hidden" })
    {
        const auto outcome = PresetFileRewriter().rewrite (request (file, typed, true));
        EXPECT_EQ (outcome.status, PresetFileRewriter::Status::nameRefused) << typed;
        ASSERT_TRUE (outcome.refusal.has_value()) << typed;
        // The title is compared with the one from refuseTypedName, so renaming and Save As cannot
        // drift apart in what they tell the user.
        EXPECT_EQ (outcome.refusal->title, PresetFileHandler::refuseTypedName (typed)->title) << typed;
        EXPECT_EQ (file.loadFileAsString(), before) << typed;
        EXPECT_EQ (fileNames(), juce::StringArray ({ "Old.torvin" })) << typed;
    }
}

TEST_F (PresetRewrite, RenameOntoAnotherPresetAsksFirstAndReplacesOnlyWhenAllowed)
{
    const auto file = preset ("Old.torvin");
    const auto other = preset ("Taken.torvin", "Other");

    auto r = request (file, "Taken", true);
    auto outcome = PresetFileRewriter().rewrite (r);
    // The outcome carries the file that is in the way, so the caller can name it in its question.
    // Neither preset has changed at this point.
    EXPECT_EQ (outcome.status, PresetFileRewriter::Status::targetExists);
    EXPECT_EQ (outcome.file, other);
    EXPECT_EQ (read (other)->getStringAttribute ("preset_author"), "Other");
    EXPECT_EQ (read (file)->getStringAttribute ("preset_author"), "Ann");

    // The same request is sent again with the user's consent added. The old file disappears and
    // the other one now holds the rewritten document.
    r.replaceExisting = true;
    outcome = PresetFileRewriter().rewrite (r);
    EXPECT_EQ (outcome.status, PresetFileRewriter::Status::renamed);
    EXPECT_EQ (read (other)->getStringAttribute ("preset_author"), "Bea");
    EXPECT_EQ (fileNames(), juce::StringArray ({ "Taken.torvin" }));
}

// Where the file system ignores case, "Pad.torvin" already seems to exist because it is the file
// being renamed. That must not count as another preset, and removing the old name must not remove
// the result.
TEST_F (PresetRewrite, CaseOnlyRenameLeavesOneFileUnderTheNewSpelling)
{
    const auto file = preset ("pad.torvin");
    const auto outcome = PresetFileRewriter().rewrite (request (file, "Pad", true));

    EXPECT_EQ (outcome.status, PresetFileRewriter::Status::renamed);
    EXPECT_EQ (fileNames(), juce::StringArray ({ "Pad.torvin" }));
    EXPECT_EQ (read (folder.getChildFile ("Pad.torvin"))->getStringAttribute ("preset_author"), "Bea");
}

TEST_F (PresetRewrite, FailuresLeaveEveryFileAsItWas)
{
    struct Case
    {
        const char* what;
        PresetFileRewriter::WriteAccessCheck access;
        PresetFileWriter::Opener opener;
        PresetFileRewriter::Status expected;
        PresetFileWriter::Failure failure;
    };
    // An empty function leaves that step to the rewriter. The access check comes before any
    // writing, so a read-only folder gives its own status and no write failure, while the full
    // disk gets past the check and fails in the writer.
    const Case cases[] = {
        { "read-only folder", [] (const juce::File&) { return false; }, {}, PresetFileRewriter::Status::folderNotWritable,
          PresetFileWriter::Failure::none },
        { "full disk", {}, openFullDisk, PresetFileRewriter::Status::writeFailed, PresetFileWriter::Failure::noSpace },
    };

    // Both ways of rewriting have to meet the same failures, because a rename also has an old file
    // that could be lost.
    for (const bool rename : { false, true })
        for (const auto& c : cases)
        {
            folder.deleteRecursively();
            folder.createDirectory();
            const auto file = preset ("Keep.torvin");
            const auto before = file.loadFileAsString();

            const auto outcome = PresetFileRewriter (c.access, c.opener).rewrite (request (file, "Moved", rename));
            EXPECT_EQ (outcome.status, c.expected) << c.what << " rename " << rename;
            EXPECT_EQ (outcome.write.failure, c.failure) << c.what << " rename " << rename;
            EXPECT_EQ (file.loadFileAsString(), before) << c.what << " rename " << rename;
            EXPECT_EQ (fileNames(), juce::StringArray ({ "Keep.torvin" })) << c.what << " rename " << rename;
        }
}

TEST_F (PresetRewrite, WhatIsNoPresetIsNotTouched)
{
    auto broken = folder.getChildFile ("Broken.torvin");
    broken.replaceWithText ("<TORVIN unclosed");
    const auto sub = folder.getChildFile ("Sub.torvin");
    sub.createDirectory();

    // In order: text that is not complete XML, a folder with a preset's name, a file that does not
    // exist, and an empty path. All four share one status.
    for (const auto& target : { broken, sub, folder.getChildFile ("Missing.torvin"), juce::File() })
        EXPECT_EQ (PresetFileRewriter().rewrite (request (target, "New", true)).status,
                   PresetFileRewriter::Status::notAPreset)
            << target.getFullPathName();

    EXPECT_EQ (broken.loadFileAsString(), "<TORVIN unclosed");
    EXPECT_FALSE (folder.getChildFile ("New.torvin").exists());
}

// Renaming a FIFO or a link to a device named like a preset neither waits nor
// writes anything.
TEST_F (PresetRewrite, SpecialFilesAreNotReadOrRenamed)
{
    const auto fifo = folder.getChildFile ("Pipe.torvin");
    ASSERT_TRUE (torvin_test::makeFifo (fifo));
    ASSERT_TRUE (torvin_test::linkTo (folder.getChildFile ("Zero.torvin"), "/dev/zero"));

    for (const auto* name : { "Pipe.torvin", "Zero.torvin" })
    {
        // Starts with a status that means success, so the expected one has to come from the call.
        auto status = PresetFileRewriter::Status::rewritten;
        EXPECT_TRUE (torvin_test::returnsWithoutWriter (
            fifo, [&] { status = PresetFileRewriter().rewrite (request (folder.getChildFile (name), "New", true)).status; }))
            << name;
        EXPECT_EQ (status, PresetFileRewriter::Status::notAPreset) << name;
        EXPECT_FALSE (folder.getChildFile ("New.torvin").exists()) << name;
    }
}
