/*
 * Selects one of three pages of the amp section with a row of segment buttons. The chosen value
 * lives in a hidden slider; when it changes, a callback looks up the enclosing Torvin_AmpPanel and
 * asks it for the page of that number. Pages follow the parameter once attachToParameter has been
 * called.
 */
#include "gui/editor/MasterMathMacroButton.h"

#include "gui/editor/Torvin_AmpPanel.h"
#include "gui/laf/VxStyleProperties.h"

MasterMathMacroButton::MasterMathMacroButton()
    : SegmentChoiceButton ("MasterMathMacro")
{
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    panelColour = themeColour (4).getARGB();

    for (int i = 0; i < numButtons; ++i)
        setupSegmentButton (i);
}

void MasterMathMacroButton::setupSegmentButton (int i)
{
    // Both tables are read with the same index that setupSegment receives, so a reordered label
    // needs its tooltip moved along with it.
    static const char* const labels[numButtons] = { "MASTER", "MATH", "MACRO" };
    static const char* const tips[numButtons] = { "Selects Master panel", "Selects Math panel", "Selects Macro panel" };
    auto& b = buttons[i];
    setupSegment (b, i, labels[i], buttonLook.get());
    b.setTooltip (tips[i]);
    VxStyleProperties::writeNumber (b, "fontsize", 0.8);
    b.getProperties().set ("fontface", "SemiBold");
    b.getProperties().set ("istextdisp", 1);
    VxStyleProperties::writeNumber (b, "oncoloralpha", 0.0);
    VxStyleProperties::writeColour (b, "bgcolor", themeColour (4));
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (0));
    b.setColour (juce::TextButton::buttonOnColourId, themeColour (7));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff121212));
    b.setColour (juce::TextButton::textColourOnId, themeColour (7));
}

MasterMathMacroButton::~MasterMathMacroButton()
{
    // The slider is inherited and outlives this part of the object, so the callback that captured
    // this is dropped first.
    hiddenSlider.onValueChange = nullptr;
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void MasterMathMacroButton::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    bindHiddenSlider (state, parameterId);

    hiddenSlider.onValueChange = [this] { showPageOfValue(); };
    // A slider reports nothing when it is set to the value it already has, so the starting page is
    // shown by an explicit call.
    showPageOfValue();
}

void MasterMathMacroButton::showPageOfValue()
{
    // The parent is looked up at each change, so the button may be created before it is placed.
    // Outside a Torvin_AmpPanel the change has no effect here.
    if (auto* amp = findParentComponentOfClass<Torvin_AmpPanel>())
        amp->showPage ((int) hiddenSlider.getValue());
}

void MasterMathMacroButton::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (panelColour));
}

void MasterMathMacroButton::resized()
{
    const int W = getWidth(), H = getHeight();
    const int m = (int) ((float) W * 0.2f);
    const int inner = juce::jmax (W - 2 * m, 0);
    const int cell = (int) ((float) inner * 0.33f);
    // The pixels lost by truncation are split between both sides. For W 302, m is 60, inner 182
    // and cell 60, so the buttons start at 61, 121 and 181.
    const int x0 = m + (inner - numButtons * cell) / 2;
    const int h4 = juce::jmax (H - 4, 0);
    const int h = h4 - juce::jmin ((int) ((float) h4 * 0.15f), h4);
    for (int i = 0; i < numButtons; ++i)
        buttons[i].setBounds (x0 + i * cell, 2, cell, h);
}

void MasterMathMacroButton::applyColourTheme()
{
    const auto role4 = themeColour (4), role24 = themeColour (24);
    panelColour = role4.getARGB();

    // The panel behind the labels is painted in role 4, so themes 11 and 12 derive a lighter and a
    // darker text from it. Themes not named below keep this near-black.
    juce::Colour textOff (0xff121212);
    if (themeIndex == 9 || themeIndex == 10)
        textOff = juce::Colour (0xff6a6a6a);
    else if (themeIndex == 11)
        textOff = role4.brighter (0.4f);
    else if (themeIndex == 12)
        textOff = role4.darker (0.99f);
    const auto textOn = (themeIndex == 7 || themeIndex == 8) ? role24.brighter (0.7f) : role24;

    for (auto& b : buttons)
    {
        VxStyleProperties::writeColour (b, "bgcolor", role4);
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0));
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (7));
        b.setColour (juce::TextButton::textColourOffId, textOff);
        b.setColour (juce::TextButton::textColourOnId, textOn);
    }
    repaint();
}
