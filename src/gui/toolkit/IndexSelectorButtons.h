#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_DispFlatButton.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// A row of Count flat radio buttons that set an index 0 .. Count - 1 of one
// parameter through a hidden slider. A click sets the parameter; a change of
// the parameter (automation, preset) lights its button on a 100 ms tick.
template <int Count>
class IndexSelectorButtons : public VxGuiBase
{
public:
    static constexpr int buttonCount = Count;

    ~IndexSelectorButtons() override
    {
        stopTimer (0);
        attachment.reset();
        indexSlider.removeListener (this);
        for (auto& b : buttons)
            b.setLookAndFeel (nullptr);
    }

    void buttonClicked (juce::Button* b) override
    {
        if (b == nullptr || ! b->getToggleState())
            return;
        const int idx = b->getProperties()["index"].toString().getIntValue();
        if (idx != selectedIndex && idx >= 0)
        {
            selectedIndex = idx;
            indexSlider.setValue (idx, juce::sendNotificationSync);
        }
    }

    void sliderValueChanged (juce::Slider*) override { startTimer (0, 100); }

    void timerCallback (int) override
    {
        // One tick after the last change of the value.
        stopTimer (0);
        const int v = (int) indexSlider.getValue();
        if (v != selectedIndex && juce::isPositiveAndBelow (v, buttonCount))
        {
            selectedIndex = v;
            buttons[v].setToggleState (true, juce::dontSendNotification);
        }
    }

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
    {
        attachment.reset();
        if (state.getParameter (id) != nullptr)
            attachment = std::make_unique<VxSliderAttachment> (state, id, indexSlider);
        for (auto& b : buttons)
            b.setParameterId (id);
        selectedIndex = juce::jlimit (0, buttonCount - 1, (int) indexSlider.getValue());
        buttons[selectedIndex].setToggleState (true, juce::dontSendNotification);
    }

    juce::SharedResourcePointer<VxCLAF_DispFlatButton> buttonLook;
    int selectedIndex = 0;
    juce::Slider indexSlider;
    MappableButton buttons[(size_t) Count];
    std::unique_ptr<VxSliderAttachment> attachment;

protected:
    // Radio buttons with connected inner edges, each reporting its index;
    // the hidden slider carries the parameter.
    void setUpButtons (const juce::StringArray& labels, const juce::String& sliderName)
    {
        for (int j = 0; j < buttonCount; ++j)
        {
            auto& b = buttons[j];
            addAndMakeVisible (b);
            b.setRadioGroupId (1000);
            b.setLookAndFeel (&buttonLook.get());
            b.setClickingTogglesState (true);
            b.setButtonText (labels[j]);
            b.getProperties().set ("index", j);
            b.onClick = [this, &b] { buttonClicked (&b); };
        }

        buttons[0].setConnectedEdges (juce::Button::ConnectedOnRight);
        buttons[buttonCount - 1].setConnectedEdges (juce::Button::ConnectedOnLeft);
        for (int j = 1; j < buttonCount - 1; ++j)
            buttons[j].setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

        indexSlider.setName (sliderName);
        indexSlider.addListener (this);
        indexSlider.setSliderStyle (juce::Slider::LinearHorizontal);
        indexSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    }
};
