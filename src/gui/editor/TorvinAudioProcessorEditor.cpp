#include "gui/editor/TorvinAudioProcessorEditor.h"

#include "core/TorvinAudioProcessor.h"

TorvinAudioProcessorEditor::TorvinAudioProcessorEditor (TorvinAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor), torvin (processor)
{
    applyBaseLookColours (*baseLook);
    juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
    // Fonts resolved before the base look became the default would keep their old faces.
    juce::Typeface::clearTypefaceCache();

    presetName.referTo (torvin.presetName);
    presetName.addListener (this);

    const float scale = juce::jlimit (0.5f, 2.0f, torvin.windowScale);
    setSize (juce::roundToInt (designWidth * scale), juce::roundToInt (designHeight * scale));

    torvin.startTimer (TorvinAudioProcessor::timerRefreshCounter, 100);
}

TorvinAudioProcessorEditor::~TorvinAudioProcessorEditor()
{
    presetName.removeListener (this);

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &baseLook.get())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }
}

void TorvinAudioProcessorEditor::applyBaseLookColours (VxCLAF_Base& look)
{
    auto scheme = look.getCurrentColourScheme();
    scheme.setUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground, juce::Colour (0xff2f3032));
    look.setColourScheme (scheme);

    const std::pair<int, juce::uint32> colours[] = {
        { juce::PopupMenu::backgroundColourId, 0xff2f3032 },
        { juce::PopupMenu::textColourId, 0xffc5c5c5 },
        { juce::PopupMenu::highlightedTextColourId, 0xff101010 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffa5a5a5 },
        { juce::ScrollBar::thumbColourId, 0xffcccccc },
        { juce::FileBrowserComponent::currentPathBoxBackgroundColourId, 0xff78283d },
        { juce::FileBrowserComponent::currentPathBoxTextColourId, 0xffe5e5e5 },
        { juce::FileBrowserComponent::currentPathBoxArrowColourId, 0xffe5e5e5 },
        { juce::FileBrowserComponent::filenameBoxBackgroundColourId, 0xff78283d },
        { juce::FileBrowserComponent::filenameBoxTextColourId, 0xffe5e5e5 },
        { juce::AlertWindow::backgroundColourId, 0xffc14163 },
        { juce::AlertWindow::textColourId, 0xffe5e5e5 },
        { juce::TextButton::buttonColourId, 0xff78283d },
        { juce::TextButton::buttonOnColourId, 0xffde9bac },
        { juce::TextButton::textColourOffId, 0xffe5e5e5 },
        { juce::TextButton::textColourOnId, 0xff787878 },
        { juce::DirectoryContentsDisplayComponent::textColourId, 0xffe5e5e5 },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xff4d1a27 },
        { juce::ListBox::backgroundColourId, 0xff78283d },
    };

    for (const auto& [id, argb] : colours)
        look.setColour (id, juce::Colour (argb));
}

void TorvinAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1d2026));

    const auto bounds = getLocalBounds();
    const float scale = (float) getWidth() / (float) designWidth;
    auto header = bounds.withHeight (juce::roundToInt (48.0f * scale));

    g.setColour (juce::Colour (0xff2b3038));
    g.fillRect (header);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (26.0f * scale, juce::Font::bold));
    g.drawText ("TORVIN", header.reduced (juce::roundToInt (16.0f * scale), 0), juce::Justification::centredLeft);

    g.setFont (juce::Font (18.0f * scale));
    g.drawText (presetName.toString(), header, juce::Justification::centred);
}

void TorvinAudioProcessorEditor::resized()
{
    const float scale = (float) juce::jmax (getWidth(), 50) / (float) designWidth;
    if (! juce::approximatelyEqual (scale, torvin.windowScale))
    {
        torvin.windowScale = scale;
        torvin.saveSettings();
    }
}

void TorvinAudioProcessorEditor::handleCommandMessage (int commandId)
{
    if (commandId == 0)
    {
        torvin.modWheelDisplayPending.store (false);
        torvin.pitchWheelDisplayPending.store (false);
    }
    repaint();
}

void TorvinAudioProcessorEditor::valueChanged (juce::Value&)
{
    repaint();
}

juce::Value& TorvinAudioProcessorEditor::getDisplayRefreshValue() const noexcept
{
    return torvin.displayPulse;
}

juce::Value& TorvinAudioProcessorEditor::getSourceSwitchValue() const noexcept
{
    return torvin.refreshCounter;
}
