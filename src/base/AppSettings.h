#pragma once
// The settings of the installation, read from the install file "settings.xml" (Path::settings)
// of the install directory: a root element whose child elements each hold one setting as text,
// for example
//   <settings><makerWebsite>www.brivel-robotics.com</makerWebsite></settings>
// The file is read once, when a setting is first asked for.

#include <QHash>
#include <QString>

class AppSettings {
public:
    // The maker's web address, shown in help texts. Falls back to the shipped address when
    // the file or the entry is missing, so a help text never ends in nothing.
    static QString makerWebsite();

    // One setting by element name; empty when absent.
    static QString value(const QString& name);

    // Parses settings text; unreadable XML yields what was read before the fault.
    static QHash<QString, QString> parse(const QByteArray& xml);

    // Forgets what was read, so the next question reads the file again: for tests.
    static void reload();

    static inline const QString MAKER_WEBSITE = QStringLiteral("makerWebsite");
    static inline const QString kShippedWebsite = QStringLiteral("www.brivel-robotics.com");

private:
    static const QHash<QString, QString>& values();
};
