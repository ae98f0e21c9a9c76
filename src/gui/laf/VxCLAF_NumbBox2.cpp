/*
 * Configures NumbBoxLook to fill its layer, read "minval" and use the framework text routine.
 */
#include "gui/laf/VxCLAF_NumbBox2.h"

VxCLAF_NumbBox2::VxCLAF_NumbBox2()
    : NumbBoxLook ([] {
          NumbBoxLook::Style s;
          s.fillLayer = true;
          s.readsMinval = true;
          s.text = NumbBoxLook::Style::TextRoutine::framework;
          return s;
      }())
{
}
