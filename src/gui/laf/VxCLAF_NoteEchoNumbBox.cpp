/*
 * Defines a number box purely by configuration: it fills in a Style and hands it to NumbBoxLook,
 * with no drawing code of its own.
 */
#include "gui/laf/VxCLAF_NoteEchoNumbBox.h"

// The lambda is called on the spot because the base is constructed before the body runs and needs
// the finished Style by then.
VxCLAF_NoteEchoNumbBox::VxCLAF_NoteEchoNumbBox()
    : NumbBoxLook ([] {
          NumbBoxLook::Style s;
          s.boxArea = NumbBoxLook::Style::Area::none;
          s.bar = false;
          s.text = NumbBoxLook::Style::TextRoutine::glyphPoints;
          s.face = "SemiBold";
          s.fontsize = 0.7;
          s.textWhenDisabled = true;
          s.dimTextWhenDisabled = true;
          // Only under the pointer, around the whole control.
          s.outlineWhen = NumbBoxLook::Style::OutlineWhen::hoveredAndEnabled;
          s.outlineArea = NumbBoxLook::Style::Area::whole;
          s.outline = NumbBoxLook::Style::Line::drawn;
          s.hoverColourId = juce::Slider::rotarySliderOutlineColourId;
          s.hoverWidth = 1.0f;
          return s;
      }())
{
}
