/*
 * Sets up a number box purely by configuration: the constructor picks the style and NumbBoxLook
 * receives it.
 */
#include "gui/laf/VxCLAF_VecXyNumbBox.h"

// The lambda runs at once, because the base class needs the finished style before this
// constructor's body starts.
VxCLAF_VecXyNumbBox::VxCLAF_VecXyNumbBox()
    : NumbBoxLook ([] {
          NumbBoxLook::Style s;
          s.boxArea = NumbBoxLook::Style::Area::none;
          s.barTrack = NumbBoxLook::Style::BarTrack::inset;
          s.barColourId = juce::Slider::trackColourId;
          s.barEdge = NumbBoxLook::Style::Line::stroked;
          s.centred = NumbBoxLook::Style::Centred::whenBipolarOrDispBipolar;
          s.text = NumbBoxLook::Style::TextRoutine::framework;
          s.layout = NumbBoxLook::Style::Layout::nameAndValue;
          s.nameMargin = 0.11f;
          return s;
      }())
{
}
