// brivel-project: checks, formats, exports, imports and runs block projects headless.
#include <QCoreApplication>

#include "ProjectTool.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The same names as the app, so the user's store is the app's.
    QCoreApplication::setOrganizationName(QStringLiteral("Brivel"));
    QCoreApplication::setApplicationName(QStringLiteral("BrivelBleTool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIVEL_VERSION));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return ProjectTool().run(arguments);
}
