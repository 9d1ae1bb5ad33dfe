#pragma once
// Turns the one source of vector art (assets/ui) into the installed asset sheets: every SVG is
// rendered once per asset scale, and the symbol descriptions are merged into the sheet's
// description file "UI.json". References between symbols and images are checked here, so a
// broken sheet fails the build instead of a screen.

#include <QJsonObject>
#include <QString>
#include <QStringList>

class SheetCompiler {
public:
    SheetCompiler(QString sourceDir, QString imagesDir);

    // Renders and writes everything; returns false and fills errors() when anything is wrong.
    bool run();
    const QStringList& errors() const { return errors_; }

private:
    bool loadSymbols();
    bool collectArt();
    void checkReferences();
    void checkValue(const QString& where, const QJsonValue& value);
    bool renderScale(int scale);

    QString sourceDir_;
    QString imagesDir_;
    QJsonObject symbols_;
    QMap<QString, QString> art_;  // image name -> svg path
    QStringList errors_;
};
