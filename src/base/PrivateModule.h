#pragma once
// A module of the app's own: a shared library built with the app and loaded when a feature needs
// it, so that the Qt libraries only that feature links cost no start. It is looked for next to
// the program first (the build folder, the tests), then in the package's private folder beside
// the program's bin folder; nothing from outside picks another file. It is loaded once and stays
// loaded, since what it makes runs its code.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "base/Logger.h"

class PrivateModule final {
public:
    // `name` says which module it is in the log ("radio"), `klass` what the log line is filed
    // under; `file` is the module's file name; `versionSymbol` names the entry that gives the
    // version the module was built for, `symbols` the entries the app calls.
    PrivateModule(QString name, Klass klass, QString file, QByteArray versionSymbol, QList<QByteArray> symbols);

    // The entries, in the order of `symbols`, loaded on the first call; null when the module
    // cannot be loaded, which is logged with the reason and kept in problem().
    const QList<QFunctionPointer>* load();
    // Why the module could not be loaded; empty when it was, or was never needed.
    const QString& problem() const { return problem_; }
    // The files looked at, in order.
    QStringList candidates() const;
    // For tests: the file to load instead of the usual places (empty restores them). The last
    // load is forgotten, so the next one tries again.
    void useFileForTests(const QString& file);

private:
    const QList<QFunctionPointer>* fail(const QString& why);

    QString name_;
    Klass klass_;
    QString file_;
    QByteArray versionSymbol_;
    QList<QByteArray> symbols_;

    bool tried_ = false;
    QList<QFunctionPointer> entries_;
    QString problem_;
    QString fileForTests_;
};
