#pragma once

#include "engine/midifx/models/MidiFxScaleData.h"
#include "gui/toolkit/VxGuiBase.h"

// The scaler's map grid: twelve input columns, thirteen output rows counted
// from the root. Every change goes as scale map text into "scale_map" of the
// scale tree and into the scaler's model.
class MapEditor : public VxGuiBase
{
public:
    static constexpr int numColumns = 12;
    static constexpr int numRows = 13;
    static constexpr const char* defaultText = "SCALE:0 1 2 3 4 5 6 7 8 9 10 11";

    MapEditor (juce::ValueTree scaleTree, MidiFxScaleData* model);
    ~MapEditor() override;

    void setMapFromText (const juce::String& text);
    void storeMap();
    void setRoot (int root);
    void resetMap();
    juce::String getMapText() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;

    // The map as a text of twelve values (each limited to -1..12).
    static juce::String textFor (const std::array<int, numColumns>& map);
    static bool isBlackKey (int pitchClass) noexcept;

    juce::Colour selectionColour() const;

    std::array<int, numColumns> scaleMap { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    int root = 0;
    juce::Array<juce::Rectangle<double>> cells;
    std::array<double, numColumns> columnRight {};
    juce::Path gridPath, shadePath, selectionPath;
    juce::Colour gridColour { 0xff000000 };
    juce::ValueTree scaleState;
    MidiFxScaleData* scaleModel = nullptr;

private:
    juce::Rectangle<double> cell (int column, int row) const;
    void rebuildShading();
    void rebuildSelection();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapEditor)
};
