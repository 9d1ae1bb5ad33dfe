#pragma once
// Qt's on-screen keyboard as a user sees it: its window, its keys by the text on them, and a
// tap on one. Its items are found through their properties, as the keyboard's own scripts
// name them, so the test needs no Qt Quick headers.

#include <QGuiApplication>
#include <QInputMethod>
#include <QTest>
#include <QVariant>
#include <QWindow>

class QtKeyboard {
public:
    static QWindow* window() {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (QByteArray(w->metaObject()->className()).contains("QtVirtualKeyboard") && w->isVisible()) return w;
        return nullptr;
    }
    static bool shown() { return QGuiApplication::inputMethod()->isVisible() && window(); }
    // Waits for the keyboard to come up or go, for as long as its animation may take.
    static bool waitShown(bool shown) {
        return QTest::qWaitFor([&] { return QtKeyboard::shown() == shown; }, 5000);
    }
    // The shown key with that text, or nullptr.
    // The shown key with that text (either case: the keyboard shows capitals after a shift),
    // or nullptr.
    static QObject* key(const QString& text) {
        QWindow* w = window();
        if (!w) return nullptr;
        for (QObject* o : w->findChildren<QObject*>())
            if (o->property("key").isValid() && visible(o) &&
                o->property("text").toString().compare(text, Qt::CaseInsensitive) == 0)
                return o;
        return nullptr;
    }
    static QStringList keyTexts() {
        QStringList out;
        if (QWindow* w = window())
            for (QObject* o : w->findChildren<QObject*>())
                if (o->property("key").isValid() && visible(o) && !o->property("text").toString().isEmpty())
                    out << o->property("text").toString();
        return out;
    }
    // Taps each character's key; false when one is missing.
    static bool type(const QString& text) {
        for (const QChar c : text) {
            QObject* k = nullptr;
            // Its layout loads while it comes up.
            if (!QTest::qWaitFor([&] { return (k = key(QString(c))) != nullptr; }, 5000)) return false;
            QWindow* w = window();
            const QPoint at = centre(k).toPoint();
            QTest::mousePress(w, Qt::LeftButton, {}, at);
            QTest::mouseRelease(w, Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
        }
        return true;
    }
    // The keyboard's layout, as a locale name.
    static QString locale() {
        if (QWindow* w = window())
            for (QObject* o : w->findChildren<QObject*>())
                if (o->metaObject()->indexOfProperty("localeIndex") >= 0) return o->property("locale").toString();
        return {};
    }
    // The keyboard's top in the coordinates of the window typed in.
    static qreal top() {
        QInputMethod* im = QGuiApplication::inputMethod();
        return im->inputItemTransform().mapRect(im->keyboardRectangle()).top();
    }

private:
    static QObject* parentItem(QObject* o) { return o->property("parent").value<QObject*>(); }
    static bool visible(QObject* o) {
        for (QObject* i = o; i; i = parentItem(i))
            if (!i->property("visible").toBool() || i->property("opacity").toDouble() <= 0) return false;
        return true;
    }
    static QPointF centre(QObject* o) {
        QPointF p(o->property("width").toDouble() / 2, o->property("height").toDouble() / 2);
        for (QObject* i = o; i; i = parentItem(i)) p += QPointF(i->property("x").toDouble(), i->property("y").toDouble());
        return p;
    }
};
