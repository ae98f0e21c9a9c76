/*
 * Offers four segments and has the nearest enclosing OscUnitPanel, if any, refresh its enabled
 * states on each change.
 */
#include "gui/osc/OscTypeButton.h"

#include "gui/osc/OscUnitPanel.h"

OscTypeButton::OscTypeButton() : WaveSegmentSelector ({ "Saw", "Pulse", "Tri", "Sin" }, "OscType", 0.25f) {}

OscTypeButton::~OscTypeButton() = default;

void OscTypeButton::valueChanged()
{
    if (auto* unit = findParentComponentOfClass<OscUnitPanel>())
        unit->updateEnabledState();
}
