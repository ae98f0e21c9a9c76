#pragma once

#include "gui/toolkit/IndexSelectorButtons.h"

#include <functional>

// A row of N segments over one stepped parameter, drawn by the look Look:
// the mixing-mode, path-mode and rotation-direction selectors of the vector
// mixing centre. `onIndexChanged` runs whenever the parameter's value changes.
template <int N, typename Look>
class VecSegmentSelector : public IndexSelectorButtons<N>
{
public:
    VecSegmentSelector (const juce::StringArray& labels, const juce::StringArray& tooltips, float fontSize)
    {
        this->setUpButtons (labels, "value");
        for (int j = 0; j < N; ++j)
        {
            auto& b = this->buttons[j];
            b.setLookAndFeel (&look.get());
            b.setTooltip (tooltips[juce::jmin (j, tooltips.size() - 1)]);
            b.getProperties().set ("fontsize", fontSize);
            b.getProperties().set ("bgcolor", "ff262626");
        }
        this->indexSlider.setRange (0.0, (double) (N - 1), 1.0);
        this->indexSlider.onValueChange = [this]
        {
            if (onIndexChanged != nullptr)
                onIndexChanged();
        };
    }

    ~VecSegmentSelector() override
    {
        this->indexSlider.onValueChange = nullptr;
        for (auto& b : this->buttons)
            b.setLookAndFeel (nullptr);
    }

    // The selected index, clamped to the segments.
    int getIndex() const { return juce::jlimit (0, N - 1, (int) this->indexSlider.getValue()); }

    // Lights segment `index` and sets the parameter.
    void select (int index)
    {
        index = juce::jlimit (0, N - 1, index);
        this->buttons[index].setToggleState (true, juce::sendNotificationSync);
        this->selectedIndex = index;
        this->indexSlider.setValue (index, juce::sendNotificationSync);
    }

    void resized() override
    {
        const int w = this->getWidth(), h = this->getHeight();
        for (int j = 0; j < N; ++j)
        {
            const int x0 = j * w / N, x1 = (j + 1) * w / N;
            this->buttons[j].setBounds (x0, 2, x1 - x0, juce::jmax (h - 4, 0));
        }
    }

    void applyColourTheme() override
    {
        const auto accent = this->themeColour (24);
        for (auto& b : this->buttons)
        {
            b.setColour (juce::TextButton::buttonOnColourId, accent);
            b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff404040));
            b.setColour (juce::TextButton::textColourOffId, iconsOnDark ? accent.darker (1.5f) : accent.withAlpha ((juce::uint8) 178));
            b.setColour (juce::TextButton::textColourOnId, iconsOnDark ? accent.brighter (0.2f) : juce::Colour (0xff262626));
            b.getProperties().set ("focuscolor", accent.toString());
        }
        this->repaint();
    }

    juce::SharedResourcePointer<Look> look;
    std::function<void()> onIndexChanged;
    // Icon segments (the path modes) light their icon rather than their body.
    bool iconsOnDark = false;
};
