/*
 * Builds one math unit from two source menus, an operation selector and a drag handle. The
 * constructor fills and styles the menus through setupMenu() before attachParameters() links each
 * of them to a source parameter and lets the selector link its own. Theme changes go through
 * applyColourTheme(), which hands the theme index to the selector and the handle and recolours the
 * menus itself.
 */
#include "gui/modsrc/MathUnitPanel.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

#include "params/ParameterIds.h"

namespace
{
constexpr int accentEntry = 1069;

juce::Colour handleColour (juce::Colour accent)
{
    // The cast truncates, so a channel of 100 becomes 90.
    auto channel = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.9090909f); };
    return juce::Colour (channel (accent.getRed()), channel (accent.getGreen()), channel (accent.getBlue()),
                         accent.getAlpha());
}

juce::Colour mathAccent()
{
    return juce::Colour (juce::SharedResourcePointer<GuiColourPalette>()->getEntry (accentEntry));
}
} // namespace

MathUnitPanel::MathUnitPanel (int index)
    : unitIndex (index),
      menu1 ("Selects the Math modulation source panel"),
      menu2 ("Selects the Math modulation source panel"),
      handle ("MATH" + juce::String (index + 1), handleColour (mathAccent()))
{
    addAndMakeVisible (opButton);
    addAndMakeVisible (handle);
    for (auto* menu : { &menu1, &menu2 })
        setupMenu (*menu);
}

MathUnitPanel::~MathUnitPanel()
{
    // The attachments refer to the menus and go first. The menus then drop the look, which is a
    // later member and is released before them.
    attachments.clear();
    menu1.setLookAndFeel (nullptr);
    menu2.setLookAndFeel (nullptr);
}

void MathUnitPanel::fillSourceMenu (juce::ComboBox& menu)
{
    // Clearing first lets a menu be refilled without doubling its entries, and doing so silently
    // keeps listeners from being told that the selection went away.
    menu.clear (juce::dontSendNotification);
    // Entries go straight into the root popup, because submenus are a feature of PopupMenu and not
    // of ComboBox's own addItem().
    auto* root = menu.getRootMenu();
    root->addItem (1, "----");

    struct Group { const char* name; std::initializer_list<const char*> items; };
    const Group groups[] = {
        { "Midi Source", { "PitchBend", "MW(ArpMod2)", "CP(ArpMod1)", "Velocity", "KeyTrack", "Alternate", "Random" } },
        { "LFO/S&H", { "LFO1", "LFO2", "S&H" } },
        { "StepSEQ/MEnv", { "SEQ/MEnv1", "SEQ/MEnv2", "SEQ/MEnv3" } },
        { "Envelope", { "Env1", "Env2", "Env3", "Env4" } },
        { "Macro", { "Macro1", "Macro2", "Macro3", "Macro4" } },
    };
    // Ids run on across the groups: 2 to 8 for Midi Source, 9 to 11 for LFO/S&H, 12 to 14 for
    // StepSEQ/MEnv, 15 to 18 for Envelope and 19 to 22 for Macro. An entry inserted anywhere but
    // at the end shifts the ids after it. JUCE keeps 0 for "nothing selected", so numbering starts
    // at 1.
    int id = 2;
    for (const auto& group : groups)
    {
        juce::PopupMenu sub;
        for (const auto* text : group.items)
            sub.addItem (id++, text);
        // addSubMenu() takes the popup by value, so it has to be filled before this point.
        root->addSubMenu (group.name, sub);
    }
}

void MathUnitPanel::setupMenu (VxComboBox& menu)
{
    addAndMakeVisible (menu);
    menu.setLookAndFeel (&menuLook.get());
    menu.getProperties().set ("fontsize", 0.5);
    menu.getProperties().set ("fontface", "Medium");
    menu.getProperties().set ("arrowsize", 0.2);
    applyMenuColours (menu, themeColour (0));
    fillSourceMenu (menu);
}

void MathUnitPanel::applyMenuColours (VxComboBox& menu, juce::Colour background)
{
    const auto accent = mathAccent();
    menu.setColour (juce::ComboBox::backgroundColourId, background);
    menu.setColour (juce::ComboBox::textColourId, accent);
    menu.setColour (juce::ComboBox::arrowColourId, accent.withAlpha ((juce::uint8) 0xcc));
    menu.setColour (juce::ComboBox::outlineColourId, accent.withAlpha ((juce::uint8) 0x80));
}

void MathUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    opButton.attachParameters (state, unitIndex);
    attachments.clear();
    for (int k = 1; k <= 2; ++k)
    {
        const auto id = ParameterIds::math (unitIndex + 1, "_src") + juce::String (k);
        // A missing parameter leaves just this menu unlinked; the loop still handles the other
        // one.
        if (state.getParameter (id) == nullptr)
            continue;
        auto& menu = getSourceMenu (k);
        attachments.push_back (std::make_unique<VxComboBoxAttachment> (state, id, menu));
        menu.setParameterId (id);
    }
}

void MathUnitPanel::applyColourTheme()
{
    // The index goes in before the call, so that the selector recolours under the new theme.
    opButton.themeIndex = themeIndex;
    opButton.applyColourTheme();
    handle.themeIndex = themeIndex;
    handle.backgroundColour = themeColour (3);
    handle.repaint();
    applyMenuColours (menu1, themeColour (1));
    applyMenuColours (menu2, themeColour (1));
    repaint();
}

void MathUnitPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // For 210 by 112 the margin m is 2, the handle column hw is 39 and the column for the menus
    // and the selector is 169 wide and 106 high.
    const int m = (int) (0.02f * (float) juce::jmax (0, H - 2));
    const int bw = juce::jmax (0, W), bh = juce::jmax (0, H - 2 * m);
    const int hw = juce::jmin (bw, (int) (0.19f * (float) bw));
    const int aw = juce::jmax (0, bw - hw - 2), ah = juce::jmax (0, bh - 2);

    // In that example each menu is 37 high, the first at y 3 and the second at y 72, flush with
    // the bottom of the column.
    const int ch = juce::jmin (ah, (int) (0.35f * (float) ah));
    menu1.setBounds (1, m + 1, aw, ch);
    const int ch2 = juce::jmin (ch, ah - ch);
    menu2.setBounds (1, m + 1 + ah - ch2, aw, ch2);

    // The selector gets what is left between the menus: 32 pixels less a gap v of 4 above and
    // below, so it is 24 high at y 44.
    const int mh = ah - ch - ch2;
    const int u = (int) (0.03f * (float) aw);
    const int v = juce::jmax (1, (int) (0.15f * (float) mh));
    opButton.setBounds (1 + u, m + 1 + ch + v, juce::jmax (0, aw - 2 * u), juce::jmax (0, mh - 2 * v));

    const int k = (int) (0.05f * (float) bh);
    // Takes two pixels off the handle's left side, or its whole width if that is less, so the
    // width can't turn negative.
    const int cut = juce::jmin (2, hw);
    handle.setBounds (bw - hw + cut, m + k, juce::jmax (0, hw - cut), juce::jmax (0, bh - 2 * k));
}
