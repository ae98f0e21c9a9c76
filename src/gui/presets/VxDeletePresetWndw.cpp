/*
 * Asks whether a preset file should go to the trash and acts on the answer. Both buttons end in
 * closeWithButton, which dismisses the surrounding call-out box and, for "Yes", hands the file to
 * the browser.
 */
#include "gui/presets/VxDeletePresetWndw.h"

#include "gui/presets/VxPresetManager2.h"

VxDeletePresetWndw::VxDeletePresetWndw (VxPresetManager2* owner, const juce::String& file, const juce::String& text,
                                        juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4,
                                        juce::Colour c5, juce::Colour c6)
    : message (text), targetFile (file), browser (owner), colour1 (c1), colour2 (c2)
{
    int commandId = 0;
    for (auto* button : { &noButton, &yesButton })
    {
        addAndMakeVisible (button);
        button->setLookAndFeel (&look.get());
        button->setColour (juce::TextButton::buttonColourId, c3);
        button->setColour (juce::TextButton::buttonOnColourId, c4);
        button->setColour (juce::TextButton::textColourOffId, c5);
        button->setColour (juce::TextButton::textColourOnId, c6);
        button->setEnabled (true);
        // The ids follow the order of the list, 0 for "No" and 1 for "Yes", and closeWithButton
        // tells the buttons apart by them. No command manager is involved.
        button->setCommandToTrigger (nullptr, commandId++, false);
        button->onClick = [this, button] { closeWithButton (*button); };
    }
}

VxDeletePresetWndw::~VxDeletePresetWndw()
{
    // look is declared after the buttons and so is destroyed before them.
    noButton.setLookAndFeel (nullptr);
    yesButton.setLookAndFeel (nullptr);
}

void VxDeletePresetWndw::paint (juce::Graphics& g)
{
    g.fillAll (colour1);
    g.setColour (colour2);
    auto font = VxCLAF_Base::makeFont ("Medium", 1.0f);
    font = font.withHeight (0.91f * (float) textArea.getHeight() / font.getTypefacePtr()->getHeightToPointsFactor());
    g.setFont (font);
    // The text stays on one line and may be squeezed to a tenth of its width to fit.
    g.drawFittedText (message, textArea, juce::Justification::centred, 1, 0.1f);
}

void VxDeletePresetWndw::resized()
{
    updateLayout();
}

void VxDeletePresetWndw::updateLayout()
{
    const int W = getWidth(), H = getHeight();
    const int m = (int) (0.15f * (float) H);
    textArea = { m, (int) (0.21f * (float) H), juce::jmax (0, W - 2 * m), juce::jmax (0, (int) (0.155f * (float) H)) };

    // At 410 x 210 the text ends at 76 and the strip starts at 77 with a height of 132. After the
    // side, vertical and top insets it is 328 x 58 at (41, 117), and each button is 142 wide, set
    // against its own end.
    const int top = juce::jmin (textArea.getBottom() + 1, H - 1);
    auto strip = juce::Rectangle<int> (0, top, W, juce::jmax (0, H - 1 - top));
    strip = strip.reduced ((int) (0.1f * (float) W), 0);
    const int vertical = (int) (0.26f * (float) strip.getHeight());
    strip = strip.reduced (0, vertical);
    strip.removeFromTop ((int) (0.1f * (float) strip.getHeight()));

    const int width = juce::jmax (0, (int) (0.435f * (float) strip.getWidth()));
    noButton.setBounds (strip.getX(), strip.getY(), width, strip.getHeight());
    yesButton.setBounds (strip.getRight() - width, strip.getY(), width, strip.getHeight());
}

void VxDeletePresetWndw::closeWithButton (juce::Button& button)
{
    const bool yes = button.getCommandID() == 1;
    // Copied so that nothing below depends on this window once its box is told to close. The
    // SafePointer turns null if the browser is deleted.
    auto owner = browser;
    const auto file = targetFile;

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();

    // juce::File expects an absolute path, so with an empty or relative one nothing is moved.
    if (yes && owner != nullptr && file.isNotEmpty() && juce::File::isAbsolutePath (file))
        owner->moveFileToTrash (juce::File (file));
}
