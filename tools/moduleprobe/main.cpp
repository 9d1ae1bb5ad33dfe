// Loads the app's sensors module as the app does, from the folder this program sits in, and says
// whether it loaded. The app loads it only when the tilt control is used, so the package check
// puts this program beside the unpacked one to see that the installed layout is found.
//   moduleprobe   prints "sensors module: loaded" and exits 0, or prints the reason and exits 1
#include <QCoreApplication>
#include <cstdio>

#include "base/Logger.h"
#include "display/SensorsModule.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The reason is printed below; the log would say it twice.
    DebugLog::setSink([](const QString&) {});
    if (!SensorsModule::load()) {
        std::printf("sensors module: %s\n", qPrintable(SensorsModule::problem()));
        return 1;
    }
    std::printf("sensors module: loaded\n");
    return 0;
}
