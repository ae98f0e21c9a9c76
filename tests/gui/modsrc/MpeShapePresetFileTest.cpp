/*
 * Checks how envelope shapes travel between a unit's juce::ValueTree and shape files on disk.
 * createXml() and write() lead from tree to file; read() gives the parsed shape or nullptr, and
 * loadInto() puts it into the tree of whichever unit asks. Files are made below a temporary folder
 * that is set up anew for each test. Refused shapes and failed writes are checked by comparing
 * trees or files before and after, since they must leave the old content as it was. The naming
 * rules are tested on paths alone, without writing.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/MpeShapePresetFile.h"

namespace
{
struct ShapeFiles : public ::testing::Test
{
    // The TemporaryFile only picks an unused path; nothing exists there until this makes it a
    // folder.
    void SetUp() override { ASSERT_TRUE (folder.getFile().createDirectory().wasOk()); }

    // The index goes only into the child's type name, as in "poinst1"; the other arguments are
    // stored as given.
    static juce::ValueTree point (int i, double x, double y, bool breakFlag, int type)
    {
        juce::ValueTree p ("poinst" + juce::String (i));
        p.setProperty ("xfactor", x, nullptr);
        p.setProperty ("yfactor", y, nullptr);
        p.setProperty ("breakflag", breakFlag, nullptr);
        p.setProperty ("ptype", type, nullptr);
        return p;
    }

    static juce::ValueTree unitTree (int unit)
    {
        juce::ValueTree tree ("mpenv_unit" + juce::String (unit));
        // Floats widened to double have long decimal forms. They must come through the text of the
        // file without a changed digit, or the byte comparison fails.
        tree.appendChild (point (1, (double) -0.0014619883f, (double) 0.9057971f, true, 0), nullptr);
        tree.appendChild (point (2, 0.31234567, 0.125, false, 2), nullptr);
        tree.appendChild (point (3, (double) 0.98099416f, (double) 0.9057971f, true, 1), nullptr);
        return tree;
    }

    juce::File file (const juce::String& name) const { return folder.getFile().getChildFile (name); }

    // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries
    // on.
    static void writeText (const juce::File& f, const juce::String& text) { ASSERT_TRUE (f.replaceWithText (text)); }

    juce::TemporaryFile folder;
};

TEST_F (ShapeFiles, FileRoundTripIsByteForByte)
{
    const auto target = file ("Pluck.mpeshape");
    auto xml = MpeShapePresetFile::createXml (unitTree (3), "Pluck");
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (MpeShapePresetFile::write (target, *xml).wasOk());
    // The line ending is spelled out, so the header has to end in CR LF on every platform.
    EXPECT_TRUE (target.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    // A shape saved by unit 3 loads into unit 1 and saves back unchanged.
    auto loaded = MpeShapePresetFile::read (target);
    ASSERT_NE (loaded, nullptr);
    auto unit1 = unitTree (1);
    ASSERT_TRUE (MpeShapePresetFile::loadInto (unit1, *loaded));
    // The type names the unit that owns the tree, so the file's "mpenv_unit3" must not take its
    // place.
    EXPECT_EQ (unit1.getType().toString(), "mpenv_unit1");
    // unitTree() sets no name, so this one can only have come from the file.
    EXPECT_EQ (unit1.getProperty ("presetname").toString(), "Pluck");

    const auto again = file ("again.mpeshape");
    auto xml2 = MpeShapePresetFile::createXml (unit1, "Pluck");
    ASSERT_NE (xml2, nullptr);
    // The root tag is the one difference expected between the two units' files; with it set back,
    // the rest must match.
    xml2->setTagName ("mpenv_unit3");
    ASSERT_TRUE (MpeShapePresetFile::write (again, *xml2).wasOk());

    // Raw bytes are compared, so line endings and encoding count too.
    juce::MemoryBlock a, b;
    ASSERT_TRUE (target.loadFileAsData (a));
    ASSERT_TRUE (again.loadFileAsData (b));
    EXPECT_EQ (a, b);
}

TEST_F (ShapeFiles, MalformedFilesLoadNothing)
{
    const juce::String good = "<mpenv_unit2><p xfactor=\"0\" yfactor=\"1\" breakflag=\"1\" ptype=\"0\"/>"
                              "<p xfactor=\"0.98\" yfactor=\"0.5\" breakflag=\"1\" ptype=\"1\"/></mpenv_unit2>";
    juce::String tooMany = "<mpenv_unit1>";
    // One point more than the limit, the smallest count that has to be refused.
    for (int i = 0; i < MpeShapePresetFile::maxPoints + 1; ++i)
        tooMany << "<p xfactor=\"0.5\" yfactor=\"0.5\"/>";
    tooMany << "</mpenv_unit1>";

    // The cut at 60 characters falls right after "ptype=" in the first point, which would end at
    // 65. "1e999" is a well-formed number too large for a double, so it stands for infinity. The
    // one-point case shows that a shape needs at least two.
    const std::pair<const char*, juce::String> cases[] = {
        { "empty", "" },
        { "not xml", "hello" },
        { "cut short", good.substring (0, 60) },
        { "one point", "<mpenv_unit1><p xfactor=\"0\" yfactor=\"1\"/></mpenv_unit1>" },
        { "no points", "<mpenv_unit1 presetname=\"x\"/>" },
        { "text number", "<a><p xfactor=\"abc\" yfactor=\"1\"/><p xfactor=\"1\" yfactor=\"1\"/></a>" },
        { "missing y", "<a><p xfactor=\"0\"/><p xfactor=\"1\" yfactor=\"1\"/></a>" },
        { "not finite", "<a><p xfactor=\"1e999\" yfactor=\"1\"/><p xfactor=\"1\" yfactor=\"1\"/></a>" },
        { "too many points", tooMany },
    };

    for (const auto& [what, text] : cases)
    {
        const auto f = file ("bad.mpeshape");
        writeText (f, text);
        auto unit = unitTree (1);
        const auto before = unit.toXmlString();
        auto shape = MpeShapePresetFile::read (f);
        // Not an ASSERT: if a bad file does get through, loadInto() still runs and the comparison
        // below shows whether it changed the tree.
        EXPECT_EQ (shape, nullptr) << what;
        if (shape != nullptr)
            MpeShapePresetFile::loadInto (unit, *shape);
        EXPECT_EQ (unit.toXmlString(), before) << what;
    }

    EXPECT_EQ (MpeShapePresetFile::read (file ("missing.mpeshape")), nullptr);
    EXPECT_EQ (MpeShapePresetFile::read (folder.getFile()), nullptr) << "a folder";

    // The counter-check: the text that "cut short" is taken from loads when whole, so the cut is
    // what made it fail.
    writeText (file ("good.mpeshape"), good);
    EXPECT_NE (MpeShapePresetFile::read (file ("good.mpeshape")), nullptr) << "the well-formed case loads";
}

TEST_F (ShapeFiles, ValuesFromAFileAreKeptInRange)
{
    // The element names x, p and q are not those that units write; points are taken whatever their
    // tag is.
    writeText (file ("wild.mpeshape"),
               "<x presetname=\"w\" other=\"1\"><p xfactor=\"-7\" yfactor=\"3.5\" breakflag=\"12\" ptype=\"9\"/>"
               "<q xfactor=\"0.5\" yfactor=\"-0.5\" breakflag=\"0\" ptype=\"-3\"/></x>");
    auto shape = MpeShapePresetFile::read (file ("wild.mpeshape"));
    ASSERT_NE (shape, nullptr);
    auto unit = unitTree (2);
    ASSERT_TRUE (MpeShapePresetFile::loadInto (unit, *shape));
    ASSERT_EQ (unit.getNumChildren(), 2);
    // Values are moved to the nearest limit, not refused: x from -7 to -0.1, y from 3.5 to 1.1,
    // breakflag from 12 to 1, ptype from 9 to 2 and from -3 to 0.
    EXPECT_DOUBLE_EQ ((double) unit.getChild (0).getProperty ("xfactor"), -0.1);
    EXPECT_DOUBLE_EQ ((double) unit.getChild (0).getProperty ("yfactor"), 1.1);
    EXPECT_EQ ((int) unit.getChild (0).getProperty ("breakflag"), 1);
    EXPECT_EQ ((int) unit.getChild (0).getProperty ("ptype"), 2);
    EXPECT_EQ ((int) unit.getChild (1).getProperty ("breakflag"), 0);
    EXPECT_EQ ((int) unit.getChild (1).getProperty ("ptype"), 0);
    // Only known attributes are taken over; an unknown one in the file does not reach the state.
    EXPECT_FALSE (unit.hasProperty ("other"));
    EXPECT_EQ (unit.getType().toString(), "mpenv_unit2");
}

TEST_F (ShapeFiles, ExtensionIsSettledBeforeTheTargetIsUsed)
{
    const auto dir = folder.getFile();
    // The extension is recognised in any case and then kept as typed. Any other ending counts as
    // part of the name, so "v1.2" gains the extension and does not lose its ".2".
    const std::pair<juce::String, juce::String> cases[] = {
        { "Pad", "Pad.mpeshape" },
        { "Pad.MPESHAPE", "Pad.MPESHAPE" },
        { "Pad.txt", "Pad.txt.mpeshape" },
        { "v1.2", "v1.2.mpeshape" },
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ (MpeShapePresetFile::withExtension (dir.getChildFile (typed)).getFileName(), expected) << typed;
}

TEST_F (ShapeFiles, NamesStayInsideTheirFolder)
{
    const auto dir = folder.getFile();
    const std::pair<juce::String, juce::String> cases[] = {
        { "Soft Pad", "Soft Pad.mpeshape" },
        { "../../etc/passwd", "etcpasswd.mpeshape" },
        { "a/b\\c", "abc.mpeshape" },
        { "..hidden", "hidden.mpeshape" },
        { "what?*", "what.mpeshape" },
    };
    for (const auto& [name, expected] : cases)
    {
        // Separators, wildcards and leading dots are dropped, not replaced: "../../etc/passwd"
        // shrinks to "etcpasswd" and so cannot climb out of the folder.
        const auto f = MpeShapePresetFile::fileInFolder (dir, name);
        EXPECT_EQ (f.getParentDirectory(), dir) << name;
        EXPECT_EQ (f.getFileName(), expected) << name;
    }
    // When nothing usable is left of a name the result is an empty File, not a file that consists
    // of the extension alone.
    for (const auto* name : { "", "..", "/", "  " })
        EXPECT_EQ (MpeShapePresetFile::fileInFolder (dir, name), juce::File()) << name;
}

TEST_F (ShapeFiles, AFailedWriteKeepsTheOldFile)
{
    const auto target = file ("Keep.mpeshape");
    writeText (target, "old content");
    auto xml = MpeShapePresetFile::createXml (unitTree (1), "Keep");

    // A folder in the way of the temporary file's replacement.
    const auto blocked = file ("Blocked.mpeshape");
    ASSERT_TRUE (blocked.createDirectory().wasOk());
    // The file inside keeps the folder from being removed by a plain delete, so write() cannot
    // clear the path for itself.
    ASSERT_TRUE (blocked.getChildFile ("inside").replaceWithText ("x"));
    EXPECT_FALSE (MpeShapePresetFile::write (blocked, *xml).wasOk());
    EXPECT_TRUE (blocked.isDirectory());

    // A read-only folder.
    const auto readOnly = file ("ro");
    ASSERT_TRUE (readOnly.createDirectory().wasOk());
    const auto inside = readOnly.getChildFile ("Keep.mpeshape");
    ASSERT_TRUE (inside.replaceWithText ("old content"));
    ASSERT_TRUE (readOnly.setReadOnly (true, false));
    // Some users, such as root, can write in spite of the read-only flag; the case proves nothing
    // for them and is passed over.
    if (! readOnly.hasWriteAccess())
    {
        EXPECT_FALSE (MpeShapePresetFile::write (inside, *xml).wasOk());
        EXPECT_EQ (inside.loadFileAsString(), "old content");
    }
    // Undone on both paths, since files in a read-only folder may not be deletable.
    readOnly.setReadOnly (false, false);

    EXPECT_EQ (target.loadFileAsString(), "old content");
    // An invalid tree gives no XML at all, so there is nothing to hand to write().
    EXPECT_EQ (MpeShapePresetFile::createXml (juce::ValueTree(), "x"), nullptr);
}
} // namespace
