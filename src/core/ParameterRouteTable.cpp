/*
 * Builds the row-to-model lookup and then delivers parameter values through it. reset must come
 * first: addModel finds rows only through the ids stored there, and reset also clears the models
 * and actions set earlier. Models are held as plain pointers, so they must outlive the table's use
 * of them.
 */
#include "core/ParameterRouteTable.h"

const ParameterRouteTable::Route ParameterRouteTable::emptyRoute {};

void ParameterRouteTable::reset (const ParameterTable& table)
{
    routes.fill ({});
    models.clear();
    rowsOfIds.clear();

    const int numRows = juce::jmin (table.parameterIds.size(), ParameterTable::numRows);
    rowsOfIds.reserve ((size_t) numRows);

    // With the ids A, B, A, the map holds A at 0 and B at 1, so row 2 stays unrouted.
    for (int row = 0; row < numRows; ++row)
        rowsOfIds.emplace (table.parameterIds[row], row);   // keeps the first row of an id
}

void ParameterRouteTable::addModel (ParameterModel& model)
{
    models.push_back (&model);
    const auto& ids = model.getParameterIds();

    for (int index = 0; index < ids.size(); ++index)
    {
        const auto found = rowsOfIds.find (ids[index]);

        // Taken rows keep their model, and a repeated id its first position.
        if (found == rowsOfIds.end() || routes[(size_t) found->second].hasModel())
            continue;

        auto& route = routes[(size_t) found->second];
        route.model = &model;
        route.index = index;
    }
}

void ParameterRouteTable::setAction (int row, Action action) noexcept
{
    if (juce::isPositiveAndBelow (row, ParameterTable::numRows))
        routes[(size_t) row].action = action;
}

const ParameterRouteTable::Route& ParameterRouteTable::operator[] (int row) const noexcept
{
    return juce::isPositiveAndBelow (row, ParameterTable::numRows) ? routes[(size_t) row] : emptyRoute;
}

ParameterRouteTable::Action ParameterRouteTable::apply (int row, float value) const
{
    // A row out of range yields the empty route, whose null model makes dispatch do nothing.
    const auto& route = (*this)[row];
    dispatch (route, value);
    return route.action;
}

bool ParameterRouteTable::applyById (const juce::String& id, float value) const
{
    for (auto* model : models)
    {
        // indexOf gives -1 for an id the model does not list, which hasModel then rejects.
        const Route route { model, model->getParameterIds().indexOf (id) };

        if (route.hasModel())
        {
            dispatch (route, value);
            return true;
        }
    }

    return false;
}

void ParameterRouteTable::dispatch (const Route& route, float value)
{
    if (route.model != nullptr)
        route.model->parameterChangedAt (route.index, value);
}
