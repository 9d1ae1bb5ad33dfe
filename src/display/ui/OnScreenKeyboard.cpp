#include "display/ui/OnScreenKeyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>
#include <QVariant>
#include <QWindow>

#include "text/Translator.h"

namespace {
// Qt's keyboard item, in its own window: the one that finds layouts by locale. It is reached
// through its properties and methods, so that the app needs no Qt Quick.
QObject* qtKeyboard() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!QByteArray(window->metaObject()->className()).contains("QtVirtualKeyboard")) continue;
        for (QObject* o : window->findChildren<QObject*>())
            if (o->metaObject()->indexOfMethod("findLocale(QVariant,QVariant)") >= 0 &&
                o->metaObject()->indexOfProperty("localeIndex") >= 0)
                return o;
    }
    return nullptr;
}
}  // namespace

QString OnScreenKeyboard::layoutFor(const QString& appLanguage) {
    static const QList<QPair<QString, QString>> layouts = {
        {"en", "en_US"}, {"de", "de_DE"}, {"es", "es_ES"}, {"fr", "fr_FR"}, {"ru", "ru_RU"}, {"it", "it_IT"},
        // Debian's keyboard has no Chinese or Japanese input method: Latin letters then.
        {"ja", "en_US"}, {"zh", "en_US"},
    };
    const QString code = appLanguage.left(2).toLower();
    for (const auto& [language, layout] : layouts)
        if (language == code) return layout;
    return {};
}

bool OnScreenKeyboard::followAppLanguage() {
    const QString layout = layoutFor(Translator::currentLang);
    QObject* keyboard = layout.isEmpty() ? nullptr : qtKeyboard();
    if (!keyboard) return false;
    if (keyboard->property("locale").toString() == layout) return true;
    QVariant index;
    QMetaObject::invokeMethod(keyboard, "findLocale", Q_RETURN_ARG(QVariant, index), Q_ARG(QVariant, layout),
                              Q_ARG(QVariant, -1));
    // Before its layout list is read it knows none.
    if (index.toInt() < 0) return false;
    keyboard->setProperty("localeIndex", index.toInt());
    return keyboard->property("locale").toString() == layout;
}

void OnScreenKeyboard::fieldFocused() {
    QInputMethod* im = QGuiApplication::inputMethod();
    // Qt's keyboard picks a language itself once it has read its layouts, after it first comes
    // up: the app's is asked for again whenever it shows or changes language, once the
    // keyboard is done with its own choice.
    static bool following = false;
    if (!following) {
        following = true;
        const auto later = [im] { QMetaObject::invokeMethod(im, [] { followAppLanguage(); }, Qt::QueuedConnection); };
        QObject::connect(im, &QInputMethod::visibleChanged, im, later);
        QObject::connect(im, &QInputMethod::localeChanged, im, later);
    }
    im->show();
    followAppLanguage();
}

void OnScreenKeyboard::release() {
    QGuiApplication::inputMethod()->hide();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!QByteArray(window->metaObject()->className()).contains("QtVirtualKeyboard")) continue;
        // Its view holds its items weakly: they go now (the panel on the view's root item, and
        // all inside it), the view itself later with the input context.
        QList<QPointer<QObject>> panels;
        for (QObject* o : window->findChildren<QObject*>()) {
            QObject* parentItem = o->inherits("QQuickItem") ? o->property("parent").value<QObject*>() : nullptr;
            if (parentItem && parentItem->inherits("QQuickRootItem")) panels << o;
        }
        for (const QPointer<QObject>& panel : panels) delete panel.data();
        // And its window lets go of the display while there is still a connection to it.
        window->destroy();
    }
}

void OnScreenKeyboard::fieldLeft() { QGuiApplication::inputMethod()->hide(); }

void OnScreenKeyboard::fieldChanged() { QGuiApplication::inputMethod()->update(Qt::ImQueryInput); }
