// OrderClasses on models shaped like large standards' schemas, and the plain passes it
// replaces, for comparison at sizes where they still finish.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "model/uXSDobj.h"

namespace {

using namespace tarvelo;

// Classes Class0.. in document order with eight properties each: simple types, a use of the
// previous class (half of the classes, so document order runs against the dependencies),
// uses of random earlier classes, a nested class per fifth class, foreign types, and a few
// small rings at the end.
void BuildModel(tClassDefs& model, int classCount) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> percent(0, 99);
    const char* simpleTypes[] = {"string", "integer", "double", "tDateTime", "boolean"};
    auto name = [](int i) { return "Class" + std::to_string(i); };
    for (int k = 0; k < classCount; ++k) {
        tClassDef& classDef = model.AddClass(std::make_unique<tClassDef>(name(k)));
        auto add = [&classDef](std::string propertyName, std::string typeName, bool simple) {
            classDef.AddProperty(std::make_unique<tProperty>(std::move(propertyName),
                                                             std::move(typeName), "E", -1, simple));
        };
        for (int p = 0; p < 5; ++p) {
            add(std::string("p") + std::to_string(p), simpleTypes[percent(rng) % 5], true);
        }
        if (k > 0 && percent(rng) < 50) {
            add("prev", std::string("t") + name(k - 1), false);
        }
        if (k > 0 && percent(rng) < 40) {
            add("ref", std::string("t") + name(std::uniform_int_distribution<int>(0, k - 1)(rng)),
                false);
        }
        add("ext", "utns.t" + name(k), false);
        if (k % 5 == 0) {
            const std::string nested = name(k) + "_part";
            add("part", "t" + nested, false);
            tClassDef& nestedDef = model.AddClass(std::make_unique<tClassDef>(nested));
            nestedDef.AddProperty(std::make_unique<tProperty>("v", "string", "E", -1, true));
        }
        if (k >= classCount - 12) {  // rings of length 1, 2 and 3
            const int inRing = classCount - 1 - k;
            const int partner = inRing % 6 == 0 ? k : (inRing % 6 < 3 ? k ^ 1 : k + 1);
            add("ring", std::string("t") + name(std::min(partner, classCount - 1)), false);
        }
    }
}

// The model is built once; before each run the class list gets its creation order back, so
// every run orders the list as the reader left it.
void BM_OrderClasses(benchmark::State& state) {
    const int classCount = static_cast<int>(state.range(0));
    tClassDefs model;
    BuildModel(model, classCount);
    std::vector<TObject*> creationOrder;
    for (int i = 0; i < model.Count(); ++i) {
        creationOrder.push_back(model.Objects(i));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < model.Count(); ++i) {
            model.SetObjects(i, creationOrder[static_cast<std::size_t>(i)]);
            model.SetStrings(i, model.ClassDef(i).Name);
        }
        state.ResumeTiming();
        model.OrderClasses();
        benchmark::DoNotOptimize(model.Strings(0));
    }
    state.SetLabel(std::to_string(model.Count()) + " classes");
}
BENCHMARK(BM_OrderClasses)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The passes without any index: each pass scans the remaining classes from the end and tests
// every property against every remaining class.
void DirectPasses(tClassDefs& model) {
    TStringList remaining;
    for (int i = 0; i < model.Count(); ++i) {
        remaining.AddObject(model.Strings(i), model.Objects(i));
    }
    std::vector<tClassDef*> placed;
    bool placedOne = true;
    while (placedOne && remaining.Count() > 0) {
        placedOne = false;
        for (int i = remaining.Count() - 1; i >= 0 && !placedOne; --i) {
            auto* candidate = static_cast<tClassDef*>(remaining.Objects(i));
            bool canPlace = true;
            for (int p = 0; p < candidate->Properties.Count() && canPlace; ++p) {
                canPlace = !UsesRemainingClass(candidate->Property(p).TypeName, remaining);
            }
            if (canPlace) {
                placed.push_back(candidate);
                remaining.Delete(i);
                placedOne = true;
            }
        }
    }
    benchmark::DoNotOptimize(placed.data());
}

void BM_DirectPasses(benchmark::State& state) {
    const int classCount = static_cast<int>(state.range(0));
    tClassDefs model;
    BuildModel(model, classCount);
    for (auto _ : state) {
        DirectPasses(model);  // leaves the model as it is
    }
    state.SetLabel(std::to_string(model.Count()) + " classes");
}
BENCHMARK(BM_DirectPasses)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
