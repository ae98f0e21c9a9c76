#pragma once

// Which response a display takes: the one an engine published when it is
// new, or, when the unit's settings changed without an engine answering
// (none runs), the response of the settings themselves. Keeps the settings
// the shown response answers. The display passes how to read what the engine
// published (false when it never published), how to work out the settings'
// own response, and how to read the settings.
template <typename Settings>
class PublishedResponse
{
public:
    // The engine's last response whether or not it is new, else the settings' own.
    template <typename Read, typename FromSettings, typename CurrentSettings>
    void takeLatest (Read&& read, FromSettings&& fromSettings, CurrentSettings&& settings)
    {
        if (! read())
            fromSettings();
        seen = settings();
    }

    // Takes what is new, given whether the engine published since the last
    // take; false when nothing is.
    template <typename Read, typename FromSettings, typename CurrentSettings>
    bool takeNew (bool published, Read&& read, FromSettings&& fromSettings, CurrentSettings&& settings)
    {
        if (published)
        {
            takeLatest (read, fromSettings, settings);
            return true;
        }
        if (settings() == seen)
            return false;
        fromSettings();
        seen = settings();
        return true;
    }

private:
    Settings seen {};
};
