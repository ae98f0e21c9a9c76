#pragma once

// The rack's main panel above its content panel: keeps the viewport's
// scroll position across a relayout.
class VxRackMainHost
{
public:
    virtual ~VxRackMainHost() = default;
    virtual void storeScrollPosition() = 0;
};
