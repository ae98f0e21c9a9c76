/*
 * Keeps one modulation slot in two sliders, a visible one for depth and a hidden one for the
 * source number, and derives the slot's look from them. A menu result, a drop, setSource or the
 * source attachment changes the hidden slider, whose onValueChange runs updateSourceDisplay; that
 * picks label and colours and passes colour and polarity to the enclosing VxModSlotOwner. Depth
 * changes go to the same owner. Owner and EditorServices are looked up through the parents, so
 * work that needs them is skipped until the slot sits inside an editor.
 */
#include "gui/toolkit/FxModKnob.h"
#include "gui/laf/GuiColourPalette.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/EditorServices.h"
#include "gui/toolkit/ModSourceMenu.h"
#include "gui/toolkit/VxMidiLearnLauncher.h"
#include "gui/toolkit/VxModSlotOwner.h"
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// Alpha is kept and each channel truncates: 200 at 0.5555556 gives 111. Factors up to 1 stay
// within a byte.
juce::Colour scaledChannels (juce::Colour c, float factor)
{
    return juce::Colour ((juce::uint8) (int) ((float) c.getRed() * factor), (juce::uint8) (int) ((float) c.getGreen() * factor),
                         (juce::uint8) (int) ((float) c.getBlue() * factor), c.getAlpha());
}

// One set of label strings for every knob: copies share them.
const juce::String (&defaultLabels())[ModSourceNames::numSources]
{
    static const juce::String labels[ModSourceNames::numSources] = {
        "P", "M", "C", "V", "K", "A", "R", "1", "2", "S", "1", "2", "3", "1", "2", "3", "4", "1", "2", "1", "2", "3", "4",
    };
    return labels;
}
} // namespace

//==============================================================================
void FxModKnob::PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    if (VxMidiLearnLauncher::isRightButtonDown())
    {
        // The press ends here without reaching juce::Slider, so no drag begins under the open
        // menu.
        if (auto* slot = findParentComponentOfClass<FxModKnob>())
            slot->showSourceMenu();
        return;
    }
    juce::Slider::mouseDown (e);
}

double FxModKnob::PopupSlider::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    return (attemptedValue > 0.495 && attemptedValue < 0.505) ? 0.5 : attemptedValue;
}

//==============================================================================
FxModKnob::FxModKnob()
{
    for (int i = 0; i < ModSourceNames::numSources; ++i)
        slotLabels[i] = defaultLabels()[i];

    setupAmountKnob();

    amountKnob.onValueChange = [this]
    {
        // The owner is looked up per change because the slot has no parent yet while it is being
        // constructed.
        if (auto* owner = findParentComponentOfClass<VxModSlotOwner>())
            owner->setSlotDepthDisplay (slotIndex, amountKnob.getValue());
    };
    sourceSelector.onValueChange = [this] { updateSourceDisplay(); };

    updateSourceDisplay();
    // Half a second later timerCallback makes one attempt at linking, in case layout has not done
    // so by then.
    startTimer (linkTimerId, 500);
}

FxModKnob::~FxModKnob()
{
    stopTimer (linkTimerId);
    stopTimer (dropRefreshTimerId);
    displayRefresh.removeListener (this);
    switchChange.removeListener (this);
    depthAttachment.reset();
    sourceAttachment.reset();
    amountKnob.setLookAndFeel (nullptr);
}

void FxModKnob::setupAmountKnob()
{
    addAndMakeVisible (amountKnob);
    amountKnob.setName ("Mod");
    amountKnob.setTooltip ("Modulation of this parameter. Right click to assign a modulation source. Left click to adjust amount.");
    amountKnob.setLookAndFeel (&look.get());
    VxStyleProperties::writeNumber (amountKnob, "popupfontsize", 0.9);
    amountKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    amountKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    amountKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The sweep is 1.9 pi (342 degrees) and its middle is 2 pi, so a depth of 0 points straight
    // up.
    amountKnob.setRotaryParameters (juce::MathConstants<float>::pi * 1.05f, juce::MathConstants<float>::pi * 2.95f, true);
    amountKnob.setRange (-1.0, 1.0, 0.0);
    amountKnob.setValue (0.0, juce::dontSendNotification);
    amountKnob.setColour (juce::Slider::rotarySliderOutlineColourId, scaledChannels (palette->getColour (2, themeIndex), 0.86956525f));
    amountKnob.setColour (juce::Slider::trackColourId, juce::Colour (0xff87ceeb));
    amountKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));
    amountKnob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff252525));
    amountKnob.setColour (juce::Slider::backgroundColourId, backgroundColour);
    // Plain drags stay absolute; holding Ctrl or Alt switches the drag to velocity mode with
    // velocityOffset. The cast is needed because combining two enum flags yields an int.
    amountKnob.setVelocityModeParameters (1.0, 1, velocityOffset, true,
                                          (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));

    // Source number 0 means no source and 1 to 23 follow ModSourceNames order. The selector is not
    // added as a child here; it carries the value between attachment, menu and drops.
    sourceSelector.setRange (0.0, 23.0, 1.0);
    sourceSelector.setValue (0.0, juce::dontSendNotification);
}

//==============================================================================
void FxModKnob::attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& sourceId,
                                    const juce::String& depthId)
{
    // Old bindings go first, so a slider is not bound to two parameters while the new ones are
    // built.
    depthAttachment.reset();
    sourceAttachment.reset();
    depthAttachment = std::make_unique<VxSliderAttachment> (state, depthId, amountKnob);
    sourceAttachment = std::make_unique<VxSliderAttachment> (state, sourceId, sourceSelector);

    for (int g = 0; g < 6; ++g)
        groupColours[g] = juce::Colour (palette->getEntry (1052 + g));

    // Assigned after the attachments are built, so amountText stays in force even if an attachment
    // installs its own text function. The refresh that follows recolours the slot, as updates
    // fired while attaching still used the previous groupColours.
    amountKnob.textFromValueFunction = [this] (double v) { return amountText (v); };
    updateSourceDisplay();
}

juce::String FxModKnob::amountText (double x) const
{
    // The curve sees only the magnitude, clamped to 1, and the sign is put back afterwards. floor
    // rounds towards minus infinity: a shaped 0.255 reads "+25 %", its negative "-26 %". Exactly 0
    // skips the curve and reads "0 %" without a sign.
    double a = 0.0;
    if (x != 0.0)
    {
        const double shaped = curves->doubleCurve() (juce::jlimit (0.0, 1.0, std::abs (x)));
        a = x > 0.0 ? shaped : -shaped;
    }
    const auto number = juce::String ((int) std::floor (a * 100.0));
    return (x > 0.0 ? "+" + number : number) + " %";
}

void FxModKnob::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    amountKnob.setColour (juce::Slider::backgroundColourId, colour);
    amountKnob.repaint();
    repaint();
}

void FxModKnob::setOutlineColour (juce::Colour colour)
{
    amountKnob.setColour (juce::Slider::rotarySliderOutlineColourId, colour);
}

void FxModKnob::setSource (double value)
{
    // An unchanged value fires no callback, so the explicit update below also covers setting the
    // same source again.
    sourceSelector.setValue (value, juce::sendNotificationSync);
    updateSourceDisplay();
}

void FxModKnob::setDepth (double value)
{
    amountKnob.setValue (value, juce::sendNotificationSync);
}

void FxModKnob::clearSlot()
{
    // Zeroed here explicitly, because if the source is already 0 the next line changes nothing and
    // would not trigger the update that resets the depth.
    amountKnob.setValue (0.0, juce::sendNotificationSync);
    sourceSelector.setValue (0.0, juce::sendNotificationSync);
}

double FxModKnob::getDepth() const
{
    return amountKnob.getValue();
}

void FxModKnob::setValuePopupEnabled (bool on)
{
    // The popup is parented to the editor component, so a call made before the slot is inside an
    // editor has no effect.
    if (auto* services = findParentComponentOfClass<EditorServices>())
        amountKnob.setPopupDisplayEnabled (on, on, &services->getEditorComponent(), 2000);
}

//==============================================================================
int FxModKnob::currentSource() const
{
    return (int) sourceSelector.getValue();
}

// Expects 1 to 23, which trackColourFor checks first; 0 would fall through to group 1. Source 9
// gives group 1, 12 gives group 2 and 20 or above gives group 5.
int FxModKnob::groupOf (int source)
{
    if (source >= 1 && source <= 7)
        return 0;
    if (source <= 10)
        return 1;
    if (source <= 13)
        return 2;
    if (source <= 17)
        return 3;
    if (source <= 19)
        return 4;
    return 5;
}

juce::Colour FxModKnob::trackColourFor (int source) const
{
    if (source < 1 || source > ModSourceNames::numSources)
        return juce::Colour (0x00000000);
    return groupColours[groupOf (source)];
}

juce::Colour FxModKnob::textColourFor (int source) const
{
    const auto c = trackColourFor (source);
    return (source >= 1 && source <= 7) ? GuiColourPalette::towardsWhite (c, 0.7407407f) : c;
}

juce::Colour FxModKnob::ownerColourFor (int source) const
{
    const auto c = trackColourFor (source);
    return (source >= 11 && source <= 13) ? scaledChannels (c, 0.5555556f) : c;
}

void FxModKnob::updateSourceDisplay()
{
    const int s = currentSource();

    // Labels are indexed from 0 while sources count from 1, so source 8 reads entry 7; jmin keeps
    // a number above 23 on the last label.
    VxStyleProperties::writeText (amountKnob, "modsrc",
                                  s < 1 ? juce::String ("-") : slotLabels[juce::jmin (s, ModSourceNames::numSources) - 1]);
    amountKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    juce::Colour ownerColour (0x00000000);
    if (s == 0)
    {
        amountKnob.setColour (juce::Slider::trackColourId, juce::Colour (0x00000000));
        amountKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x00000000));
        amountKnob.setColour (juce::Slider::textBoxBackgroundColourId, backgroundColour);
        amountKnob.setMouseCursor (juce::MouseCursor::NormalCursor);
        // A slot without a source holds no depth. The synchronous notification carries the zero on
        // to the owner and whatever is bound to the knob, so a depth set while the source is 0 is
        // dropped at the next update.
        amountKnob.setValue (0.0, juce::sendNotificationSync);
    }
    else if (s >= 1 && s <= ModSourceNames::numSources)
    {
        amountKnob.setColour (juce::Slider::trackColourId, trackColourFor (s));
        amountKnob.setColour (juce::Slider::textBoxTextColourId, textColourFor (s));
        amountKnob.setColour (juce::Slider::textBoxBackgroundColourId, labelBackground);
        ownerColour = ownerColourFor (s);
    }

    int polarity = 0;
    if (auto* services = findParentComponentOfClass<EditorServices>())
    {
        if (s >= 1)
        {
            polarity = services->isModSourceIndexBipolar (s - 1) ? 1 : 0;
            amountKnob.getProperties().set ("polindex", polarity);
        }
    }

    if (auto* owner = findParentComponentOfClass<VxModSlotOwner>())
    {
        owner->setSlotAppearance (slotIndex, ownerColour, polarity);
        if (auto* ownerComponent = dynamic_cast<juce::Component*> (owner))
            ownerComponent->repaint();
    }

    amountKnob.repaint();
}

void FxModKnob::updateSwitchableLabels()
{
    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;

    auto switchOn = [services] (const char* id)
    {
        auto* raw = services->getRawParameterValue (id);
        return raw != nullptr && raw->load() > 0.5f;
    };

    // The switches are crossed against the array: the first turns source 3 from "C" to "1", the
    // second turns source 2 from "M" to "2".
    slotLabels[2] = defaultLabels()[switchOn ("settings_modsrc1") ? 7 : 2];
    slotLabels[1] = defaultLabels()[switchOn ("settings_modsrc2") ? 8 : 1];

    // Only these two labels can change, so other sources keep their display.
    const int s = currentSource();
    if (s == 2 || s == 3)
    {
        VxStyleProperties::writeText (amountKnob, "modsrc", slotLabels[s - 1]);
        amountKnob.repaint();
    }
}

bool FxModKnob::acceptsInput() const
{
    if (! isEnabled())
        return false;
    if (auto* parent = getParentComponent())
        return parent->isEnabled();
    return true;
}

void FxModKnob::showSourceMenu()
{
    if (! acceptsInput())
        return;

    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;

    auto& editor = services->getEditorComponent();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&amountKnob)
                             .withParentComponent (&editor)
                             .withMinimumWidth ((int) ((float) editor.getWidth() * 0.06f))
                             .withStandardItemHeight ((int) ((float) editor.getHeight() * 0.033f))
                             .withMaximumNumColumns (8);

    // The menu returns later, when the slot may already be deleted; the safe pointer is then null
    // and the result is dropped.
    juce::Component::SafePointer<FxModKnob> safeThis (this);
    buildModSourceMenu().showMenuAsync (options,
                                        [safeThis] (int result)
                                        {
                                            if (safeThis != nullptr)
                                                safeThis->handleSourceMenuResult (result);
                                        });
}

void FxModKnob::handleSourceMenuResult (int result)
{
    // Choosing "Clear" (1) sets source 0, and onValueChange then zeroes the depth as well. A
    // dismissed menu's 0 fails the test.
    if (result >= 1 && result <= ModSourceNames::numSources + 1)
        sourceSelector.setValue ((double) (result - 1), juce::sendNotificationSync);
}

//==============================================================================
bool FxModKnob::linkSharedValues()
{
    if (linked)
        return true;

    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return false;

    // Both values are redirected before this object listens, so linking itself sends no callback;
    // linkAndRefresh does the first update instead.
    displayRefresh.referTo (services->getDisplayRefreshValue());
    switchChange.referTo (services->getSourceSwitchValue());
    displayRefresh.addListener (this);
    switchChange.addListener (this);
    linked = true;
    return true;
}

void FxModKnob::linkAndRefresh()
{
    if (! linked && linkSharedValues())
    {
        updateSwitchableLabels();
        updateSourceDisplay();
    }
}

void FxModKnob::valueChanged (juce::Value& value)
{
    // A listener may be handed a copy of the Value, so the sources are compared, not the
    // addresses.
    if (value.refersToSameSourceAs (displayRefresh))
        updateSourceDisplay();
    else if (value.refersToSameSourceAs (switchChange))
        updateSwitchableLabels();
}

void FxModKnob::resized()
{
    linkAndRefresh();
    amountKnob.setBounds (getLocalBounds());
}

void FxModKnob::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void FxModKnob::enablementChanged()
{
    if (linked)
    {
        updateSwitchableLabels();
        updateSourceDisplay();
    }
    else
    {
        linkAndRefresh();
    }

    const bool on = acceptsInput();
    amountKnob.setInterceptsMouseClicks (on, on);
}

void FxModKnob::timerCallback (int timerId)
{
    // JUCE timers repeat until stopped; stopping first makes both ids one-shot.
    stopTimer (timerId);

    if (timerId == linkTimerId)
        linkSharedValues();
    else if (timerId == dropRefreshTimerId)
        updateSourceDisplay();
}

//==============================================================================
bool FxModKnob::isInterestedInDragSource (const SourceDetails& details)
{
    if (! acceptsInput())
        return false;
    return sourceNames->indexOf (details.description.toString()) >= 0;
}

void FxModKnob::itemDragEnter (const SourceDetails& details)
{
    if (sourceNames->indexOf (details.description.toString()) >= 0)
        amountKnob.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff202020));
}

void FxModKnob::itemDragExit (const SourceDetails& details)
{
    if (sourceNames->indexOf (details.description.toString()) >= 0)
        amountKnob.setColour (juce::Slider::backgroundColourId, backgroundColour);
}

void FxModKnob::itemDropped (const SourceDetails& details)
{
    const int i = sourceNames->indexOf (details.description.toString());
    if (i < 0)
        return;

    sourceSelector.setValue ((double) (i + 1), juce::sendNotificationSync);
    updateSourceDisplay();
    // itemDragExit may not follow a drop, so the hover colour is undone here too.
    amountKnob.setColour (juce::Slider::backgroundColourId, backgroundColour);
    startTimer (dropRefreshTimerId, 50);
}

bool FxModKnob::shouldDrawDragImageWhenOver()
{
    return true;
}
