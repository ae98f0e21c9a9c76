#pragma once

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/toolkit/IndexSelectorButtons.h"

// Shared part of the vector oscillator's segmented selectors: a row of N
// segments over one stepped parameter, drawn by the look Look and laid out
// with margin m, width share f and centring allowance g. `valueChanged` runs
// whenever the bound value changes.
template <int N, typename Look>
class VecSegmentSelector : public IndexSelectorButtons<N>
{
public:
    struct Geometry
    {
        int margin;
        float share;
        int allowance;
        int top; // the segments' y; the height is h - 2 * top
    };

    VecSegmentSelector (const juce::StringArray& labels, const juce::StringArray& tooltips, Geometry g)
        : geometry (g)
    {
        this->setUpButtons (labels, "value");
        for (int j = 0; j < N; ++j)
        {
            auto& b = this->buttons[j];
            b.setLookAndFeel (&look.get());
            b.setTooltip (tooltips[juce::jmin (j, tooltips.size() - 1)]);
        }
        this->indexSlider.setRange (0.0, (double) (N - 1), 1.0);
        this->indexSlider.onValueChange = [this] { valueChanged(); };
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
        for (int j = 0; j < N; ++j)
            this->buttons[j].setBounds (OscUnitControls::segmentBounds (j, N, this->getWidth(), geometry.margin,
                                                                        geometry.share, geometry.allowance, geometry.top,
                                                                        this->getHeight() - 2 * geometry.top));
    }

    juce::SharedResourcePointer<Look> look;

protected:
    virtual void valueChanged() {}
    using IndexSelectorButtons<N>::valueChanged;

    // Sets the four button colours of every segment.
    void setSegmentColours (juce::Colour on, juce::Colour off, juce::Colour textOff, juce::Colour textOn)
    {
        for (auto& b : this->buttons)
        {
            b.setColour (juce::TextButton::buttonOnColourId, on);
            b.setColour (juce::TextButton::buttonColourId, off);
            b.setColour (juce::TextButton::textColourOffId, textOff);
            b.setColour (juce::TextButton::textColourOnId, textOn);
        }
    }

    void setSegmentProperty (const juce::Identifier& key, const juce::var& value)
    {
        for (auto& b : this->buttons)
            b.getProperties().set (key, value);
    }

    void setSegmentColourProperty (const juce::Identifier& key, juce::Colour colour)
    {
        for (auto& b : this->buttons)
            VxStyleProperties::writeColour (b, key, colour);
    }

private:
    Geometry geometry;
};
