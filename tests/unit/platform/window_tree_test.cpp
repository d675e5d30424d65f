// The window tree shared by the backends without windows of the platform's
// own, as the in-memory backend carries it.
#include "platform/memory/memory_ui.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What each window held in its slot as it heard of its destruction.
std::vector<void*> heldAtDestroy;

ui::Result keepingProc(ui::WindowHandle window, const ui::Event& event) {
    if (event.kind == ui::EventKind::Destroy)
        heldAtDestroy.push_back(ui::userData(window));
    return event.kind == ui::EventKind::InitDialog ? 1 : 0;
}

ui::Result plainProc(ui::WindowHandle, const ui::Event&) {
    return 0;
}

// A window's state is its own to the end: its procedure still reaches it
// on Destroy, and nothing reaches it once the window is gone.
TEST(WindowTree, EachWindowKeepsThePointerItIsGivenUntilItGoes) {
    memory::reset();
    heldAtDestroy.clear();
    ASSERT_TRUE(ui::registerWindowClass("Tree", keepingProc));
    ui::WindowHandle frame = ui::createMainWindow("Tree", "", 300, 200);
    ui::WindowHandle pane = ui::createPane(frame, 1001, keepingProc, 0);
    ui::WindowHandle edit = ui::createControl(pane, ui::ControlKind::Edit, 4001, "", 0, 0, 0, 8, 8);
    EXPECT_EQ(ui::userData(pane), nullptr) << "nothing until set";
    int frameState = 0, paneState = 0, editState = 0;
    ui::setUserData(frame, &frameState);
    ui::setUserData(pane, &paneState);
    ui::setUserData(edit, &editState);
    ui::subclassControl(edit, plainProc);
    EXPECT_EQ(ui::userData(frame), &frameState);
    EXPECT_EQ(ui::userData(pane), &paneState);
    EXPECT_EQ(ui::userData(edit), &editState) << "subclassing leaves the slot alone";

    ui::destroyWindow(pane);
    EXPECT_EQ(heldAtDestroy, std::vector<void*>{&paneState});
    EXPECT_EQ(ui::userData(pane), nullptr);
    EXPECT_EQ(ui::userData(edit), nullptr);
    EXPECT_EQ(ui::userData(frame), &frameState);
    ui::setUserData(nullptr, &editState);
    EXPECT_EQ(ui::userData(nullptr), nullptr);
    memory::reset();
}

} // namespace
