/*
 * Configures NumbBoxLook and draws nothing itself: a lambda fills in a Style and hands it to the
 * base constructor. It runs before the base exists, so it must not touch this object.
 */
#include "gui/laf/VxCLAF_ArpNumbBox.h"

VxCLAF_ArpNumbBox::VxCLAF_ArpNumbBox()
    : NumbBoxLook ([] {
          NumbBoxLook::Style s;
          s.boxArea = NumbBoxLook::Style::Area::inner;
          s.boxColourId = juce::Slider::textBoxBackgroundColourId;
          s.barTrack = NumbBoxLook::Style::BarTrack::inset;
          s.barEdge = NumbBoxLook::Style::Line::drawn;
          s.centred = NumbBoxLook::Style::Centred::whenBipolar;
          s.centredValueShift = -1.0f;
          s.text = NumbBoxLook::Style::TextRoutine::glyphs;
          // The framework's rectangle outline, hover colour also while disabled.
          s.outlineArea = NumbBoxLook::Style::Area::inner;
          s.outline = NumbBoxLook::Style::Line::drawn;
          // The same colour id as the box itself, so recolouring the box through that id changes
          // the outline too.
          s.outlineColourId = juce::Slider::textBoxBackgroundColourId;
          s.fadeOutlineWhenDisabled = false;
          s.hoverNeedsEnabled = false;
          s.hoverColourId = juce::Slider::textBoxHighlightColourId;
          // Out of 255, so about 70 % opaque.
          s.hoverAlpha = 178;
          return s;
      }())
{
}
