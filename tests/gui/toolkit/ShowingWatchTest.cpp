#include <gtest/gtest.h>

#include "engine/fx/models/FxFormantData.h"
#include "gui/fxrack/VxRackFx_FormantPanel.h"
#include "gui/osc/PdOscDisp.h"
#include "gui/toolkit/ShowingWatch.h"
#include "gui/vecosc/VecOsc_PathPanel.h"
#include "gui/vecosc/VecOsc_XyPanel.h"
#include "models/OscData.h"
#include "models/SynthGlobalData.h"

#include <vector>

// Shown while the watched component and all its parents are visible; every
// change, the parents' included, is told once.
TEST (ShowingWatch, FollowsTheVisibilityOfEveryParent)
{
    juce::Component outer, inner, watched;
    std::vector<bool> told;
    ShowingWatch watch (watched, [&] (bool shown) { told.push_back (shown); });
    EXPECT_FALSE (watch.isShown());

    outer.setVisible (true);
    outer.addAndMakeVisible (inner);
    inner.addAndMakeVisible (watched);
    EXPECT_TRUE (watch.isShown());

    inner.setVisible (false);
    EXPECT_FALSE (watch.isShown());
    outer.setVisible (false);
    inner.setVisible (true); // the outer one still hides it
    EXPECT_FALSE (watch.isShown());
    outer.setVisible (true);
    EXPECT_TRUE (watch.isShown());

    // Moved under a hidden parent, then out of every parent.
    juce::Component hidden;
    hidden.addChildComponent (watched);
    EXPECT_FALSE (watch.isShown());
    hidden.removeChildComponent (&watched);
    EXPECT_TRUE (watch.isShown());

    EXPECT_EQ (told, (std::vector<bool> { true, false, true, false, true }));
}

// The displays' showing check gives what the framework's does, in a window and
// out of one, for every change of the tree between two calls.
TEST (ShowingWatch, IsShowingAnswersAsTheFramework)
{
    juce::Component window, page, display;
    window.setBounds (0, 0, 200, 100);
    window.addAndMakeVisible (page);
    page.addAndMakeVisible (display);
    const auto same = [&] (const char* what)
    {
        for (auto* c : { &window, &page, &display })
            EXPECT_EQ (ShowingWatch::isShowing (*c), c->isShowing()) << what;
    };
    same ("no window");
    EXPECT_FALSE (ShowingWatch::isShowing (display));

    window.addToDesktop (0);
    window.setVisible (true);
    same ("shown in a window");
    EXPECT_TRUE (ShowingWatch::isShowing (display));
    page.setVisible (false);
    same ("a hidden parent");
    page.setVisible (true);
    display.setVisible (false);
    same ("hidden itself");
    display.setVisible (true);
    window.setVisible (false);
    same ("a hidden window");
    window.setVisible (true);
    same ("shown again");
    window.removeFromDesktop();
    same ("out of the window");
}

// Displays that poll what the engine publishes poll only while they can be
// seen; shown again, they take what came in the meantime at once.
TEST (ShowingWatch, DisplaysPollOnlyWhileShown)
{
    juce::Component page;
    page.setVisible (true);

    OscData oscData;
    PdOscDisp pd (&oscData);
    page.addAndMakeVisible (pd);
    EXPECT_TRUE (pd.isTimerRunning (PdOscDisp::pollTimer));
    page.setVisible (false);
    EXPECT_FALSE (pd.isTimerRunning (PdOscDisp::pollTimer));

    oscData.units[0].pdDisplayX.store (0.25f);
    oscData.pdDisplayChanged.store (true);
    page.setVisible (true);
    EXPECT_TRUE (pd.isTimerRunning (PdOscDisp::pollTimer));
    EXPECT_FALSE (oscData.pdDisplayChanged.load());
    EXPECT_FLOAT_EQ (pd.shapes[0].x, 0.25f);
    page.removeChildComponent (&pd);

    FxFormantData formant;
    VxRackFx_FormantPanel unit (&formant);
    EXPECT_FALSE (unit.isTimerRunning (0));
    page.addAndMakeVisible (unit);
    EXPECT_TRUE (unit.isTimerRunning (0));
    unit.setVisible (false);
    EXPECT_FALSE (unit.isTimerRunning (0));
}

// The vector pad and the path panel poll the voices' positions (timer 2)
// only while they can be seen.
TEST (ShowingWatch, VectorPanelsPollOnlyWhileShown)
{
    OscData oscData;
    SynthGlobalData synth;
    VecOsc_XyPanel pad (&oscData);
    VecOsc_PathPanel path (&synth, &oscData);
    const std::pair<const char*, VxGuiBase*> panels[] = { { "pad", &pad }, { "path", &path } };

    for (const auto& [name, panel] : panels)
    {
        juce::Component page;
        EXPECT_FALSE (panel->isTimerRunning (2)) << name;
        page.setVisible (true);
        page.addAndMakeVisible (*panel);
        EXPECT_TRUE (panel->isTimerRunning (2)) << name;
        page.setVisible (false);
        EXPECT_FALSE (panel->isTimerRunning (2)) << name;
        page.setVisible (true);
        EXPECT_TRUE (panel->isTimerRunning (2)) << name;
        panel->setVisible (false);
        EXPECT_FALSE (panel->isTimerRunning (2)) << name;
        page.removeChildComponent (panel);
    }
}
