/*
 * Offers two drop-down lists, captioned PB - and PB +, that set the pitch-bend range. The
 * constructor fills and styles them, and attachParameters then binds each to its own parameter. A
 * resize stores the tile's outline and places the controls, after which rebuildTile draws the tile
 * on a layer behind them. A theme change draws the stored outline again in the new colours.
 */
#include "gui/editor/PbRangePanel.h"

#include "gui/editor/TileDrawing.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

PbRangePanel::PbRangePanel()
{
    addAndMakeVisible (backgroundLayer);
    backgroundLayer.toBack();
    backgroundLayer.setInterceptsMouseClicks (false, false);
    panelColour = themeColour (30).getARGB();

    loCaption.setText ("PB -", juce::dontSendNotification);
    hiCaption.setText ("PB +", juce::dontSendNotification);
    for (auto* caption : { &loCaption, &hiCaption })
    {
        addAndMakeVisible (caption);
        caption->setLookAndFeel (&labelLook.get());
        caption->setJustificationType (juce::Justification::centred);
        caption->setEditable (false, false, false);
        VxStyleProperties::writeNumber (*caption, "fontsize", 0.65);
        caption->getProperties().set ("fontface", "Medium");
    }

    for (auto* box : { &loBox, &hiBox })
    {
        addAndMakeVisible (box);
        box->setLookAndFeel (&menuLook.get());
        box->getProperties().set ("bgcolor", themeColour (3).toString());
        VxStyleProperties::writeNumber (*box, "fontsize", 0.6);
        box->getProperties().set ("fontface", "Medium");
        VxStyleProperties::writeNumber (*box, "arrowsize", 0.2);
        // JUCE keeps item id 0 for "nothing selected", so ids run one ahead of the value: 0 has id
        // 1 and 48 has id 49.
        for (int v = 0; v <= 48; ++v)
            box->addItem (juce::String (v), v + 1);
        box->setTooltip ("Sets the range of the pitchbend");
    }

    applyColours (0x99);
}

PbRangePanel::~PbRangePanel()
{
    // The bindings refer to the boxes, so they go before the boxes are dismantled.
    attachments.clear();
    for (auto* c : { static_cast<juce::Component*> (&loCaption), static_cast<juce::Component*> (&hiCaption),
                     static_cast<juce::Component*> (&loBox), static_cast<juce::Component*> (&hiBox) })
        c->setLookAndFeel (nullptr);
    // Detaches the tile's shapes without deleting them, as they belong to the panel.
    backgroundLayer.removeAllChildren();
}

void PbRangePanel::applyColours (juce::uint8 captionAlpha)
{
    const auto role29 = themeColour (29), role24 = themeColour (24);
    for (auto* caption : { &loCaption, &hiCaption })
    {
        caption->setColour (juce::Label::backgroundColourId, role29);
        caption->setColour (juce::Label::textColourId, role24.withAlpha (captionAlpha));
    }
    for (auto* box : { &loBox, &hiBox })
    {
        box->setColour (juce::ComboBox::backgroundColourId, role29);
        box->setColour (juce::ComboBox::textColourId, role24);
        box->setColour (juce::ComboBox::arrowColourId, juce::Colours::transparentBlack);
        // Alpha 0 hides the outline whatever colour the palette entry holds.
        box->setColour (juce::ComboBox::outlineColourId, juce::Colour (palette->getEntry (1069)).withAlpha ((juce::uint8) 0));
    }
}

void PbRangePanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (auto [box, id] : { std::pair<VxComboBox*, const char*> { &loBox, "pbrange_lo" }, { &hiBox, "pbrange_hi" } })
    {
        // Bindings are added, not replaced, so one call per panel gives one binding per list.
        attachments.add (new VxComboBoxAttachment (state, id, *box));
        box->setParameterId (id);
    }
}

void PbRangePanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (30));
}

void PbRangePanel::resized()
{
    const int W = getWidth(), H = getHeight();
    backgroundLayer.setBounds (getLocalBounds());
    tilePath = TileDrawing::tileFor (W, H);

    const int ih = juce::jmax (H - 4, 0);
    const int t = juce::jmin (ih, (int) (0.05f * (float) ih));
    // Below a small top margin the height is halved between captions and lists. At H 114, ih is
    // 110, t 5 and h2 52: captions run from 9 to 56, lists from 59 to 107.
    const int h2 = juce::jmin (ih - t, (int) (0.5f * (float) (ih - t)));
    const int iw = juce::jmax (juce::jmax (W - 4, 0) - 6, 0);
    const int lw = juce::jmin (iw, (int) (0.48f * (float) iw));
    // Since lw is less than half of iw, this comes out equal to lw. At W 120, iw is 110 and both
    // are 52, so the columns start at 5 and 63 with 6 pixels between.
    const int rw = juce::jmin (iw - lw, lw);

    loCaption.setBounds (5, t + 4, lw, juce::jmax (h2 - 5, 0));
    hiCaption.setBounds (5 + iw - rw, t + 4, rw, juce::jmax (h2 - 5, 0));
    loBox.setBounds (loCaption.getX(), h2 + t + 2, rw, juce::jmax (h2 - 4, 0));
    hiBox.setBounds (hiCaption.getX(), h2 + t + 2, rw, juce::jmax (h2 - 4, 0));

    // Comes after tilePath has been renewed, since the tile is drawn from that path.
    rebuildTile();
}

void PbRangePanel::rebuildTile()
{
    TileDrawing::rebuild (backgroundLayer, tileFill, tileFrame, tileEdge, tilePath, themeColour (29));
}

void PbRangePanel::applyColourTheme()
{
    panelColour = themeColour (30).getARGB();
    for (auto* box : { &loBox, &hiBox })
        box->getProperties().set ("bgcolor", themeColour (29).toString());
    // Captions become slightly fainter than at construction, 0x8c against 0x99.
    applyColours (0x8c);
    rebuildTile();
    repaint();
}
