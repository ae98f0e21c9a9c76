/*
 * Draws one oscillator's waveform and lets the user replace it from an audio file. The arrow
 * buttons and dropped files both go through loadWaveFile, which reads the file, fills waveTable,
 * passes the table to the oscillator and redraws. Drawing runs from showWave, which builds
 * wavePath about one unit wide, through fitWave, which scales it into displayArea, to
 * rebuildLayers, which refills the drawables. resized sets displayArea and fits the path again, so
 * a waveform may arrive before or after the first layout.
 */
#include "gui/vecosc/VecUnitWavePanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/vecosc/Torvin_VecOscPanel.h"
#include "gui/vecosc/WaveLoader.h"
#include "models/OscData.h"

namespace
{
int trunc (float v) { return (int) v; }

// Moves each colour channel towards 255 by shrinking its distance from it; alpha stays as it is.
// With a factor of 0.625, a channel of 55 is 200 away, keeps 125 of that and becomes 130. Keep the
// factor between 0 and 1, or the result can leave the range of a byte.
juce::Colour brighterBy (juce::Colour c, float factor)
{
    auto ch = [factor] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * factor); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}
} // namespace

VecUnitWavePanel::VecUnitWavePanel()
{
    addAndMakeVisible (layers);
    layers.toBack();

    for (auto* b : { &loadButton, &prevButton, &nextButton })
    {
        addAndMakeVisible (*b);
        b->setTooltip ("Menu: ");
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (4));
        b->setColour (juce::TextButton::buttonColourId, themeColour (4));
        b->setColour (juce::TextButton::textColourOffId, brighterBy (themeColour (4), 0.625f));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    }
    loadButton.setLookAndFeel (&loadLook.get());
    loadButton.setTooltip ("Load a single cycle waveform sample (can load 64~2048 sample files, the preffered size is 2048)");
    prevButton.setLookAndFeel (&arrowLook.get());
    nextButton.setLookAndFeel (&arrowLook.get());

    loadButton.onClick = [this] { openWaveLoader(); };
    prevButton.onClick = [this] { stepWaveFile (false); };
    nextButton.onClick = [this] { stepWaveFile (true); };

    // Added hidden: showMessage makes the label visible only while there is text to show.
    addChildComponent (messageLabel);
    messageLabel.setLookAndFeel (&labelLook.get());
    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setInterceptsMouseClicks (false, false);
    messageLabel.getProperties().set ("fontsize", 0.75);
    messageLabel.getProperties().set ("fontface", "Medium");
    messageLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xdd101010));
    messageLabel.setColour (juce::Label::textColourId, juce::Colour (0xffe0a070));
}

VecUnitWavePanel::~VecUnitWavePanel()
{
    // The looks are shared objects that the components only point to, so the pointers are cleared
    // before any member is destroyed.
    for (auto* b : { &loadButton, &prevButton, &nextButton })
        b->setLookAndFeel (nullptr);
    messageLabel.setLookAndFeel (nullptr);
    // DrawableComposite deletes the children it still has when it is destroyed. The four drawables
    // are members of this class, so they must be taken out first or they would be deleted twice.
    layers.removeAllChildren();
}

juce::File VecUnitWavePanel::factoryWaveFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Vastrel/TORVIN/Factory Waveforms");
}

juce::File VecUnitWavePanel::stepFolder() const
{
    const auto last = settingsTree.getProperty ("lastdir").toString();
    // The string is tested before a juce::File is built from it, because that class expects an
    // absolute path. An empty property, or a folder that has since gone, leads to the factory
    // folder.
    if (juce::File::isAbsolutePath (last) && juce::File (last).isDirectory())
        return juce::File (last);
    return factoryWaveFolder();
}

bool VecUnitWavePanel::loadWaveFile (const juce::File& file)
{
    // A file without extension goes on to the reader, which refuses it; any
    // other extension stops here.
    if (file.getFileExtension().isNotEmpty() && ! UserWaveformReader::hasWaveExtension (file))
    {
        showMessage ("Not a WAV or AIFF file");
        return false;
    }

    // The folder is stored before the file is read, so even a file that fails to load decides
    // where the arrows look next.
    const auto parent = file.getParentDirectory();
    if (parent.isDirectory() && settingsTree.isValid())
        settingsTree.setProperty ("lastdir", parent.getFullPathName(), nullptr);

    // Set before the read, so a file that fails still marks the position: the next step goes on
    // from it and not from the last good file.
    currentFile = file;

    const auto result = reader.read (file);
    if (! result.ok())
    {
        // The slot keeps its table.
        showMessage (result.message);
        return false;
    }

    std::copy (result.table.begin(), result.table.end(), waveTable.begin());

    // Outside a Torvin_VecOscPanel, without oscData or with a unit index out of range, the
    // oscillator is left alone, but the waveform is still kept in waveTable and drawn.
    if (auto* panel = findParentComponentOfClass<Torvin_VecOscPanel>())
        if (panel->oscData != nullptr && juce::isPositiveAndBelow (unitIndex, OscData::numWavetables))
            panel->oscData->replaceUserWavetable (waveTable.data(), unitIndex);

    showMessage ({});
    showWave (result.signal.data(), (int) result.signal.size());
    return true;
}

void VecUnitWavePanel::stepWaveFile (bool forward)
{
    const auto folder = stepFolder();
    if (! folder.isDirectory())
        return;

    // Collected again on each step, so files added or removed since the last one are noticed.
    // loadWaveFile receives a reference into this list and so must not change it.
    fileList = UserWaveformReader::collectWaveFiles (folder);
    const int count = fileList.size();
    if (count == 0)
        return;

    // Stays -1 when the current file is not in the folder; going forward then starts at the first
    // file, going back at the last.
    int k = -1;
    for (int i = 0; i < count; ++i)
        if (fileList.getReference (i).getFullPathName() == currentFile.getFullPathName())
        {
            k = i;
            break;
        }

    // Each file at most once per step: one that does not load is passed over.
    for (int attempt = 0; attempt < count; ++attempt)
    {
        // Both directions wrap round: with 5 files, forward from 4 gives 0 and back from 0 gives
        // 4. k carries over from a failed attempt, so the next one tries the following neighbour.
        if (forward)
            k = k < 0 ? 0 : (k + 1) % count;
        else
            k = k < 0 ? count - 1 : (k - 1 < 0 ? count - 1 : k - 1);

        if (loadWaveFile (fileList.getReference (k)))
            return;
    }
}

void VecUnitWavePanel::openWaveLoader()
{
    if (onOpenLoader != nullptr)
    {
        onOpenLoader();
        return;
    }

    auto* services = findEditorServices();
    if (services == nullptr)
        return;
    auto& editor = services->getEditorComponent();
    if (editor.getWidth() <= 0 || editor.getHeight() <= 0)
        return;

    auto loader = std::make_unique<WaveLoader> (themeIndex, settingsTree, this);
    // Sized before the launch, because the call-out box fits itself around its content. An editor
    // of 1000 by 600 gives a loader of 500 by 330.
    loader->setSize ((int) (0.5 * editor.getWidth()), (int) (0.55 * editor.getHeight()));
    // The box owns the loader and deletes itself once dismissed, so no pointer is kept here. The
    // target area is in the editor's coordinates because the editor is the box's parent.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (loader), editor.getLocalArea (this, getLocalBounds()), &editor);
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff101010));
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffa0a0a0));
}

void VecUnitWavePanel::setWaveDisplay (const double* table)
{
    // A non-null table must hold tableSize values. Only waveTable and the display change here; the
    // oscillator, currentFile and "lastdir" stay as they are.
    if (table == nullptr)
        return;
    std::copy (table, table + tableSize, waveTable.begin());
    showMessage ({});
    showWave (table, tableSize, 0.00048851f);
}

bool VecUnitWavePanel::isInterestedInFileDrag (const juce::StringArray&)
{
    // Every drag is accepted, so a file with the wrong extension gets a visible refusal from
    // loadWaveFile after the drop.
    return true;
}

void VecUnitWavePanel::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.isEmpty())
        return;
    const juce::File first (files[0]);
    // Only the first dropped item counts, and a folder or a missing file is ignored without a
    // message.
    if (juce::File::isAbsolutePath (files[0]) && first.existsAsFile())
        loadWaveFile (first);
}

void VecUnitWavePanel::showWave (const float* samples, int length)
{
    wavePath.clear();
    // Spreads the samples over a width of 1; the lower limit of 1 avoids a division by zero for a
    // single sample.
    const float step = 1.0f / (float) juce::jmax (length - 1, 1);
    float x = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        // Screen y grows downwards, so the sample is flipped: 1 lands at 0, 0 at 0.5 and -1 at 1.
        const float y = 1.0f - (samples[i] + 1.0f) * 0.5f;
        if (i == 0)
            wavePath.startNewSubPath (x, y);
        else
            wavePath.lineTo (x, y);
        x += step;
    }
    fitWave();
}

void VecUnitWavePanel::showWave (const double* samples, int length, float step)
{
    wavePath.clear();
    float x = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        // A NaN or infinite point would spoil the path's bounds and with them the fit, so it is
        // drawn at the middle level.
        const double v = std::isfinite (samples[i]) ? samples[i] : 0.0;
        const float y = (float) (1.0 - (v + 1.0) * 0.5);
        if (i == 0)
            wavePath.startNewSubPath (x, y);
        else
            wavePath.lineTo (x, y);
        x += step;
    }
    fitWave();
}

void VecUnitWavePanel::fitWave()
{
    if (! wavePath.isEmpty() && ! displayArea.isEmpty())
    {
        // The fit starts from the path's current bounds, so a path that was fitted before can be
        // fitted again after a resize without its samples.
        const auto b = wavePath.getBounds();
        if (b.getWidth() > 0.0f && b.getHeight() > 1.0e-6f)
            wavePath.applyTransform (wavePath.getTransformToScaleToFit (displayArea, true, juce::Justification::centred));
        else if (b.getWidth() > 0.0f)
            // A flat wave has no height to keep in proportion: a line across the middle.
            wavePath.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                                         .scaled (displayArea.getWidth() / b.getWidth(), 1.0f)
                                         .translated (displayArea.getX(), displayArea.getCentreY()));
    }
    rebuildLayers();
}

juce::Colour VecUnitWavePanel::waveColour() const
{
    return brighterBy (themeColour (24), 0.9090909f);
}

void VecUnitWavePanel::rebuildLayers()
{
    layers.removeAllChildren();

    const juce::PathStrokeType thin (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // The drawables are given fills only, so each line is first turned into the outline of its
    // stroke.
    auto strokeOf = [] (const juce::Path& p, const juce::PathStrokeType& stroke)
    {
        juce::Path out;
        stroke.createStrokedPath (out, p);
        return out;
    };

    if (! framePath.isEmpty())
    {
        frameFill.setPath (framePath);
        frameFill.setFill (juce::Colour (0xff262626));
        frameOutline.setPath (strokeOf (framePath, thin));
        frameOutline.setFill (juce::Colour (0xff101010));
    }
    if (! boxPath.isEmpty())
    {
        boxOutline.setPath (strokeOf (boxPath, thin));
        boxOutline.setFill (juce::Colour (0xff656565));
    }
    waveLine.setPath (strokeOf (wavePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)));
    waveLine.setFill (waveColour());

    // Added from back to front, which leaves the wave on top.
    for (auto* d : { &frameFill, &frameOutline, &boxOutline, &waveLine })
        layers.addAndMakeVisible (d);
    layers.setBounds (getLocalBounds());
    repaint();
}

void VecUnitWavePanel::showMessage (const juce::String& text)
{
    message = text;
    messageLabel.setText (text, juce::dontSendNotification);
    messageLabel.setVisible (text.isNotEmpty());
}

void VecUnitWavePanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const juce::Rectangle<int> inner (1, 1, juce::jmax (W - 2, 0), juce::jmax (H - 4, 0));

    framePath.clear();
    framePath.addRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (W - 2, 0), (float) juce::jmax (H - 2, 0), 0.5f);

    auto waveRegion = inner;
    // For a panel of 200 by 110, inner is 198 by 106 and the button row takes 23 of its height.
    // The strip becomes 140 by 19, each arrow 24 wide, and Load gets 86 of the 92 pixels between
    // them after an inset of 3 on both sides.
    auto buttonRow = waveRegion.removeFromBottom (trunc (0.22f * (float) inner.getHeight()));

    auto box = waveRegion.toFloat();
    box = box.reduced (box.getWidth() * 0.1f, box.getHeight() * 0.1f);
    boxPath.clear();
    boxPath.addRectangle (box);

    auto strip = buttonRow.reduced (trunc (0.15f * (float) inner.getWidth()), 0);
    strip = strip.withHeight ((int) ((float) buttonRow.getHeight() * 0.85f));
    const int arrowWidth = juce::jmin (trunc (1.3f * (float) strip.getHeight()), strip.getWidth());
    prevButton.setBounds (strip.getX(), strip.getY(), arrowWidth, strip.getHeight());
    const int rightWidth = juce::jmin (arrowWidth, juce::jmax (strip.getWidth() - arrowWidth, 0));
    nextButton.setBounds (strip.getRight() - rightWidth, strip.getY(), rightWidth, strip.getHeight());
    const int between = juce::jmax (nextButton.getX() - prevButton.getRight(), 0);
    const int inset = trunc (0.033f * (float) between);
    loadButton.setBounds (prevButton.getRight() + inset, strip.getY(), juce::jmax (between - 2 * inset, 0), strip.getHeight());

    auto area = box.reduced (box.getHeight() * 0.1f);
    // Centred on the Load button, so the button's bounds must be set before this.
    area = area.withWidth (area.getHeight() * 1.1f).withCentre ({ (float) loadButton.getBounds().getCentreX(), area.getCentreY() });
    displayArea = area;

    // The refusal reads as one line across the middle of the box.
    const float messageHeight = juce::jmin (box.getHeight(), juce::jmax (12.0f, box.getHeight() * 0.24f));
    messageLabel.setBounds (box.withSizeKeepingCentre (box.getWidth(), messageHeight).toNearestInt());

    fitWave();
}

void VecUnitWavePanel::applyColourTheme()
{
    accentColour = themeColour (2).getARGB();
    loadButton.getProperties().set ("bgcolor", "ff262626");
    loadButton.getProperties().set ("outlinecolor", "ff595959");
    loadButton.setColour (juce::TextButton::buttonOnColourId, waveColour());
    loadButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff262626));
    loadButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa0a0a0));
    loadButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    // The wave's fill is fixed when the layers are built, so a new theme shows only after a
    // rebuild.
    rebuildLayers();
}
