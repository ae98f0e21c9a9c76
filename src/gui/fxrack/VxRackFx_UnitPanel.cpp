/*
 * Holds what the effect panels share. A panel registers pointers to its own controls, and binding,
 * initialising, restoring, enabling and theming then walk those lists, so registration has to come
 * before attachParameters. The value read-out takes a separate path: a change restarts timer 0,
 * its tick renders the texts into an image, and paint draws that image, so several changes in
 * quick succession cost one render. The image is handed over under readoutLock.
 */
#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/ShowingWatch.h"

#include <cmath>
#include <utility>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxStyleProperties.h"
#include "models/FxDataModelBase.h"

namespace
{
float mainDisplayScale()
{
    if (auto* d = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) d->scale;
    return 1.0f;
}

float parameterDefault (juce::AudioProcessorValueTreeState* state, const juce::String& id, float fallback)
{
    if (state == nullptr)
        return fallback;
    // getDefaultValue is normalised to 0..1, while the caller needs real units: on a linear range
    // of 0 to 200, a default of 0.5 comes back as 100.
    if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (state->getParameter (id)))
        return p->convertFrom0to1 (p->getDefaultValue());
    return fallback;
}
} // namespace

VxRackFx_UnitPanel::VxRackFx_UnitPanel (FxDataModelBase* m, const juce::String& title, const juce::String& prefix,
                                        double factor)
    : model (m), idPrefix (prefix)
{
    deletable = true;
    titleLabel.setText (title, juce::dontSendNotification);
    widthFactor = factor;
}

// The controls are members of the panel classes and are gone by the time
// this runs; each panel releases its own with releaseControls.
VxRackFx_UnitPanel::~VxRackFx_UnitPanel()
{
    stopTimer (0);
}

// The attachments go first, since each refers to its control. The looks are then unset, because a
// component must not keep a LookAndFeel that may be destroyed before it. Clearing the lists drops
// the raw pointers, so a second call does nothing.
void VxRackFx_UnitPanel::releaseControls()
{
    for (auto& k : knobs)
    {
        k->attachment.reset();
        k->knob->setLookAndFeel (nullptr);
    }
    for (auto& t : toggles)
    {
        t->attachment.reset();
        t->button->setLookAndFeel (nullptr);
    }
    for (auto& c : combos)
    {
        c->attachment.reset();
        c->combo->setLookAndFeel (nullptr);
    }
    knobs.clear();
    toggles.clear();
    combos.clear();
}

void VxRackFx_UnitPanel::registerNumbBox (VxModulatableNumbBox2& box, const juce::String& id, TextFunction text,
                                          bool refreshesReadout, float initValue)
{
    numbBoxes.push_back ({ &box, id, std::move (text), refreshesReadout, initValue });
}

void VxRackFx_UnitPanel::registerToggle (juce::Button& button, const juce::String& id, bool defaultOn)
{
    auto entry = std::make_unique<ToggleEntry>();
    entry->button = &button;
    entry->id = id;
    entry->defaultOn = defaultOn;
    toggles.push_back (std::move (entry));
}

// The two values serve different paths: initialiseUnit sets initValue, and loadUnitState sets
// missingValue when the state lacks the id or holds a number that is not finite.
void VxRackFx_UnitPanel::registerKnob (juce::Slider& knob, const juce::String& id, TextFunction text, float initValue,
                                       float missingValue)
{
    auto entry = std::make_unique<KnobEntry>();
    entry->knob = &knob;
    entry->id = id;
    entry->text = std::move (text);
    entry->initValue = initValue;
    entry->missingValue = missingValue;
    knobs.push_back (std::move (entry));
}

void VxRackFx_UnitPanel::registerCombo (juce::ComboBox& combo, const juce::String& id, int defaultIndex,
                                        bool followsPower)
{
    auto entry = std::make_unique<ComboEntry>();
    entry->combo = &combo;
    entry->id = id;
    entry->defaultIndex = defaultIndex;
    entry->followsPower = followsPower;
    combos.push_back (std::move (entry));
}

void VxRackFx_UnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    parameterState = &state;
    attachPowerButton (state, idPrefix + "onoff");

    for (auto& entry : numbBoxes)
    {
        entry.box->attachToParameters (state, entry.id);
        if (entry.text)
            entry.box->mainKnob.textFromValueFunction = entry.text;
        // Replaces any handler already on the knob; a panel that wants its own has to set it after
        // calling this method.
        if (entry.refreshesReadout)
            entry.box->mainKnob.onValueChange = [this] { restartReadout (10); };
    }

    for (auto& t : toggles)
        if (state.getParameter (t->id) != nullptr)
            t->attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, t->id,
                                                                                                    *t->button);
    for (auto& k : knobs)
    {
        if (state.getParameter (k->id) != nullptr)
            k->attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, k->id,
                                                                                                    *k->knob);
        // Has to follow the attachment, as JUCE's SliderAttachment installs its own text function
        // on the slider when it is constructed.
        if (k->text)
            k->knob->textFromValueFunction = k->text;
    }
    for (auto& c : combos)
        if (state.getParameter (c->id) != nullptr)
            c->attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, c->id,
                                                                                                      *c->combo);

    // The power button may just have taken its state from the parameter, so the controls are
    // brought in line with it. The call is virtual and reaches a panel's override, so whatever
    // that override touches must already exist.
    setUnitEnabled (powerButton.getToggleState());
}

//==============================================================================
juce::Rectangle<int> VxRackFx_UnitPanel::insetBody (float marginFactor) const
{
    if (minimiseButton.getToggleState())
        return {};
    const auto body = bodyArea.toNearestInt();
    // The margin follows the height within 2 to 12 pixels: with a factor of 0.04, a height of 210
    // gives 8, 400 gives 16 cut to 12, and 30 gives 1 raised to 2.
    const int m = juce::jlimit (2, 12, (int) ((float) body.getHeight() * marginFactor));
    return body.reduced (m);
}

// Each cut is a share of what the previous one left, so their order matters. Unlike insetBody,
// this does not test the minimise button, and it adds to bodyShape without clearing it; the caller
// has to do both first.
VxRackFx_UnitPanel::TwoRowBody VxRackFx_UnitPanel::splitTwoRowBody (double widthMarginFactor)
{
    const auto body = bodyArea.toNearestInt();
    const int my = juce::jlimit (2, 10, (int) (0.022 * body.getHeight()));
    const int mx = juce::jlimit (2, 10, (int) (widthMarginFactor * body.getWidth()));
    auto inner = body.reduced (mx, my);
    inner.removeFromLeft (juce::jmin (1, inner.getWidth()));
    TwoRowBody split;
    const int W = inner.getWidth(), H = inner.getHeight();
    split.width = W;

    auto lower = inner.removeFromBottom ((int) (0.67 * H));
    lower.removeFromTop ((int) (0.027 * lower.getHeight()));
    lower.removeFromBottom ((int) (0.005 * lower.getHeight()));
    split.upper = inner;
    split.upper.removeFromBottom (juce::jmin (1, split.upper.getHeight()));

    bodyShape.addRoundedRectangle ((float) lower.getX() + 1.0f, (float) lower.getY() + 1.0f,
                                   (float) juce::jmax (W - 2, 0), (float) juce::jmax (lower.getHeight() - 2, 0), 2.0f);

    const int v = (int) (0.05 * lower.getHeight());
    split.grid = lower.reduced (0, v);
    const int G = split.grid.getHeight();
    const int r1 = (int) (0.5 * G);
    // The gap is taken from both halves. For G = 113, r1 is 56, the upper half 57, g is 2 and b is
    // 55.
    const int g = juce::jmax (1, (int) (0.05 * (G - r1)));
    const int b = (G - r1) - juce::jmin (g, G - r1);
    split.boxHeight = b;
    const int s = r1 - juce::jmin (g, r1);
    split.secondRowY = split.grid.getBottom() - s + s / 2 - b / 2;
    return split;
}

void VxRackFx_UnitPanel::layoutBody()
{
    bodyShape.clear();
    displayScale = mainDisplayScale();
    if (minimiseButton.getToggleState())
        return;

    // A plain grid of the number boxes, read-out on top when there is one.
    auto area = insetBody (0.04f);
    if (area.isEmpty())
        return;
    bodyShape.addRoundedRectangle (area.toFloat().reduced (1.0f), 2.0f);
    auto inner = area.reduced (juce::jmax (2, area.getHeight() / 40));

    if (hasReadout())
    {
        readoutArea = inner.removeFromTop ((int) ((float) inner.getHeight() * 0.16f)).toFloat();
        inner.removeFromTop (juce::jmax (2, area.getHeight() / 50));
    }

    // Selectors and toggles share one strip at the bottom in equal widths, selectors first; it is
    // cut off before the grid is measured.
    const int extra = (int) (toggles.size() + combos.size());
    if (extra > 0)
    {
        auto row = inner.removeFromBottom ((int) ((float) inner.getHeight() * 0.12f));
        const int w = row.getWidth() / extra;
        for (auto& c : combos)
            c->combo->setBounds (row.removeFromLeft (w).reduced (2));
        for (auto& t : toggles)
            t->button->setBounds (row.removeFromLeft (w).reduced (2));
    }

    const int n = (int) numbBoxes.size();
    // Also keeps rows from being 0 in the division below.
    if (n == 0)
        return;
    // Rows are rounded up and the cells filled column by column: five boxes give 3 columns and 2
    // rows, with boxes 0 and 1 in the first column, 2 and 3 in the second, and 4 at the top of the
    // third.
    const int columns = n > 4 ? 3 : 2;
    const int rows = (n + columns - 1) / columns;
    const int cellW = inner.getWidth() / columns;
    const int cellH = inner.getHeight() / rows;
    for (int i = 0; i < n; ++i)
    {
        const int c = i / rows, r = i % rows;
        numbBoxes[(size_t) i].box->setBounds (inner.getX() + c * cellW, inner.getY() + r * cellH, cellW, cellH);
    }
}

void VxRackFx_UnitPanel::resized()
{
    layoutHeader();
    layoutBody();
    // The image is rendered for the size of readoutArea, so a new layout needs a new image.
    if (hasReadout())
        restartReadout (10);
}

void VxRackFx_UnitPanel::paint (juce::Graphics& g)
{
    paintBackground (g);
    if (! bodyShape.isEmpty())
    {
        g.setColour (themeColour (44));
        g.fillPath (bodyShape);
    }
    if (hasReadout() && ! minimiseButton.getToggleState())
    {
        // Catches up on a render that deferReadoutWhileHidden put off; the exchange clears the
        // flag, so later paints reuse the image.
        if (std::exchange (readoutPending, false))
            renderReadoutImage (readoutTexts());
        juce::Image image;
        {
            // Copying a juce::Image only shares its pixel data, so the lock is held briefly and
            // the drawing happens outside it.
            const juce::ScopedLock sl (readoutLock);
            image = readoutImage;
        }
        if (image.isValid() && isEnabled())
            g.drawImage (image, readoutArea, juce::RectanglePlacement::stretchToFit);
        else
        {
            g.setColour (GuiColourPalette::towardsWhite (themeColour (51), 0.952381));
            g.fillRoundedRectangle (readoutArea, readoutStyle.fallbackCorner);
        }
    }
    paintDragHighlight (g);
}

void VxRackFx_UnitPanel::restartReadout (int ms)
{
    // Starting a running timer resets its countdown, so a burst of changes leads to one tick, ms
    // after the last of them.
    if (hasReadout())
        startTimer (0, ms);
}

bool VxRackFx_UnitPanel::deferReadoutWhileHidden()
{
    if (ShowingWatch::isShowing (*this))
        return false;
    stopTimer (0);
    readoutPending = true;
    return true;
}

void VxRackFx_UnitPanel::timerCallback (int timerId)
{
    if (timerId != 0)
        return;
    stopTimer (0);
    renderReadoutImage (readoutTexts());
    repaint();
}

void VxRackFx_UnitPanel::renderReadoutImage (const juce::StringArray& texts)
{
    // displayScale is 0 until a layout has set it.
    const float scale = displayScale > 0.0f ? displayScale : 1.0f;
    const float w = juce::jmax (0.0f, scale * readoutArea.getWidth());
    const float h = juce::jmax (0.0f, scale * readoutArea.getHeight());
    // Sized in device pixels, and at least 1 by 1 because JUCE does not allow an image without
    // area; paint stretches it back onto the logical readoutArea.
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (w)), juce::jmax (1, juce::roundToInt (h)),
                       true, juce::SoftwareImageType());
    {
        // The enclosing block destroys this Graphics before the finished image is handed over.
        juce::Graphics g (image);
        g.fillAll (themeColour (43));
        g.setColour (GuiColourPalette::towardsWhite (themeColour (51), 0.952381));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);

        if (powerButton.getToggleState())
        {
            const auto inner = juce::Rectangle<float> (0.0f, 0.0f, w, h).reduced (0.03f * w, 0.0f).toNearestInt();
            const int x0 = inner.getX(), y0 = inner.getY(), w0 = inner.getWidth(), h0 = inner.getHeight();
            const int s = (int) scale;
            // The value band takes the titleHeight share at the bottom, the title the rest above
            // it. With h0 = 50, titleHeight = 0.6, s = 1 and y0 = 0, t is 30, the title covers
            // rows 1 to 19 and the value rows 21 to 48.
            const int t = juce::jmin (h0, (int) (readoutStyle.titleHeight * (float) h0));
            const juce::Rectangle<int> valueBand (x0, y0 + h0 - t + s, w0, juce::jmax (0, t - 2 * s));
            const int titleTop = juce::jmin (h0 - t, s);
            const int titleX = x0 + juce::jmin (w0, (int) (0.035 * w0));
            const juce::Rectangle<int> titleBand (titleX, y0 + titleTop, x0 + w0 - titleX, (h0 - t) - titleTop);

            g.setColour (themeColour (31).withAlpha ((juce::uint8) 204));
            g.setFont (VxCLAF_Base::makeFont ("Medium", (float) titleBand.getHeight() * readoutStyle.titleFont));
            g.drawFittedText (readoutStyle.title, titleBand, juce::Justification::centredLeft, 1, 0.5f);

            const int valueW = juce::jmin (w0, (int) (readoutStyle.valueWidth * (float) w0));
            const auto valueArea = valueBand.withLeft (valueBand.getRight() - valueW);
            g.setColour (juce::Colour (0xffc0c0c0));
            g.setFont (VxCLAF_Base::makeFont ("Medium", (float) valueBand.getHeight() * readoutStyle.valueFont));
            if (readoutStyle.twoTexts)
            {
                const int wl = juce::jmin (w0, (int) (readoutStyle.valueWidth * (float) w0));
                const juce::Rectangle<int> firstArea (x0, valueBand.getY(), wl, valueBand.getHeight());
                const juce::Rectangle<int> secondArea (x0 + wl, valueBand.getY(), w0 - wl, valueBand.getHeight());
                g.drawFittedText (texts[0], firstArea, juce::Justification::centred, 1, 0.5f);
                g.setFont (VxCLAF_Base::makeFont ("Medium", (float) valueBand.getHeight() * readoutStyle.secondFont));
                g.drawFittedText (readoutStyle.secondPrefix + texts[1], secondArea, juce::Justification::centred, 1, 0.5f);
            }
            else
            {
                g.drawFittedText (texts[0], valueArea, juce::Justification::centred, 1, 0.5f);
            }

            g.setColour (juce::Colour (0xff000000));
            // A line as thick as scale comes out one logical pixel wide once paint has stretched
            // the image.
            g.drawRoundedRectangle (0.0f, 0.0f, w, h, 6.0f, scale);
        }
    }

    // Only the swap is locked. The lock is released before image goes out of scope, so the old
    // image is let go outside it.
    const juce::ScopedLock sl (readoutLock);
    std::swap (readoutImage, image);
}

//==============================================================================
void VxRackFx_UnitPanel::applyColourTheme()
{
    for (auto& entry : numbBoxes)
        VxRackFx_PanelHelpers::applyRackControlColours (*entry.box, themeIndex);
    for (auto& t : toggles)
    {
        VxStyleProperties::writeColour (*t->button, "bgcolor", themeColour (44));
        t->button->setColour (juce::TextButton::buttonOnColourId, themeColour (31).darker (0.3f));
        t->button->setColour (juce::TextButton::buttonColourId, themeColour (43).darker (1.5f));
        t->button->setColour (juce::TextButton::textColourOffId, themeColour (44).brighter (0.2f));
    }
    for (auto& c : combos)
    {
        c->combo->setColour (juce::ComboBox::textColourId, themeColour (43).brighter (1.3f));
        c->combo->setColour (juce::ComboBox::outlineColourId, themeColour (43).brighter (0.1f));
    }
    applyHeaderColours();
    // The theme colours are baked into the image, so a repaint alone would not update the
    // read-out.
    if (hasReadout())
        restartReadout (30);
    repaint();
}

void VxRackFx_UnitPanel::initialiseUnit()
{
    minimiseButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    // NaN marks a box without a value of its own: it takes the parameter's default or, with no
    // such parameter, keeps its current value. The test needs isnan because NaN never equals
    // itself.
    for (auto& entry : numbBoxes)
        entry.box->initialise (std::isnan (entry.initValue)
                                   ? parameterDefault (parameterState, entry.id, (float) entry.box->mainKnob.getValue())
                                   : entry.initValue);
    for (auto& t : toggles)
        t->button->setToggleState (t->defaultOn, juce::sendNotificationSync);
    for (auto& c : combos)
        c->combo->setSelectedItemIndex (c->defaultIndex, juce::sendNotificationSync);
    for (auto& k : knobs)
        k->knob->setValue (k->initValue, juce::sendNotificationSync);
}

void VxRackFx_UnitPanel::saveUnitState (juce::ValueTree& parent)
{
    if (model == nullptr)
        return;
    model->writeToState();
    if (! model->moduleState.isValid())
        return;
    // A ValueTree is a shared reference and a node can have only one parent, so a copy is
    // appended; the power and minimised flags then stay out of the model's own tree.
    auto copy = model->moduleState.createCopy();
    copy.setProperty (powerStateKey, powerButton.getToggleState(), nullptr);
    copy.setProperty (minimisedKey, minimiseButton.getToggleState(), nullptr);
    parent.appendChild (copy, nullptr);
}

void VxRackFx_UnitPanel::loadUnitState (const juce::ValueTree& state)
{
    if (! state.isValid())
        return;
    restoreHeaderState (state);
    for (auto& entry : numbBoxes)
        VxRackFx_PanelHelpers::restoreModControlFromTree (state, entry.id, *entry.box);
    for (auto& t : toggles)
        VxRackFx_PanelHelpers::restoreToggleFromTree (state, t->id, *t->button);
    for (auto& c : combos)
        VxRackFx_PanelHelpers::restoreComboBoxFromTree (state, c->id, *c->combo);
    for (auto& k : knobs)
    {
        // hasProperty tells a missing key from a stored 0. The value is read through its text
        // form, and infinity or NaN falls back to missingValue.
        const double v = state.hasProperty (k->id) ? state.getProperty (k->id).toString().getDoubleValue()
                                                   : (double) k->missingValue;
        k->knob->setValue (std::isfinite (v) ? v : (double) k->missingValue, juce::sendNotificationSync);
    }
}

void VxRackFx_UnitPanel::setUnitEnabled (bool on)
{
    for (auto& entry : numbBoxes)
        entry.box->setEnabled (on);
    for (auto& t : toggles)
        t->button->setEnabled (on);
    for (auto& k : knobs)
        k->knob->setEnabled (on);
    for (auto& c : combos)
        if (c->followsPower)
            c->combo->setEnabled (on);
    // The image is drawn differently with the power off, so it is rendered again.
    if (hasReadout())
        restartReadout (10);
}

std::unique_ptr<juce::XmlElement> VxRackFx_UnitPanel::getUnitState (const juce::String&)
{
    // Unit state travels through the ValueTree methods above; this class offers no XML form.
    return nullptr;
}
