#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

// Base of every look-and-feel of the editor, and the framework default while
// an editor is open: resolves the face names "Medium", "SemiBold", "Bold",
// "Black", "Logo" and "Numb" (anything else: Regular) to the embedded
// typefaces and draws the framework's shared surfaces (menus, alerts, file
// browser, bubbles, call-out boxes, scrollbars, window title bars).
// One instance per class, held through juce::SharedResourcePointer.
class VxCLAF_Base : public juce::LookAndFeel_V4
{
public:
    // Colour ids that the openers of a call-out box set on the box.
    enum CallOutColourIds
    {
        callOutFillColourId = 0x1000AF0,
        callOutOutlineColourId = 0x1000AF1
    };

    VxCLAF_Base();
    ~VxCLAF_Base() override;

    // The embedded typeface for a face name (exact, case-sensitive); created
    // on first request and kept until shutdown.
    static juce::Typeface::Ptr getEmbeddedTypeface (const juce::String& faceName);
    // A font in the embedded face of that name, height in pixels. A style
    // flag set on it afterwards drops the face (the framework looks it up
    // again by family name, which no face name matches); the face name alone
    // picks the face, bold or not.
    static juce::Font makeFont (const juce::String& faceName, float height);

    // One line of text in the named face at rectangle height x heightFactor,
    // fitted into the rectangle (squeezed down to half width at most).
    static void createFittedTextPath (juce::Path& path, const juce::String& text, const juce::String& faceName,
                                      juce::Rectangle<float> area, float heightFactor,
                                      juce::Justification justification);
    static void drawFittedText (juce::Graphics& g, const juce::String& text, const juce::String& faceName,
                                juce::Rectangle<float> area, float heightFactor, juce::Colour colour,
                                juce::Justification justification, bool onPixelGrid = false);

    // One line of text laid out as glyphs in `font`, fitted into the area
    // (squeezed down to minimumScale of its width before it is cut), filled
    // as a path in `colour`.
    static void fillFittedText (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                                juce::Rectangle<float> area, juce::Justification justification,
                                float minimumScale, juce::Colour colour, bool onPixelGrid = false);

    // The shift, under half a pixel each way, that lays a small filled shape
    // best onto the pixel grid: its most covered pixel covered most (a stroke
    // thinner than a pixel then fills one row or column nearly whole instead
    // of two in part). The texts drawn `onPixelGrid` above are moved so.
    static juce::AffineTransform pixelGridShift (const juce::Path& path);

    // scrollbar
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    // look-and-feel
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // file browser
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file, const juce::String& filename,
                             juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

    // bubble
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    // alert window
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // popup menu
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    // slider
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

    // document window
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    // call-out box
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;

    // lasso
    void drawLasso (juce::Graphics&, juce::Component&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_Base)
};
