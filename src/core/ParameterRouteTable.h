#pragma once

#include "models/ParameterModel.h"
#include "params/ParameterTable.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Row -> the data model that takes the row's changes and the position of the
// row's id in that model's id list, worked out once from the id lists so that
// a change needs no search. Models are added in routing order; a row goes to
// the first model whose list holds its id. A few rows also carry an action
// that the processor takes itself.
class ParameterRouteTable
{
public:
    enum class Action : uint8_t
    {
        none,
        voiceSettings,
        modSource1,
        modSource2,
        bypassAudioFx,
        bypassMidiFx
    };

    // The model and the position of the row's id in its list.
    struct Route
    {
        ParameterModel* model = nullptr;
        int index = -1;
        Action action = Action::none;

        bool hasModel() const noexcept { return index >= 0; }
    };

    ParameterRouteTable() = default;

    // Starts over with the rows of `table`, none of them routed.
    void reset (const ParameterTable& table);

    // Routes every row whose id the model lists and that no earlier model took.
    void addModel (ParameterModel& model);

    // Rows outside the table are ignored.
    void setAction (int row, Action action) noexcept;

    // A row outside the table has an empty route.
    const Route& operator[] (int row) const noexcept;

    // Hands the value to the row's model by position and returns the row's
    // action; a row outside the table changes nothing.
    Action apply (int row, float value) const;

    // An id that is no catalogue row: offered to the models' lists in the
    // order they were added, searching each. Returns whether a model took it.
    bool applyById (const juce::String& id, float value) const;

private:
    static void dispatch (const Route& route, float value);

    std::array<Route, ParameterTable::numRows> routes {};
    std::vector<ParameterModel*> models;
    // Row of each catalogue id, for building only.
    std::unordered_map<juce::String, int> rowsOfIds;
    static const Route emptyRoute;

    JUCE_DECLARE_NON_COPYABLE (ParameterRouteTable)
};
