/*
 * Configures the shared number box drawing through a Style built before the base constructor runs;
 * fields not set here keep their defaults.
 */
#include "gui/laf/VxCLAF_RackFxNumbBox.h"

VxCLAF_RackFxNumbBox::VxCLAF_RackFxNumbBox()
    : NumbBoxLook ([] {
          NumbBoxLook::Style s;
          s.boxColourId = juce::Slider::textBoxBackgroundColourId;
          s.barTrack = NumbBoxLook::Style::BarTrack::inset;
          s.barEdge = NumbBoxLook::Style::Line::stroked;
          s.centred = NumbBoxLook::Style::Centred::whenBipolar;
          s.readsDispbi = true;
          // No outline while disabled.
          s.outlineWhen = NumbBoxLook::Style::OutlineWhen::enabled;
          s.outlineColourId = juce::Slider::textBoxBackgroundColourId;
          // Hovering switches the outline to a different colour at alpha 178 of 255, about 70 %.
          s.hoverColourId = juce::Slider::textBoxHighlightColourId;
          s.hoverAlpha = 178;
          return s;
      }())
{
}
