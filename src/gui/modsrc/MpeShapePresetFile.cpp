/*
 * Saves and loads envelope shapes as XML. Outgoing data runs from the unit tree through
 * createXml() to write(), with the target path settled beforehand by withExtension() or
 * fileInFolder(). Incoming data runs from read() through sanitise() to loadInto(), which checks
 * the shape again, so a caller may hand it a document from elsewhere. The class keeps no state of
 * its own beyond its constants.
 */
#include "gui/modsrc/MpeShapePresetFile.h"

#include "core/InputFileReader.h"

#include <cmath>

const juce::String MpeShapePresetFile::extension (".mpeshape");

namespace
{
// A decimal number as the writer produces it; the lenient framework parser
// would read "abc" as 0.
bool readNumber (const juce::XmlElement& e, const char* name, double& out)
{
    const auto text = e.getStringAttribute (name).trim();
    // Letters other than the exponent sign are refused here, before the parser can turn them into
    // 0.
    if (text.isEmpty() || ! text.containsOnly ("0123456789.-+eE"))
        return false;
    out = text.getDoubleValue();
    // An exponent too large for a double may parse to infinity, which is refused here.
    return std::isfinite (out);
}
} // namespace

juce::File MpeShapePresetFile::withExtension (const juce::File& chosen)
{
    if (chosen == juce::File() || chosen.getFileName().isEmpty())
        return {};
    if (chosen.getFileExtension().equalsIgnoreCase (extension))
        return chosen;
    // The extension is added to the whole name, not swapped for the part after the last dot:
    // "lead.v2" becomes "lead.v2.mpeshape".
    return chosen.getParentDirectory().getChildFile (chosen.getFileName() + extension);
}

juce::File MpeShapePresetFile::fileInFolder (const juce::File& folder, const juce::String& name)
{
    // The length cut comes before the extension is added, so a long name cannot lose its
    // ".mpeshape".
    auto legal = juce::File::createLegalFileName (name.removeCharacters ("/\\").trim()).substring (0, maxNameLength);
    // Strips leading dots one by one, so ".." ends up empty and gives no file.
    while (legal.startsWithChar ('.'))
        legal = legal.substring (1);
    if (legal.isEmpty() || folder == juce::File())
        return {};

    // The parent is compared after the path is resolved, so a name that leads out of the folder
    // gives no file.
    const auto file = withExtension (folder.getChildFile (legal));
    return file.getParentDirectory() == folder ? file : juce::File();
}

std::unique_ptr<juce::XmlElement> MpeShapePresetFile::createXml (const juce::ValueTree& unitTree,
                                                                 const juce::String& name)
{
    if (! unitTree.isValid())
        return nullptr;
    auto xml = unitTree.createXml();
    if (xml != nullptr)
        xml->setAttribute ("presetname", name);
    return xml;
}

juce::Result MpeShapePresetFile::write (const juce::File& target, const juce::XmlElement& xml)
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return juce::Result::fail ("Cannot create the folder " + folder.getFullPathName());

    // The temporary file deletes itself when it goes out of scope, so the early returns below
    // leave no partial file behind.
    juce::TemporaryFile temporary (target);
    {
        // The inner scope closes the stream before the target is replaced; Windows can refuse to
        // move a file that is still open.
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return juce::Result::fail ("Cannot write " + target.getFullPathName());
        xml.writeTo (out, juce::XmlElement::TextFormat());
        // Flushing first brings a late write error, such as a full disk, into the status tested
        // next.
        out.flush();
        if (out.getStatus().failed())
            return juce::Result::fail ("Cannot write " + target.getFullPathName());
    }
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Cannot replace " + target.getFullPathName());
    return juce::Result::ok();
}

std::unique_ptr<juce::XmlElement> MpeShapePresetFile::read (const juce::File& file, juce::String* failure)
{
    InputFileReader::Status status {};
    auto root = InputFileReader::readXml (file, &status, maxFileBytes);
    auto shape = root != nullptr ? sanitise (*root) : nullptr;
    // A file that was read without error but failed sanitise() still has status ok, so it is
    // reported as notXml.
    if (shape == nullptr && failure != nullptr)
        *failure = InputFileReader::describe (status == InputFileReader::Status::ok ? InputFileReader::Status::notXml
                                                                                    : status);
    return shape;
}

std::unique_ptr<juce::XmlElement> MpeShapePresetFile::sanitise (const juce::XmlElement& root)
{
    const int count = root.getNumChildElements();
    if (count < minPoints || count > maxPoints)
        return nullptr;

    // Builds a new element rather than editing the input, so unknown attributes and nested
    // children are dropped.
    auto shape = std::make_unique<juce::XmlElement> (root.getTagName());
    if (root.hasAttribute ("presetname"))
        shape->setAttribute ("presetname", root.getStringAttribute ("presetname").substring (0, maxNameLength));

    for (auto* point : root.getChildIterator())
    {
        // One point with a missing or unreadable coordinate rejects the whole shape.
        double x = 0.0, y = 0.0;
        if (! readNumber (*point, "xfactor", x) || ! readNumber (*point, "yfactor", y))
            return nullptr;

        auto* out = shape->createNewChildElement (point->getTagName());
        // Coordinates may overshoot the unit square by 0.1 on either side: 1.3 becomes 1.1, while
        // 1.05 stays.
        out->setAttribute ("xfactor", juce::jlimit (-0.1, 1.1, x));
        out->setAttribute ("yfactor", juce::jlimit (-0.1, 1.1, y));
        // A missing breakflag counts as 1 and a missing ptype as 2; other breakflag values are
        // reduced to 0 or 1.
        out->setAttribute ("breakflag", point->getIntAttribute ("breakflag", 1) != 0 ? 1 : 0);
        out->setAttribute ("ptype", juce::jlimit (0, 2, point->getIntAttribute ("ptype", 2)));
    }
    return shape;
}

bool MpeShapePresetFile::loadInto (juce::ValueTree& unitTree, const juce::XmlElement& shape)
{
    // All checks come before the tree is cleared, so a refused shape leaves the unit as it was.
    auto checked = sanitise (shape);
    if (checked == nullptr || ! unitTree.isValid())
        return false;

    const auto loaded = juce::ValueTree::fromXml (*checked);
    if (! loaded.isValid())
        return false;

    // The content is swapped inside the same tree, so other references to it stay attached.
    // Without an undo manager the load cannot be undone.
    unitTree.removeAllChildren (nullptr);
    unitTree.removeAllProperties (nullptr);
    unitTree.copyPropertiesFrom (loaded, nullptr);
    for (const auto& child : loaded)
        unitTree.appendChild (child.createCopy(), nullptr);
    return true;
}
