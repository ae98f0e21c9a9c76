/*
 * Checks how InputFileReader answers for pipes, devices, links, folders, oversized files and XML,
 * by the status it returns and by what it leaves in the caller's output. The fixture gives the
 * tests a scratch folder, and the tests fill it with the files they need before they read. Limits
 * are counted in bytes on disk, and a file exactly at the limit is still read.
 */
#include <gtest/gtest.h>

#include "core/InputFileReader.h"
#include "support/HostileFiles.h"

namespace
{
using Status = InputFileReader::Status;
using torvin_test::linkTo;
using torvin_test::makeFifo;
using torvin_test::returnsWithoutWriter;

struct InputFiles : public ::testing::Test
{
    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    // Supplies just a unique path, where SetUp makes a directory. Must stay declared before
    // folder, which is initialised from it.
    juce::TemporaryFile scratch { "inputfiles" };
    juce::File folder { scratch.getFile() };
};

TEST_F (InputFiles, RefusesWhatIsNoRegularFileOrTooLargeWithoutWaiting)
{
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so
    // the reads below go through returnsWithoutWriter.
    const auto fifo = file ("pipe.torvin");
    ASSERT_TRUE (makeFifo (fifo));
    ASSERT_TRUE (linkTo (file ("zero.torvin"), "/dev/zero"));
    // A file the system reports as empty that holds more than the limit.
    ASSERT_TRUE (linkTo (file ("maps.torvin"), "/proc/self/maps"));
    ASSERT_EQ (file ("maps.torvin").getSize(), 0);
    ASSERT_TRUE (linkTo (file ("dangling.torvin"), "nowhere"));
    ASSERT_TRUE (file ("folder.torvin").createDirectory().wasOk());
    // 65 bytes, one more than the limit of 64.
    ASSERT_TRUE (file ("big.torvin").replaceWithText (juce::String::repeatedString ("x", 65)));

    struct Case { const char* name; juce::int64 limit; Status expected; };
    const Case cases[] = {
        { "pipe.torvin", 64, Status::notAFile },
        { "zero.torvin", 64, Status::notAFile },
        { "folder.torvin", 64, Status::notAFile },
        { "maps.torvin", 64, Status::tooLarge },
        { "big.torvin", 64, Status::tooLarge },
        { "dangling.torvin", 64, Status::missing },
        { "missing.torvin", 64, Status::missing },
    };

    for (const auto& c : cases)
    {
        // Filled beforehand, so that size 0 afterwards shows a refused read empties the caller's
        // block.
        juce::MemoryBlock data ("left over", 9);
        // No case expects ok, so a call that set no status would fail the comparison.
        auto status = Status::ok;
        EXPECT_TRUE (returnsWithoutWriter (fifo, [&] { status = InputFileReader::readBytes (file (c.name), data, c.limit); }))
            << c.name;
        EXPECT_EQ (status, c.expected) << c.name;
        EXPECT_EQ (data.getSize(), 0u) << c.name;
        EXPECT_FALSE (InputFileReader::describe (status).isEmpty()) << c.name;
    }
}

TEST_F (InputFiles, ReadsTextAsTheFrameworkDoesUpToTheLimit)
{
    const auto plain = file ("plain.torvin");
    ASSERT_TRUE (plain.replaceWithText ("<TORVIN a=\"\xc3\xa9\"/>"));
    const auto utf16 = file ("utf16.torvin");
    ASSERT_TRUE (utf16.replaceWithText ("<TORVIN b=\"1\"/>", true, true));
    ASSERT_TRUE (linkTo (file ("link.torvin"), plain.getFullPathName().toRawUTF8()));

    for (const auto& f : { plain, utf16, file ("link.torvin") })
    {
        juce::String text;
        // The exact size passes and one byte less is refused. For the UTF-16 file the size counts
        // encoded bytes, not characters.
        EXPECT_EQ (InputFileReader::readText (f, text, f.getSize()), Status::ok) << f.getFileName();
        EXPECT_EQ (text, f.loadFileAsString()) << f.getFileName();
        EXPECT_EQ (InputFileReader::readText (f, text, f.getSize() - 1), Status::tooLarge) << f.getFileName();
    }
}

TEST_F (InputFiles, XmlIsScreenedBeforeTheParser)
{
    const auto deep = file ("deep.torvin");
    // JUCE's parser recurses for nested elements, so very deep nesting could exhaust the stack if
    // it got that far.
    ASSERT_TRUE (deep.replaceWithText (torvin_test::deeplyNested ("TORVIN", 300000)));
    auto status = Status::ok;
    EXPECT_EQ (InputFileReader::readXml (deep, &status), nullptr);
    EXPECT_EQ (status, Status::notXml);

    const auto good = file ("good.torvin");
    ASSERT_TRUE (good.replaceWithText ("<?xml version=\"1.0\"?>\n<TORVIN a=\"1\"><b/></TORVIN>\n"));
    // The status still holds notXml from the read above, so ok proves that success writes it too.
    const auto xml = InputFileReader::readXml (good, &status);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (status, Status::ok);
    EXPECT_EQ (xml->getNumChildElements(), 1);
}
} // namespace
