#pragma once
// The app started headless and driven by keys: what has the focus, in which words, and the
// order Tab walks.

#include <QStringList>

#include "remote/RemoteFixture.h"
#include "display/focus/FocusManager.h"
#include "display/focus/FocusScope.h"

class KeysFixture : public RemoteFixture {
protected:
    static FocusManager& keys() { return *FocusManager::current(); }
    static FocusScope* scope() { return FocusManager::current()->activeScope(); }
    static Node* focused() { return FocusManager::current()->focusedNode(); }

    // "role: name" of the focused control, or "" when nothing has the focus.
    static QString focusedText() {
        FocusScope* s = scope();
        const auto t = s ? s->current() : std::nullopt;
        return t ? FocusTarget::roleName(t->role) + ": " + t->displayName() : QString();
    }

    static QRectF focusedRect() {
        FocusScope* s = scope();
        const auto t = s ? s->current() : std::nullopt;
        return t ? t->stageRect() : QRectF();
    }

    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        app().key(k, m);
        step();
    }

    // Tabs until the control of that "role: name" has the focus; false when Tab never gets there.
    bool tabTo(const QString& text) {
        for (int i = 0; i < 60; ++i) {
            if (focusedText() == text) return true;
            key(Qt::Key_Tab);
        }
        return false;
    }

    // The controls Tab walks, once round from the first in the scope's order: "role: name" each.
    QStringList tabOrder() {
        QList<const Node*> seen;
        QStringList out;
        for (int i = 0; i < 80; ++i) {
            key(Qt::Key_Tab);
            if (seen.contains(focused())) break;
            seen << focused();
            out << focusedText();
        }
        const auto all = scope() ? scope()->targets() : QList<FocusTarget>{};
        const qsizetype at = all.isEmpty() ? -1 : seen.indexOf(all.first().node.data());
        if (at > 0) out = out.mid(at) + out.mid(0, at);
        return out;
    }
};
