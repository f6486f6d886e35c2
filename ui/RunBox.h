#pragma once
// A help or information box opened over the window that asked for it.

#include <QWidget>

#include <memory>

// Opens a `Box` over `owner` and waits until it is closed; the owner is then
// drawn anew where the box covered it.
template <typename Box> void RunBoxOver(QWidget* owner)
{
    auto box = std::make_unique<Box>(owner);
    box->Execute();
    box.reset();
    owner->update();
}
