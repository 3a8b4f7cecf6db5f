/*
 * Checks how a command finds its handler and how the frame's panels are sized. Small targets
 * record which of them ran, so the order view, document, frame, application can be read from a
 * single string. Enablement follows the same route through update handlers, and the panel sizes
 * are compared with fixed tables.
 */
#include "app/CommandTarget.h"
#include "app/FrameLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Targets {
    CCommandTarget view, doc, frame, app;
    std::string ran;
    CommandRoute Route() { return {&view, &doc, &frame, &app}; }
    // The handler keeps a pointer to this object and to the name, so a Targets must stay where it
    // is and the names must be literals.
    void Handle(CCommandTarget& t, const char* name, int id) {
        t.OnCommand(id, [this, name] { ran = name; });
    }
};

TEST(CommandRoute, FirstTargetWithAHandlerRunsInViewDocumentFrameAppOrder) {
    Targets t;
    t.Handle(t.app, "app", 1);
    t.Handle(t.frame, "frame", 1);
    t.Handle(t.doc, "doc", 1);
    t.Handle(t.view, "view", 1);
    t.Handle(t.app, "app", 2);
    t.Handle(t.frame, "frame", 2);
    t.Handle(t.app, "app", 3);
    t.Handle(t.doc, "doc", 4);

    const std::pair<int, const char*> cases[] = {{1, "view"}, {2, "frame"}, {3, "app"}, {4, "doc"}};
    for (auto [id, who] : cases) {
        // Cleared so that an earlier name cannot pass for this one.
        t.ran.clear();
        EXPECT_TRUE(RouteCommand(t.Route(), id));
        EXPECT_EQ(t.ran, who) << id;
    }
    EXPECT_FALSE(RouteCommand(t.Route(), 99));
    // No active view: the route starts at the document.
    t.ran.clear();
    EXPECT_TRUE(RouteCommand({nullptr, &t.doc, &t.frame, &t.app}, 1));
    EXPECT_EQ(t.ran, "doc");
}

TEST(CommandRoute, UpdateHandlersDecideEnablement) {
    Targets t;
    t.Handle(t.view, "view", 1);
    t.doc.OnUpdateCommand(1, [](CCmdUI& ui) { ui.Enable(false); });
    t.frame.OnUpdateCommand(1, [](CCmdUI& ui) { ui.Enable(true); });

    // The first update handler along the route decides, even behind a command handler.
    CCmdUI ui(1);
    RouteUpdate(t.Route(), ui, true);
    EXPECT_FALSE(ui.m_bEnabled);

    // Without update handlers: a toolbar button follows the presence of a handler, a menu
    // item keeps the state it came with.
    t.Handle(t.app, "app", 2);
    struct Case {
        int id;
        bool toolbar;
        bool before;
        bool after;
    };
    // Command 2 has a handler in the application and command 3 has none, so only the toolbar cases
    // change their state.
    for (Case c : {Case{2, true, false, true}, Case{3, true, true, false}, Case{3, false, true, true},
                   Case{3, false, false, false}, Case{2, false, false, false}}) {
        CCmdUI u(c.id);
        u.Enable(c.before);
        RouteUpdate(t.Route(), u, c.toolbar);
        EXPECT_EQ(u.m_bEnabled, c.after) << c.id << " toolbar " << c.toolbar;
    }
}

TEST(FrameLayout, PanelSizesFromTheClientArea) {
    struct Case {
        int w, h;
        bool large;
        int secondTop, secondValue, treeHeight, firstValue;
    };
    // At width 551 one more pixel of height, 775 to 776, moves secondTop up by 1 but drops
    // treeHeight from 223 to 201. The large flag alters only treeHeight, 325 against 425.
    const Case cases[] = {
        {1200, 1000, true, 700, 450, 325, 750},
        {1200, 1000, false, 700, 450, 425, 750},
        {500, 600, true, 129, 117, 169, 250},
        {551, 775, false, 475, 450, 223, 101},
        {551, 776, false, 476, 450, 201, 101},
    };
    for (const Case& c : cases) {
        PanelSizes second = SecondPanelSizes(c.w, c.h);
        PanelSizes first = FirstPanelSizes(c.w, c.h, c.large);
        EXPECT_EQ(second.first, c.secondTop) << c.w << "x" << c.h;
        EXPECT_EQ(second.second, c.secondValue) << c.w << "x" << c.h;
        EXPECT_EQ(first.first, c.treeHeight) << c.w << "x" << c.h;
        EXPECT_EQ(first.second, c.firstValue) << c.w << "x" << c.h;
    }
}

} // namespace
