#pragma once

#include "gui/toolkit/VxMidiFxPanelBase.h"
#include "models/MidiFxDataModelBase.h"

// What the MIDI-effect unit panels share: the data model, the unit state tree
// (the model's values, then power and minimise), the inset well, the frame of
// painting and colouring, and restoring control values from a unit tree.
class VxMidiFX_UnitPanel : public VxMidiFxPanelBase
{
public:
    VxMidiFX_UnitPanel (MidiFxDataModelBase* model, const juce::String& stateType);
    ~VxMidiFX_UnitPanel() override;

    void paint (juce::Graphics& g) override;

    void saveUnitState (juce::ValueTree& parent) override;
    std::unique_ptr<juce::XmlElement> getUnitState (const juce::String& presetName) override;

    // The unit tree as saveUnitState appends it.
    juce::ValueTree buildUnitTree();

    // The property as a number, read through its text; nothing when absent.
    static std::optional<double> readNumber (const juce::ValueTree& tree, const juce::Identifier& id);
    // Sets the slider from the property (with notification) when the tree has it.
    static void restoreSlider (juce::Slider& slider, const juce::ValueTree& tree, const juce::Identifier& id);
    // Sets the toggle from the property (on above 0.5, with notification) when the tree has it.
    static void restoreToggle (juce::Button& button, const juce::ValueTree& tree, const juce::Identifier& id);
    // Sets the slider to its parameter's default through the attachment.
    static void setToDefault (juce::Slider& slider, double value);

    MidiFxDataModelBase* dataModel = nullptr;
    juce::String unitStateType;
    juce::Path wellPath;

protected:
    // Identity every unit panel sets in its constructor.
    void setIdentity (const juce::String& title, const juce::String& extension, double factor);
    // Title label colours of every unit panel.
    void applyTitleColours();
    // Minimise off and power on, both with notification.
    void resetHeader();
    // Appended to the unit tree before the header keys (the velocity curve).
    virtual void addUnitChildren (juce::ValueTree& unitTree) { juce::ignoreUnused (unitTree); }

    int wellRole = 33;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_UnitPanel)
};
