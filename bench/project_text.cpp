// Reading and writing a project text of about 2,000 blocks (scripts of nested lists, as a
// program's stacks are saved), next to nlohmann-json parsing and dumping the same text in the
// same run as a yardstick. The reader should stay within twice the yardstick's parse time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "text/JsonUtil.h"

namespace {

template <class... E>
JsonValue L(const E&... elements) {
    return JsonList{JsonValue(elements)...};
}

// Builds stacks of blocks like those users make: commands with texts in their slots, reporters
// in slots, loops and if-else blocks holding substacks a few levels deep.
class ProjectMaker {
public:
    int blocks = 0;

    JsonList stack(int n, int depth) {
        JsonList s;
        while (n > 0) {
            const unsigned kind = rng() % 8;
            if (depth < 4 && kind == 0 && n >= 4) {
                const int inner = std::min(n - 1, 2 + int(rng() % 6));
                s.push_back(L("doRepeat", std::to_string(rng() % 20).c_str(), stack(inner, depth + 1)));
                ++blocks;
                n -= inner + 1;
            } else if (depth < 4 && kind == 1 && n >= 7) {
                const int a = 1 + int(rng() % 3), b = 1 + int(rng() % 3);
                s.push_back(L("doIfElse", L("<", L("readVariable", "Variable1"), "50"), stack(a, depth + 1),
                              rng() % 4 ? JsonValue(stack(b, depth + 1)) : JsonValue()));
                blocks += 3;
                n -= a + b + 3;
            } else if (kind == 2) {
                s.push_back(L("setVar:to:", "Variable2", L("getUltrasonic")));
                blocks += 2;
                n -= 2;
            } else if (kind == 3) {
                s.push_back(L("wait:elapsed:from:", "0.5"));
                ++blocks;
                --n;
            } else {
                static const char* const directions[] = {"forward", "backward", "left", "right"};
                s.push_back(L("movingDirection", directions[rng() % 4], std::to_string(100 + rng() % 156).c_str()));
                ++blocks;
                --n;
            }
        }
        return s;
    }

    JsonValue project() {
        JsonList variables;
        for (const char* name : {"Variable1", "Variable2", "distance"}) {
            JsonObject v;
            v.insert("name", name);
            v.insert("value", 0);
            v.insert("isPersistent", false);
            variables.push_back(std::move(v));
        }
        JsonList scripts;
        for (int k = 0; k < 20; ++k) {
            JsonList body = stack(99, 0);
            body.insert(body.begin(), L("whenGreenFlag"));
            ++blocks;
            scripts.push_back(L(40 + 250 * (k % 5), 30.5 + 400 * (k / 5), std::move(body)));
        }
        JsonObject program;
        program.insert("objName", "obstacle avoidance");
        program.insert("variables", std::move(variables));
        program.insert("scripts", std::move(scripts));
        return program;
    }

private:
    std::mt19937 rng{20261224};
};

struct Fixture {
    JsonValue value;
    QString text;
    std::string utf8;
    int blocks = 0;
};

const Fixture& fixture() {
    static const Fixture f = [] {
        ProjectMaker maker;
        Fixture out;
        out.value = maker.project();
        out.blocks = maker.blocks;
        out.text = JsonUtil::stringify(out.value);
        out.utf8 = out.text.toStdString();
        return out;
    }();
    return f;
}

void describe(benchmark::State& state) {
    state.counters["blocks"] = fixture().blocks;
    state.counters["chars"] = double(fixture().text.size());
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(fixture().utf8.size()));
}

void BM_JsonUtilWrite(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(JsonUtil::stringify(fixture().value));
    describe(state);
}

void BM_JsonUtilRead(benchmark::State& state) {
    if (!JsonUtil::parse(fixture().text).ok()) {
        state.SkipWithError("the project text does not read back");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(JsonUtil::parse(fixture().text));
    describe(state);
}

void BM_NlohmannParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(fixture().utf8));
    describe(state);
}

void BM_NlohmannDump(benchmark::State& state) {
    const nlohmann::json j = nlohmann::json::parse(fixture().utf8);
    for (auto _ : state) benchmark::DoNotOptimize(j.dump(1, '\t'));
    describe(state);
}

}  // namespace

BENCHMARK(BM_JsonUtilWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonUtilRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
