/*
 * Puts a captioned number box next to a column of two modulation slots and binds all of it to one
 * parameter id. Binding goes through attachToParameters, styling through the colour setters, and
 * geometry through the static layoutSide, which touches no member and so serves another box too.
 * updateLayout only computes the bounds; resized calls it first and then applies them.
 */
#include "gui/toolkit/VxModulatableNumbBox.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxMidiFxNumbBox.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

VxModulatableNumbBox::VxModulatableNumbBox (const juce::String& n, float widthFactor, bool showSlots)
    : boxWidthFactor (widthFactor), name (n)
{
    VxMidiFxNumbBox::setupNumbBoxKnob (*this, mainKnob, name, &numbBoxLook.get());

    // A slot that isn't shown is left without a parent but still gets its look, colours and
    // bounds.
    for (auto& slot : slots)
    {
        if (showSlots)
            addAndMakeVisible (slot);
        slot.setBackgroundColour (themeColour (29));
        slot.amountKnob.setLookAndFeel (&slotLook.get());
    }

    addAndMakeVisible (caption);
    caption.setLookAndFeel (&labelLook.get());
    caption.setText (name, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false);
}

VxModulatableNumbBox::~VxModulatableNumbBox()
{
    // The attachment is dropped while the knob it is bound to is still whole; then the controls
    // let go of the shared looks.
    mainAttachment.reset();
    for (auto& slot : slots)
        slot.amountKnob.setLookAndFeel (nullptr);
    mainKnob.setLookAndFeel (nullptr);
    caption.setLookAndFeel (nullptr);
}

void VxModulatableNumbBox::attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    mainAttachment.reset();
    // An unknown id leaves the box unbound, with any earlier attachment already gone, but the id
    // is still passed to the knob.
    if (state.getParameter (id) != nullptr)
        mainAttachment = std::make_unique<VxSliderAttachment> (state, id, mainKnob);
    mainKnob.setParameterId (id);
    for (int n = 1; n <= 2; ++n)
        slots[n - 1].attachToParameters (state, ParameterIds::modSource (id, n), ParameterIds::modDepth (id, n));
}

void VxModulatableNumbBox::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    mainKnob.setColour (juce::Slider::backgroundColourId, colour);
    for (auto& slot : slots)
        slot.setBackgroundColour (colour);
    repaint();
}

void VxModulatableNumbBox::setOutlineColour (juce::Colour colour)
{
    for (auto& slot : slots)
        slot.setOutlineColour (colour);
}

void VxModulatableNumbBox::setCaptionColour (juce::Colour colour)
{
    caption.setColour (juce::Label::textColourId, colour);
}

void VxModulatableNumbBox::setLabelStyle (float fontSize, const juce::String& fontFace,
                                          juce::Justification justification, juce::Colour background,
                                          juce::Colour text)
{
    VxStyleProperties::writeNumber (caption, "fontsize", fontSize);
    VxStyleProperties::writeText (caption, "fontface", fontFace);
    caption.setJustificationType (justification);
    caption.setColour (juce::Label::backgroundColourId, background);
    caption.setColour (juce::Label::textColourId, text);
}

// F is the share of the width given to the slot column. At 100 x 60 with F 0.3 the column is 30
// and the left side 70: caption 20 high, box 35 high from y 22. A gap of 4 leaves slots of 26; of
// the 8 spare pixels y0 takes 3, which puts the slots at y 3 and 32. y0 turns negative once two
// slots are clearly taller than H.
void VxModulatableNumbBox::layoutSide (int W, int H, float F, juce::Rectangle<int>& captionArea,
                                       juce::Rectangle<int>& box, juce::Rectangle<int>& slot1,
                                       juce::Rectangle<int>& slot2)
{
    const int d = juce::jmin (W, (int) ((float) W * F));
    const int b = W - d;
    const int e = juce::jmin (H, (int) ((float) H * 0.36f));
    captionArea = { 0, 0, b, e - juce::jmin (e, 1) };
    box = { 0, e + 1, juce::jmax (0, b), juce::jmax (0, H - e - juce::jmin (H - e, 2) - 2) };

    const int g = juce::jmin (d, (int) ((float) d * 0.15f));
    const int s = d - g;
    const int free = H - 2 * s;
    const int y0 = (int) ((double) (free - free / 3) * 0.5);
    slot1 = { b + g, y0, s, s };
    slot2 = { b + g, s + 2 * y0, s, s };
}

void VxModulatableNumbBox::updateLayout()
{
    layoutSide (getWidth(), getHeight(), boxWidthFactor, captionBounds, boxBounds, slotBounds[0], slotBounds[1]);
}

void VxModulatableNumbBox::resized()
{
    updateLayout();
    caption.setBounds (captionBounds);
    mainKnob.setBounds (boxBounds);
    slots[0].setBounds (slotBounds[0]);
    slots[1].setBounds (slotBounds[1]);
}
