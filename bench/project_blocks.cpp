// A project of about 2,000 blocks through the whole road the coding screen takes: opening
// (text, reader, program object, BlockIO, blocks) and saving (blocks, BlockIO, writer, text),
// next to nlohmann-json parsing the same text in the same run as a yardstick.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "program/Specs.h"
#include "program/Block.h"
#include "program/ProgramObj.h"
#include "text/JsonUtil.h"

namespace {

template <class... E>
JsonValue L(const E&... elements) {
    return JsonList{JsonValue(elements)...};
}

// Stacks of Tarvik blocks like those users make: moves and waits with texts in their slots,
// sensor reporters in set blocks, repeat loops and if-else blocks a few levels deep.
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
                s.push_back(L("setVar:to:", "Variable2", L("ValueOfUltrasonic")));
                blocks += 2;
                n -= 2;
            } else if (kind == 3) {
                s.push_back(L("wait:elapsed:from:", "0.5"));
                ++blocks;
                --n;
            } else {
                static const char* const directions[] = {"forward", "backward", "to the left", "to the right"};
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
    QString text;
    std::string utf8;
    int blocks = 0;
};

const Fixture& fixture() {
    static const Fixture f = [] {
        ProjectMaker maker;
        Fixture out;
        out.text = JsonUtil::stringify(maker.project());
        out.utf8 = out.text.toStdString();
        out.blocks = maker.blocks;
        return out;
    }();
    return f;
}

// Opens the fixture's text as the coding screen does; false if it does not open cleanly.
bool open(ProgramObj& program) {
    const JsonUtil::Parsed parsed = JsonUtil::parse(fixture().text);
    return parsed.ok() && program.readJSON(parsed.value) &&
           program.instantiateFromJSON(Specs::commands_Tarvik()).isEmpty();
}

void describe(benchmark::State& state) {
    state.counters["blocks"] = fixture().blocks;
    state.counters["chars"] = double(fixture().text.size());
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(fixture().utf8.size()));
}

// Text to blocks; the blocks are released outside the timing.
void BM_ProjectOpen(benchmark::State& state) {
    for (auto _ : state) {
        ProgramObj program;
        if (!open(program)) {
            state.SkipWithError("the project does not open cleanly");
            return;
        }
        benchmark::DoNotOptimize(program.scripts.data());
        state.PauseTiming();
        program.deleteScripts();
        state.ResumeTiming();
    }
    describe(state);
}

// Blocks to text.
void BM_ProjectSave(benchmark::State& state) {
    ProgramObj program;
    if (!open(program) || JsonUtil::stringify(program) != fixture().text) {
        state.SkipWithError("the project does not write back to the same text");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(JsonUtil::stringify(program));
    program.deleteScripts();
    describe(state);
}

// The text layer alone, for comparison with the yardstick.
void BM_JsonUtilParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(JsonUtil::parse(fixture().text));
    describe(state);
}

void BM_NlohmannParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(fixture().utf8));
    describe(state);
}

}  // namespace

BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonUtilParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
