/*
 * Builds the keyboard page, with the pitch and modulation wheels on the left and the master panel
 * above the keys on the right. A wheel move arrives in sliderValueChanged(), which converts the
 * 0..1 position to MIDI units and pushes it to the processor's MIDI input, reached through the
 * enclosing editor. resized() derives the whole layout from the panel's size and compactKeyboard.
 * The colours set in the constructor hold until applyColourTheme() replaces them.
 */
#include "gui/editor/KeyboardPanel.h"
#include "gui/laf/GuiColourPalette.h"

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
// Lighten by f: c becomes 255 - (255 - c) f; darken by f: c becomes c f. Alpha kept.
juce::Colour darkenBy (juce::Colour c, float f)
{
    // The fraction is dropped, so 101 with f = 0.5 gives 50. f must stay within 0..1 to keep a
    // channel from passing 255.
    auto channel = [f] (juce::uint8 v) { return (juce::uint8) ((float) v * f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

KeyboardPanel::KeyboardPanel (juce::AudioProcessorValueTreeState& state, juce::MidiKeyboardState& keyboardState)
    : keyboard (keyboardState)
{
    panelColour = themeColour (30).getARGB();
    addAndMakeVisible (masterPanel);
    masterPanel.attachParameters (state);

    for (auto [label, text] : { std::pair<juce::Label*, const char*> { &pbCaption, "PB" }, { &mwCaption, "MW" } })
    {
        addAndMakeVisible (label);
        label->setLookAndFeel (&labelLook.get());
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, juce::Colour (0xffe0e0e0));
        VxStyleProperties::writeNumber (*label, "fontsize", 0.74);
        label->getProperties().set ("fontface", "SemiBold");
    }

    for (auto [wheel, name] : { std::pair<juce::Slider*, const char*> { &pitchWheel, "PB" }, { &modWheel, "MW" } })
    {
        addAndMakeVisible (wheel);
        wheel->setName (name);
        wheel->setLookAndFeel (&wheelLook.get());
        wheel->setSliderStyle (juce::Slider::LinearBarVertical);
        wheel->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // Both wheels hold a plain 0..1 position. MIDI units come in only when a move is sent.
        wheel->setRange (0.0, 1.0, 0.001);
        setWheelColours (*wheel, juce::Colour (0xff030303), 0x2e);
        wheel->addListener (this);
    }
    // The rest positions are set silently, since the listener is already attached. 0.5 means no
    // bend and becomes 8192 in pitchBendQueueValue().
    pitchWheel.setValue (0.5, juce::dontSendNotification);
    pitchWheel.setTooltip ("Pitchbend");
    modWheel.setValue (0.0, juce::dontSendNotification);
    modWheel.setTooltip ("Modulation Wheel");

    keyboard.setScrollButtonsVisible (false);
    keyboard.setAvailableRange (CustomKeyComp::lowestNote, CustomKeyComp::highestNote);
    keyboard.setBlackNoteLengthProportion (0.65f);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffeeeeee));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff454545));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xff040404));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, darkenBy (themeColour (24), 1.0f / 1.1f));
    keyboard.setWantsKeyboardFocus (false);
    // Without focus and key mappings, typing on the computer keyboard plays no notes here.
    keyboard.clearKeyMappings();
    addAndMakeVisible (keyboard);
}

KeyboardPanel::~KeyboardPanel()
{
    for (auto* wheel : { static_cast<juce::Slider*> (&pitchWheel), &modWheel })
    {
        // The wheels and captions let go of the listener and the looks before any of these are
        // destroyed.
        wheel->removeListener (this);
        wheel->setLookAndFeel (nullptr);
    }
    pbCaption.setLookAndFeel (nullptr);
    mwCaption.setLookAndFeel (nullptr);
}

// Shared by the constructor and applyColourTheme(), which differ in the background and fill alpha
// they pass. Outlines and text are made transparent, so that only the bar shows.
void KeyboardPanel::setWheelColours (juce::Slider& wheel, juce::Colour background, juce::uint8 rotaryFillAlpha)
{
    const auto role24 = themeColour (24);
    wheel.setColour (juce::Slider::backgroundColourId, background);
    wheel.setColour (juce::Slider::thumbColourId, GuiColourPalette::towardsWhite (role24, 1.0f / 1.1f));
    wheel.setColour (juce::Slider::trackColourId, role24.withAlpha ((juce::uint8) 0x99));
    wheel.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    wheel.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::transparentBlack);
    wheel.setColour (juce::Slider::textBoxTextColourId, juce::Colours::transparentBlack);
    wheel.setColour (juce::Slider::rotarySliderFillColourId, role24.withAlpha (rotaryFillAlpha));
}

float KeyboardPanel::pitchBendQueueValue (double wheel)
{
    // The wheel's centre is the MIDI centre 8192; the ends stay 0 and 16383.
    if (! std::isfinite (wheel))
        return 8192.0f;

    const auto w = juce::jlimit (0.0, 1.0, wheel);
    // The centre is not midway between 0 and 16383, so each half has its own slope: 0.25 gives
    // 4096, 0.75 gives 12287.5 and 1.0 gives 16383.
    return (float) (w <= 0.5 ? w * 16384.0 : 8192.0 + (w - 0.5) * 16382.0);
}

float KeyboardPanel::modWheelQueueValue (double wheel)
{
    // Fractions are kept, so 0.5 gives 63.5. A position that is not finite counts as 0.
    return std::isfinite (wheel) ? juce::jlimit (0.0f, 127.0f, (float) (wheel * 127.0)) : 0.0f;
}

void KeyboardPanel::sliderValueChanged (juce::Slider* slider)
{
    auto* editor = findParentComponentOfClass<TorvinAudioProcessorEditor>();
    // Outside an editor there is no processor to reach, and the move is dropped.
    if (editor == nullptr)
        return;

    if (slider == &pitchWheel)
        editor->getProcessor().getMidiInput().pushPitchWheel (pitchBendQueueValue (pitchWheel.getValue()));
    else if (slider == &modWheel)
        editor->getProcessor().getMidiInput().pushModWheel (modWheelQueueValue (modWheel.getValue()));
}

void KeyboardPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    auto nearest = [] (float v) { return juce::roundToInt (v); };

    const float w0 = juce::jmax (W - 2.0f, 0.0f), h0 = juce::jmax (H - 2.0f, 0.0f);
    // The wheel column's width follows the height, up to the full width, and the keyboard side
    // gets the rest. For W = 1002 and H = 202, lw is about 104 and rw about 896.
    const float lw = juce::jmin (w0, 0.5201135f * h0);
    const float x0 = 1.0f + lw, rw = w0 - lw;

    const float xl = 1.0f + 0.05f * lw;
    const float lw2 = juce::jmax (0.9f * lw, 0.0f);
    const float r = juce::jlimit (1.0f, 8.0f, 0.08f * lw2);
    // Takes a margin of 1 to 8 px off the column, but no more than the column has. The two wheels
    // share what is left.
    const float lw3 = lw2 - juce::jmin (lw2, r);

    const float y0 = 1.0f + 0.04f * h0;
    const float rh = juce::jmax (0.92f * h0, 0.0f);
    const float kw = juce::jmax (0.98f * rw, 0.0f);

    // Notes 36 to 96 hold 36 white keys, and 36 x 0.027776 almost exactly fills kw. The compact
    // layout sizes its keys for about 15 white ones, so only part of the range shows.
    const float v = kw * (compactKeyboard ? 0.0703f : 0.027776f);
    // The width must be positive, so a panel without room keeps the old one. An unchanged width is
    // not set again.
    if (v > 0.0f && ! juce::approximatelyEqual (v, keyboard.getKeyWidth()))
        keyboard.setKeyWidth (v);
    const float span = (compactKeyboard ? 15.0f : 36.0f) * v;

    // The top 30% of the row height belongs to the master panel and the rest to the keys: rh = 200
    // splits into 60 and 140.
    const float mh = juce::jmin (rh, 0.3f * rh);
    masterPanel.setBounds (nearest (x0), nearest (y0), nearest (juce::jmin (span, mh * (compactKeyboard ? 5.6f : 6.7f))),
                           nearest (0.84f * mh));
    keyboard.setBounds (nearest (x0), nearest (y0 + mh), nearest (compactKeyboard ? 0.96f * span : span),
                        nearest (0.97f * (rh - mh)));
    // Comes after the key width and bounds, because those decide how far the keyboard can scroll.
    keyboard.setLowestVisibleKey (CustomKeyComp::lowestNote);

    const float half = juce::jmin (lw3, 0.5f * lw3);
    const int a = (int) (0.05f * h0);
    const int b = (int) (0.115f * half);
    const float ch = juce::jmax (h0 - 2.0f * (float) a, 0.0f);
    // The captions' strip is a tenth of the column's height, and the wheels start right below it.
    const float lh = juce::jmin (ch, 0.1f * ch);

    pbCaption.setBounds (nearest (xl + (float) b), nearest (1.0f + (float) a), nearest (juce::jmax (half - 2.0f * (float) b, 0.0f)),
                         nearest (0.85f * lh));
    mwCaption.setBounds (nearest (xl + half + (float) b), nearest (1.0f + (float) a),
                         nearest (juce::jmax (lw3 - half - 2.0f * (float) b, 0.0f)), nearest (0.85f * lh));

    const int wheelY = nearest (1.0f + (float) a + lh);
    const int wheelH = nearest (0.95f * (ch - lh));
    // Each wheel copies its caption's x and width, so the two stay aligned whatever the rounding.
    pitchWheel.setBounds (pbCaption.getX(), wheelY, pbCaption.getWidth(), wheelH);
    modWheel.setBounds (mwCaption.getX(), wheelY, mwCaption.getWidth(), wheelH);
}

void KeyboardPanel::applyColourTheme()
{
    const auto background = themeColour (30);
    panelColour = background.getARGB();
    // The index is handed on first, so that the master panel's own colour pass runs with the new
    // theme.
    masterPanel.themeIndex = themeIndex;
    masterPanel.applyColourTheme();

    for (auto* label : { &pbCaption, &mwCaption })
        label->setColour (juce::Label::textColourId, GuiColourPalette::towardsWhite (background, 0.625f));

    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, darkenBy (themeColour (24), 1.0f / 1.1f));
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffeeeeee));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff454545));

    // The constructor's fixed near-black background gives way to role 24 at a sixth of its
    // brightness, so a channel of 240 becomes 40.
    for (auto* wheel : { static_cast<juce::Slider*> (&pitchWheel), &modWheel })
        setWheelColours (*wheel, darkenBy (themeColour (24), 1.0f / 6.0f), 0x14);

    repaint();
}
