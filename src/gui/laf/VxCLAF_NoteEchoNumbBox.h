#pragma once

#include "gui/laf/NumbBoxLook.h"

// Flat number box of the note-echo step shifts; reads "fontsize".
class VxCLAF_NoteEchoNumbBox : public NumbBoxLook
{
public:
    VxCLAF_NoteEchoNumbBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_NoteEchoNumbBox)
};
