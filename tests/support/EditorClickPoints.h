#pragma once

// Points of the editor's design-size layout that the hosted-window tests
// click, each on the control named (a test of the editor's own window checks
// that they lie on them).
namespace torvin_test::editor_points
{
struct Point
{
    int x, y;
};

constexpr int designWidth = 1204, designHeight = 750;

constexpr Point keyboardPage { 45, 553 };     // bottom page selector: the keyboard page
constexpr Point settingsPage { 45, 646 };     // bottom page selector: SETTINGS
constexpr Point osc2Range36 { 674, 636 };     // settings page: OSC2 tune range "+/- 36"
constexpr Point velocityMonoPoly { 318, 601 }; // settings page: Velocity mono/poly switch
constexpr Point masterVolume { 684, 533 };    // keyboard page: master volume knob
constexpr Point masterLimit { 611, 525 };     // keyboard page: Limit
} // namespace torvin_test::editor_points
