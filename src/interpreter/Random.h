#pragma once
// The app's one random engine: seeded once from the system, or with a fixed seed for tests.

#include <QRandomGenerator>

class Random final {
public:
    // Uniform in [0, 1).
    static double uniform() { return engine().generateDouble(); }
    static void seed(quint32 s) { engine().seed(s); }

private:
    static QRandomGenerator& engine() {
        static QRandomGenerator gen(QRandomGenerator::system()->generate());
        return gen;
    }
};
