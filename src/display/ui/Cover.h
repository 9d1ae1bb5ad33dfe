#pragma once
// A veil over the whole screen while a panel or dialog is open: it dims what lies below, keeps
// touches from reaching it, and reports a tap on itself (which usually closes the panel).

#include <functional>

#include "display/stage/Quad.h"

class Cover : public Quad {
    Q_OBJECT
public:
    Cover(qreal width, qreal height, QColor color, qreal alpha, Node* parent = nullptr);

    // Called when a touch ends on the cover itself.
    void onTap(std::function<void()> handler) { tap_ = std::move(handler); }
    // Shown covers take touches; hidden ones take none.
    void show();
    void hide();

private:
    std::function<void()> tap_;
};
