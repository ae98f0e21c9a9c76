/*
 * Configures the shared number box drawing for a name beside its box, without drawing anything
 * itself.
 */
#include "gui/laf/VxCLAF_RackFxLeftLabelNumbBox.h"

VxCLAF_RackFxLeftLabelNumbBox::VxCLAF_RackFxLeftLabelNumbBox()
    : NumbBoxLook ([] {
          NumbBoxLook::Style s;
          // Box, bar track and outline are all set to the right part; change them together, or
          // they no longer line up.
          s.boxArea = NumbBoxLook::Style::Area::rightPart;
          s.barTrack = NumbBoxLook::Style::BarTrack::rightPart;
          s.barAlpha = 76;
          s.layout = NumbBoxLook::Style::Layout::labelLeft;
          s.face = "SemiBold";
          s.fontsize = 0.75;
          // Hover colour and plain colour also while disabled, 1.0 wide.
          s.outlineArea = NumbBoxLook::Style::Area::rightPart;
          s.fadeOutlineWhenDisabled = false;
          s.hoverNeedsEnabled = false;
          s.hoverColourId = juce::Slider::textBoxHighlightColourId;
          // Alpha on the 0 to 255 scale, about 70 %.
          s.hoverAlpha = 178;
          s.hoverWidth = 1.0f;
          return s;
      }())
{
}
