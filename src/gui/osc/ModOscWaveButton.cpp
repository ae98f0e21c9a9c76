/*
 * Offers three segments and passes each value change to the nearest enclosing ModOscUnitPanel, or
 * nowhere without one.
 */
#include "gui/osc/ModOscWaveButton.h"

#include "gui/osc/ModOscUnitPanel.h"

ModOscWaveButton::ModOscWaveButton() : WaveSegmentSelector ({ "Saw", "Pulse", "Tri" }, "ModOscWave", 0.33f) {}

ModOscWaveButton::~ModOscWaveButton() = default;

void ModOscWaveButton::valueChanged()
{
    if (auto* unit = findParentComponentOfClass<ModOscUnitPanel>())
        unit->secondWaveChanged();
}
