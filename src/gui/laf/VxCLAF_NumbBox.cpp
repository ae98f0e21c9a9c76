/*
 * Configures NumbBoxLook with fillLayer on and the other Style defaults kept.
 */
#include "gui/laf/VxCLAF_NumbBox.h"

VxCLAF_NumbBox::VxCLAF_NumbBox()
    : NumbBoxLook ([] {
          NumbBoxLook::Style s;
          s.fillLayer = true;
          return s;
      }())
{
}
