#pragma once

#include "gui/toolkit/VxSlider.h"

// The knob and number box bound to a parameter: a right click opens the
// MIDI-learn window for `parameterId`, dragged values snap to `snapCentre`
// inside [snapLow, snapHigh) while `snapEnabled`, and any change of one of the
// three modulation values repaints the knob.
class FxKnob : public VxSlider,
               public juce::Value::Listener
{
public:
    explicit FxKnob (TextEntryBoxPosition textBox = TextBoxLeft);
    ~FxKnob() override;

    void mouseDown (const juce::MouseEvent& e) override;
    double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;
    void valueChanged (juce::Value& value) override;
    using VxSlider::valueChanged;

    void setParameterId (const juce::String& id) { parameterId = id; }
    const juce::String& getParameterId() const noexcept { return parameterId; }

    bool snapEnabled = false;
    double snapCentre = 0.5;
    juce::String parameterId;
    double snapLow = 0.49;
    double snapHigh = 0.51;
    juce::Value modulationValues[3];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxKnob)
};
