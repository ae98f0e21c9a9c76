/*
 * Configures the shared number box drawing and adds no drawing of its own.
 */
#include "gui/laf/VxCLAF_PnameNumbBox.h"

// The lambda fills in a Style before the base constructor runs, so the base receives the complete
// set at once; fields not named here keep their defaults.
VxCLAF_PnameNumbBox::VxCLAF_PnameNumbBox()
    : NumbBoxLook ([] {
          NumbBoxLook::Style s;
          s.fillBackground = false;
          s.boxColourId = juce::Slider::textBoxBackgroundColourId;
          s.barTrack = NumbBoxLook::Style::BarTrack::inset;
          s.barColourId = juce::Slider::trackColourId;
          s.centred = NumbBoxLook::Style::Centred::whenBipolar;
          s.noBarAtMinimum = true;
          s.layout = NumbBoxLook::Style::Layout::nameAndValue;
          s.nameMargin = 0.03f;
          s.readsFontface = true;
          return s;
      }())
{
}
