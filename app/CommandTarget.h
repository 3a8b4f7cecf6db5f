#pragma once
// Command handlers by id, and the route that tries the active view, the document, the
// frame and the application in turn. The first target with a handler for an id runs it;
// the first target with an update handler decides the command's state.

#include <functional>
#include <map>
#include <string>
#include <vector>

// State of one command as its update handler leaves it.
struct CCmdUI {
    explicit CCmdUI(int id) : m_nID(id) {}
    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const std::string& text) { m_text = text; }
    // Why a disabled command is grayed, shown with it (tooltip, status bar).
    void SetWhy(const std::string& why) { m_why = why; }

    int m_nID;
    bool m_bEnabled = true;
    int m_nCheck = -1;       // -1: left alone
    std::string m_text;      // empty: left alone
    std::string m_why;       // empty: no reason given
};

class CCommandTarget {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    virtual ~CCommandTarget() = default;

    // A later registration under the same id does not replace the first one.
    void OnCommand(int id, Handler handler) { m_commands.emplace(id, std::move(handler)); }
    void OnUpdateCommand(int id, UpdateHandler handler) { m_updates.emplace(id, std::move(handler)); }

    bool HasCommandHandler(int id) const { return m_commands.count(id) != 0; }
    bool HasUpdateHandler(int id) const { return m_updates.count(id) != 0; }

    // Runs the handler; false when there is none.
    bool RunCommand(int id);
    bool RunUpdate(CCmdUI& ui);

private:
    std::map<int, Handler> m_commands;
    std::map<int, UpdateHandler> m_updates;
};

// Route order: active view, document, frame, application. Null entries are skipped.
using CommandRoute = std::vector<CCommandTarget*>;

// Runs the first handler along the route; false when no target has one.
bool RouteCommand(const CommandRoute& route, int id);

// Lets the first update handler along the route set ui. Without one, a toolbar button
// (disableIfNoHandler) is enabled exactly when a handler exists on the route, and a menu
// item keeps the state ui came with (its own grayed mark or enabled).
void RouteUpdate(const CommandRoute& route, CCmdUI& ui, bool disableIfNoHandler);

// True when some target of the route handles the command.
bool RouteHasHandler(const CommandRoute& route, int id);
