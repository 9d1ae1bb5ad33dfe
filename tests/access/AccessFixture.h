#pragma once
// The app started headless with its view, read through Qt's accessibility interfaces as a
// screen reader would read it: the view's children and what each says about itself.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QStringList>

#include "keys/KeysFixture.h"
#include "display/access/AccessBridge.h"
#include "text/Translator.h"

class AccessFixture : public KeysFixture {
protected:
    void SetUp() override {
        KeysFixture::SetUp();
        startApp();
        app().showView();
        step();
    }

    static QAccessibleInterface* view() {
        return QAccessible::queryAccessibleInterface(AccessBridge::current()->stage()->view());
    }

    // "role: name" of a role in the words of Qt's own names, e.g. "PushButton: Help".
    static QString line(QAccessibleInterface* i) {
        if (!i) return QStringLiteral("(none)");
        return QString::fromLatin1(roleWord(i->role())) + QStringLiteral(": ") + i->text(QAccessible::Name);
    }
    static const char* roleWord(QAccessible::Role role) {
        switch (role) {
        case QAccessible::PushButton: return "button";
        case QAccessible::CheckBox: return "check box";
        case QAccessible::RadioButton: return "radio";
        case QAccessible::ListItem: return "item";
        case QAccessible::Slider: return "slider";
        case QAccessible::Dial: return "dial";
        case QAccessible::EditableText: return "text";
        case QAccessible::Dialog: return "dialog";
        case QAccessible::StatusBar: return "status";
        default: return "other";
        }
    }

    // Every interface under `root` (not itself), depth first.
    static QList<QAccessibleInterface*> all(QAccessibleInterface* root) {
        QList<QAccessibleInterface*> out;
        for (int i = 0; root && i < root->childCount(); ++i) {
            QAccessibleInterface* c = root->child(i);
            if (!c) continue;
            out << c << all(c);
        }
        return out;
    }
    static QStringList lines(QAccessibleInterface* root) {
        QStringList out;
        for (QAccessibleInterface* i : all(root)) out << line(i);
        return out;
    }
    static QAccessibleInterface* find(const QString& wanted) {
        for (QAccessibleInterface* i : all(view()))
            if (line(i) == wanted) return i;
        return nullptr;
    }

    // The named action, run as a screen reader runs it: the press comes on the next turn of
    // the event loop, then frames go by.
    bool act(QAccessibleInterface* i, const QString& action) {
        QAccessibleActionInterface* a = i ? i->actionInterface() : nullptr;
        if (!a || !a->actionNames().contains(action)) return false;
        a->doAction(action);
        QCoreApplication::processEvents();
        stepSeconds(1);
        return true;
    }
    bool press(const QString& wanted) { return act(find(wanted), QAccessibleActionInterface::pressAction()); }

    void useLanguage(const QString& lang) {
        bool done = false;
        Translator::setLanguageValue(lang, [&] { done = true; });
        for (int i = 0; i < 120 && !done; ++i) step();
        ASSERT_TRUE(done) << lang.toStdString();
    }

    void dismissNotify() {
        if (Notify::getInstance().isShown()) app().tap(Notify::getInstance().okButton());
        step();
    }
};
