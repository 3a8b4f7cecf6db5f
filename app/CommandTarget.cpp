/*
 * Dispatches commands along a route: each target is tried in order, and the search ends at the
 * first one that has a handler, which hides those of later targets.
 */
#include "app/CommandTarget.h"

bool CCommandTarget::RunCommand(int id) {
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    // A copy: the handler may register or replace handlers while it runs.
    Handler handler = it->second;
    handler();
    return true;
}

bool CCommandTarget::RunUpdate(CCmdUI& ui) {
    auto it = m_updates.find(ui.m_nID);
    if (it == m_updates.end())
        return false;
    UpdateHandler handler = it->second;
    handler(ui);
    return true;
}

bool RouteCommand(const CommandRoute& route, int id) {
    for (CCommandTarget* target : route)
        if (target && target->RunCommand(id))
            return true;
    // Reached only when no target had a handler; one that ran but changed nothing still ends the
    // search.
    return false;
}

bool RouteHasHandler(const CommandRoute& route, int id) {
    for (CCommandTarget* target : route)
        if (target && target->HasCommandHandler(id))
            return true;
    return false;
}

void RouteUpdate(const CommandRoute& route, CCmdUI& ui, bool disableIfNoHandler) {
    for (CCommandTarget* target : route)
        if (target && target->RunUpdate(ui))
            return;
    // This only looks a handler up and does not run it.
    if (disableIfNoHandler)
        ui.Enable(RouteHasHandler(route, ui.m_nID));
}
