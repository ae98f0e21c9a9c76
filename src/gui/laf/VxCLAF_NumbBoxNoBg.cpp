/*
 * Configures NumbBoxLook with fillBackground off and the other defaults kept.
 */
#include "gui/laf/VxCLAF_NumbBoxNoBg.h"

VxCLAF_NumbBoxNoBg::VxCLAF_NumbBoxNoBg()
    : NumbBoxLook ([] {
          NumbBoxLook::Style s;
          s.fillBackground = false;
          return s;
      }())
{
}
