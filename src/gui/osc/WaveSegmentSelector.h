/*
 * Styles and lays out N waveform buttons held by the base class, whose slider carries the chosen
 * index. Once attachToParameter has run, a change of that slider calls valueChanged, the hook for
 * subclasses. selectIndex works through the buttons, while getSelectedIndex reads the slider.
 */
#pragma once

#include "gui/laf/VxCLAF_OscWaveButton.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/toolkit/IndexSelectorButtons.h"

#include <initializer_list>

// A row of N waveform segments bound to a choice parameter, drawn with the
// oscillator waveform button look. Subclasses name the segments and say what
// a value change does to their unit.
template <int N>
class WaveSegmentSelector : public IndexSelectorButtons<N>
{
public:
    using Base = IndexSelectorButtons<N>;

    WaveSegmentSelector (std::initializer_list<const char*> names, const char* idPrefix, float widthFactor)
        : segmentWidthFactor (widthFactor)
    {
        this->setUpButtons (names, idPrefix);
        for (auto& b : this->buttons)
        {
            b.setLookAndFeel (&waveLook.get());
            VxStyleProperties::writeNumber (b, "fontsize", 0.65);
            b.setTooltip ("Sets the waveform of the oscillator");
        }
        // A virtual call in a constructor stays in this class, so a subclass's own theming does
        // not run here.
        applyColourTheme();
    }

    ~WaveSegmentSelector() override
    {
        // The handler captures this, and the slider belongs to the base, which outlives this part
        // of the object. The buttons outlive waveLook in the same way, so they have to let go of
        // it here.
        this->indexSlider.onValueChange = nullptr;
        for (auto& b : this->buttons)
            b.setLookAndFeel (nullptr);
    }

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
    {
        Base::attachToParameter (state, id);
        // Set after the base has attached, so that this handler is the one left in place.
        this->indexSlider.onValueChange = [this] { valueChanged(); };
    }

    int getSelectedIndex() const
    {
        // The cast drops the fraction and the clamp keeps the result valid as a button index: with
        // N = 4, 2.9 gives 2 and 7 gives 3.
        return juce::jlimit (0, N - 1, (int) this->indexSlider.getValue());
    }

    void selectIndex (float value)
    {
        const int i = juce::jlimit (0, N - 1, (int) value);
        // A button that is already on is left alone, so no second notification goes out.
        if (! this->buttons[i].getToggleState())
            this->buttons[i].setToggleState (true, juce::sendNotificationSync);
    }

    void resized() override
    {
        for (int i = 0; i < N; ++i)
            this->buttons[i].setBounds (OscUnitControls::segmentBounds (i, N, this->getWidth(), 3, segmentWidthFactor, 0, 3,
                                                                        this->getHeight() - 6));
    }

    void applyColourTheme() override
    {
        for (auto& b : this->buttons)
        {
            VxStyleProperties::writeColour (b, "bgcolor", this->themeColour (3));
            b.setColour (juce::TextButton::buttonOnColourId, this->themeColour (24));
            b.setColour (juce::TextButton::buttonColourId, this->themeColour (3));
            b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff555555));
            b.setColour (juce::TextButton::textColourOnId, this->themeColour (24));
        }
        this->repaint();
    }

    juce::SharedResourcePointer<VxCLAF_OscWaveButton> waveLook;

protected:
    // After every change of the bound value.
    virtual void valueChanged() {}
    using Base::valueChanged;

private:
    float segmentWidthFactor;
};
