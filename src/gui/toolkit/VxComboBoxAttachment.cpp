/*
 * Binds the item index of a combo box to a parameter, with the items spread evenly over the
 * normalised range. setSelection turns a parameter value into an index, and comboBoxChanged turns
 * a chosen index back into a value. The ignoreCallbacks flag keeps the first from triggering the
 * second.
 */
#include "VxComboBoxAttachment.h"

VxComboBoxAttachment::VxComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                            juce::ComboBox& box)
    : comboBox (box)
{
    auto* param = state.getParameter (parameterId);
    if (param == nullptr)
    {
        jassertfalse;
        return;
    }

    attachment = std::make_unique<FrameParameterAttachment> (*param, [this] (float v) { setSelection (v); },
                                                             state.undoManager);
    attachment->sendInitialUpdate();
    comboBox.addListener (this);
}

VxComboBoxAttachment::~VxComboBoxAttachment()
{
    comboBox.removeListener (this);
}

void VxComboBoxAttachment::setSelection (float value)
{
    const auto normalised = attachment->getParameter().convertTo0to1 (value);
    // With 5 items, a normalised 0.6 gives 2.4 and selects index 2.
    const auto index = juce::roundToInt (normalised * (float) (comboBox.getNumItems() - 1));
    if (index == comboBox.getSelectedItemIndex())
        return;

    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void VxComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks || attachment == nullptr)
        return;

    const auto numItems = comboBox.getNumItems();
    const auto selected = (float) comboBox.getSelectedItemIndex();
    // Index 2 of 5 items gives 0.5. A single item would divide by zero, so lists of one or none
    // map to 0.
    const auto normalised = numItems > 1 ? selected / (float) (numItems - 1) : 0.0f;
    attachment->setValueAsCompleteGesture (attachment->getParameter().convertFrom0to1 (normalised));
}
