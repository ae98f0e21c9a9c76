// Every parameter of a unit is bound to a control of its panel: moving the
// parameter from the host moves the control, and moving the control back
// moves the parameter back.

#include "gui/midifxunits/MidiFxUnitFixture.h"

namespace
{
// Reads and moves a slider or a button through one number, with a button counting as 0 or 1. The
// component is not owned and must outlive this.
struct Control
{
    juce::Component* component;

    double get() const
    {
        if (auto* s = dynamic_cast<juce::Slider*> (component))
            return s->getValue();
        if (auto* b = dynamic_cast<juce::Button*> (component))
            return b->getToggleState() ? 1.0 : 0.0;
        return 0.0;
    }

    // Both branches notify, because a silent change would never reach the parameter attached to
    // the control.
    void set (double v) const
    {
        if (auto* s = dynamic_cast<juce::Slider*> (component))
            s->setValue (v, juce::sendNotificationSync);
        else if (auto* b = dynamic_cast<juce::Button*> (component))
            b->setToggleState (v > 0.5, juce::sendNotification);
    }
};

// Goes through all levels, since many controls sit inside composite children, and it also looks
// inside a control it has just added.
void collect (juce::Component& parent, std::vector<Control>& out)
{
    for (auto* c : parent.getChildren())
    {
        if (dynamic_cast<juce::Slider*> (c) != nullptr || dynamic_cast<juce::Button*> (c) != nullptr)
            out.push_back ({ c });
        collect (*c, out);
    }
}

using MidiFxUnitPanels = torvin_test::MidiFxUnitFixture;
} // namespace

TEST_F (MidiFxUnitPanels, EveryParameterOfEachUnitIsBoundBothWays)
{
    for (auto& [panel, prefix] : panels())
    {
        const auto ids = parameterIds (prefix);
        ASSERT_FALSE (ids.isEmpty()) << prefix;
        std::vector<Control> controls;
        collect (*panel, controls);

        for (auto& id : ids)
        {
            SCOPED_TRACE (id.toStdString());
            auto* p = state().getParameter (id);
            std::vector<double> before;
            // The positions are taken again for each parameter, so a change left by an earlier one
            // is not mistaken for this one's.
            for (auto& c : controls)
                before.push_back (c.get());

            const float v0 = p->getValue();
            // Jumps to the far end of the range, for instance from 0.3 to 1 or from 0.5 to 0, so
            // that even a switch changes.
            const float v1 = v0 < 0.5f ? 1.0f : 0.0f;
            p->setValueNotifyingHost (v1);

            const Control* bound = nullptr;
            for (size_t i = 0; i < controls.size(); ++i)
                if (std::abs (controls[i].get() - before[i]) > 1.0e-9)
                {
                    // The first control that moved is taken as the bound one and put back to its
                    // old position. No messages are delivered in between, so both directions have
                    // to work within the call.
                    bound = &controls[i];
                    controls[i].set (before[i]);
                    break;
                }
            ASSERT_NE (bound, nullptr) << "no control of its panel follows the parameter";
            EXPECT_NEAR (p->getValue(), v0, 1.0e-4) << "moving the control did not move the parameter";
            // Puts back the exact start value, as the way through the control may differ within
            // the tolerance.
            p->setValueNotifyingHost (v0);
        }
    }
}
