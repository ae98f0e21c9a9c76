/*
 * Creates one fresh folder per process and points the home environment variables at it. The first
 * call to folder() builds it, whether that comes from the static initializer here or from another
 * static object, and the accessors all read that one instance.
 */
#include "TemporaryHome.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
struct TemporaryHomeFolder
{
    TemporaryHomeFolder()
    {
        const char* tmp = std::getenv ("TMPDIR");
        // mkdtemp replaces the six X characters in place, so afterwards the pattern holds the real
        // path.
        std::string pattern = std::string (tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/torvin-test-home-XXXXXX";
        if (mkdtemp (pattern.data()) == nullptr)
            std::abort(); // never fall back to the real home
        path = pattern;

        const auto config = path + "/.config";
        std::filesystem::create_directories (config);
        setenv ("HOME", path.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
    }

    ~TemporaryHomeFolder()
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all (path, ignored);
    }

    std::string path;
};

TemporaryHomeFolder& folder()
{
    static TemporaryHomeFolder instance;
    return instance;
}

// Set up before main, ahead of anything that asks for the home folder.
[[maybe_unused]] const bool installed = (folder(), true);
} // namespace

namespace torvin_test
{
juce::File temporaryHome() { return juce::File (juce::String (folder().path)); }
juce::File temporaryConfigHome() { return temporaryHome().getChildFile (".config"); }
juce::File temporaryDocuments() { return temporaryHome().getChildFile ("Documents"); }
} // namespace torvin_test
