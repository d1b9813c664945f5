#pragma once

// Real mouse and keys on a box, through the surface that draws it: a part, the title or a point
// of the body is reached where the surface shows it.

#include <ctliif/ctliif.h>
#include <platform/control_surface.h>

#include <QTest>

namespace testing {

// A point of a box's surface, in the surface's pixels.
struct OnSurface
{
    QWidget* surface = nullptr;
    QPoint at;
};

// The middle of an area of a box: the title (CtlIif::kTitleArea) or a part (1 to 3).
inline OnSurface areaOf(const morvane::CtlIif* box, int area)
{
    return {box->surface(), box->areaRect(area).center() + box->pos()};
}
inline OnSurface titleOf(const morvane::CtlIif* box)
{
    return areaOf(box, morvane::CtlIif::kTitleArea);
}
// A point of the box in its own pixels.
inline OnSurface pointOf(const morvane::CtlIif* box, QPoint local)
{
    return {box->surface(), local + box->pos()};
}

inline void press(const OnSurface& p, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(p.surface, button, modifiers, p.at);
}
inline void release(const OnSurface& p, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseRelease(p.surface, button, modifiers, p.at);
}
inline void click(const OnSurface& p, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(p.surface, button, modifiers, p.at);
}
// The mouse moved over the point, as the user moves it: the box hears Enter and the moves.
inline void hover(const OnSurface& p)
{
    QTest::mouseMove(p.surface, p.at);
}
// A key typed while the box has the focus: its surface takes the window's keys for it.
inline void key(const morvane::CtlIif* box, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(box->surface(), key, modifiers);
}

// The box given the keys, wherever the focus is in the window.
inline morvane::CtlIif* focusedBox()
{
    auto* surface = qobject_cast<platform::ControlSurface*>(QApplication::focusWidget());
    return surface ? qobject_cast<morvane::CtlIif*>(surface->focusControl()) : nullptr;
}

} // namespace testing
