/*
 * Does the work the effect panels have in common: painting the background and well, writing the
 * unit as a tree or XML, and reading control values back. saveUnitState and getUnitState both go
 * through buildUnitTree, so a session and a preset carry the same content. The restore helpers all
 * read through readNumber and set controls with notification, so listeners hear of each change.
 */
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"

VxMidiFX_UnitPanel::VxMidiFX_UnitPanel (MidiFxDataModelBase* model, const juce::String& stateType)
    : dataModel (model), unitStateType (stateType)
{
}

VxMidiFX_UnitPanel::~VxMidiFX_UnitPanel() = default;

void VxMidiFX_UnitPanel::setIdentity (const juce::String& title, const juce::String& extension, double factor)
{
    deletable = true;
    useMidiFxColours();
    presetExtension = extension;
    presetFolder.clear();
    titleLabel.setText (title, juce::dontSendNotification);
    widthFactor = factor;
}

void VxMidiFX_UnitPanel::applyTitleColours()
{
    titleLabel.setColour (juce::Label::backgroundColourId, themeColour (33));
    titleLabel.setColour (juce::Label::textColourId, themeColour (32).brighter (1.3f));
}

void VxMidiFX_UnitPanel::resetHeader()
{
    minimiseButton.setToggleState (false, juce::sendNotification);
    powerButton.setToggleState (true, juce::sendNotification);
}

void VxMidiFX_UnitPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (32));
    paintBackground (g);
    // Drawn over the background and under the drag highlight; an empty path means no well, as in a
    // minimised panel.
    if (! wellPath.isEmpty())
    {
        g.setColour (themeColour (wellRole));
        g.fillPath (wellPath);
    }
    paintDragHighlight (g);
}

juce::ValueTree VxMidiFX_UnitPanel::buildUnitTree()
{
    juce::ValueTree copy;
    if (dataModel != nullptr)
    {
        // The model writes its values into moduleState before the copy is taken. The copy is deep,
        // so the additions below leave the model's own tree alone.
        dataModel->writeToState();
        copy = dataModel->moduleState.createCopy();
    }
    if (! copy.isValid())
        copy = juce::ValueTree (unitStateType);
    addUnitChildren (copy);
    copy.setProperty (powerStateKey, powerButton.getToggleState(), nullptr);
    copy.setProperty (minimisedKey, minimiseButton.getToggleState(), nullptr);
    return copy;
}

void VxMidiFX_UnitPanel::saveUnitState (juce::ValueTree& parent)
{
    parent.appendChild (buildUnitTree(), nullptr);
}

std::unique_ptr<juce::XmlElement> VxMidiFX_UnitPanel::getUnitState (const juce::String& presetName)
{
    auto xml = buildUnitTree().createXml();
    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> (unitStateType);
    xml->setAttribute ("presetname", presetName);
    return xml;
}

std::optional<double> VxMidiFX_UnitPanel::readNumber (const juce::ValueTree& tree, const juce::Identifier& id)
{
    if (! tree.hasProperty (id))
        return std::nullopt;
    // Going through float drops extra digits: "0.7" returns as 0.699999988. Text without a number
    // gives 0, as does a non-finite value, and both still count as present.
    const double v = (double) (float) tree.getProperty (id).toString().getDoubleValue();
    return std::isfinite (v) ? v : 0.0;
}

void VxMidiFX_UnitPanel::restoreSlider (juce::Slider& slider, const juce::ValueTree& tree, const juce::Identifier& id)
{
    if (auto v = readNumber (tree, id))
        slider.setValue (*v, juce::sendNotificationSync);
}

void VxMidiFX_UnitPanel::restoreToggle (juce::Button& button, const juce::ValueTree& tree, const juce::Identifier& id)
{
    if (auto v = readNumber (tree, id))
        button.setToggleState (*v > 0.5, juce::sendNotification);
}

void VxMidiFX_UnitPanel::setToDefault (juce::Slider& slider, double value)
{
    // Synchronous, so listeners have run when this returns. A value the slider already has sends
    // nothing.
    slider.setValue (value, juce::sendNotificationSync);
}
