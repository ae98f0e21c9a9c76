/*
 * Ignores both arguments, so the synthesiser's sound check passes unconditionally.
 */
#include "engine/voice/TorvinSound.h"

bool TorvinSound::appliesToNote (int)
{
    return true;
}

bool TorvinSound::appliesToChannel (int)
{
    return true;
}
