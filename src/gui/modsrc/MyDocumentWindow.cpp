/*
 * Sets up a resizable, non-native window that leaves closing to its owner through onClose.
 */
#include "gui/modsrc/MyDocumentWindow.h"

// The final false keeps the window off the desktop; the owner has to place it.
MyDocumentWindow::MyDocumentWindow()
    : juce::DocumentWindow ("Test", juce::Colours::black, juce::DocumentWindow::closeButton, false)
{
    setComponentID ("floatmodwndw");
    setDraggable (true);
    setUsingNativeTitleBar (false);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, true);
    setResizable (true, false);
    setWantsKeyboardFocus (false);
}

void MyDocumentWindow::closeButtonPressed()
{
    if (onClose != nullptr)
        onClose();
}

bool MyDocumentWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::backspaceKey)
        closeButtonPressed();
    // Backspace is also reported as unhandled, so it travels on.
    return false;
}
