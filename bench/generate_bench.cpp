// End-to-end generation (load, walk, order, write the unit file) on a synthetic schema of
// 50,000 classes, next to the time pugixml needs to merely parse the same file.
//
// The schema is made once per run with gen-schema.py in a temporary folder, which is
// removed at exit. TARVELO_BENCH_CLASSES overrides the number of classes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "model/WriteUnit.h"
#include "model/uXSDobj.h"
#include "schema/uXSDParser.h"
#include "xml/vekXMLParser2.h"

#ifdef TARVELO_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace fs = std::filesystem;

namespace {

// The temporary folder with the generated schema; empty path when it could not be made.
class SchemaFixture {
public:
    // The class count comes from TARVELO_BENCH_CLASSES as text and goes to the script unchanged;
    // the random number in the folder name gives each run its own folder in most cases.
    SchemaFixture() {
        const char* classes = std::getenv("TARVELO_BENCH_CLASSES");
        classes_ = classes != nullptr ? classes : "50000";
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("tarvelo-bench-" + std::to_string(random()));
        fs::create_directories(dir_);
        const fs::path script = fs::path(TARVELO_SOURCE_DIR) / "../shared/tools/gen-schema.py";
        const fs::path schema = dir_ / "gen.xsd";
        // The script's output and errors are discarded; success is judged only by its exit status
        // and by the schema file existing afterwards.
        const std::string command = "python3 '" + script.string() + "' --classes " + classes_ +
                                    " -o '" + schema.string() + "' >/dev/null 2>&1";
        // schema_ stays empty on any failure, and each benchmark tests for that empty path and
        // skips itself rather than failing.
        if (fs::exists(script) && std::system(command.c_str()) == 0 && fs::exists(schema)) {
            schema_ = schema;
        }
    }
    // Removes the whole folder, including the unit files the benchmarks wrote into it; the
    // error_code overload keeps a failed removal from throwing at exit.
    ~SchemaFixture() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    const fs::path& schema() const { return schema_; }
    const fs::path& dir() const { return dir_; }
    const std::string& classes() const { return classes_; }

private:
    std::string classes_;
    fs::path dir_;
    fs::path schema_;
};

// The static is made on the first call, so the schema is generated once for all benchmarks of the
// run and removed when the program ends.
SchemaFixture& Fixture() {
    static SchemaFixture fixture;
    return fixture;
}

void BM_GenerateEndToEnd(benchmark::State& state) {
    const SchemaFixture& fixture = Fixture();
    if (fixture.schema().empty()) {
        state.SkipWithError("gen-schema.py is not available");
        return;
    }
    const std::string schema = fixture.schema().string();
    // The unit goes into the temporary folder, so the destructor removes it together with the
    // schema.
    const fs::path unitPath = fixture.dir() / tarvelo::UnitFileName("gen.xsd");
    std::uintmax_t unitSize = 0;
    for (auto _ : state) {
        auto document = std::make_unique<tarvelo::TvekXMLParser2>();
        document->loadFromFile(schema);
        auto reader = std::make_unique<tarvelo::tXSDParser>();
        reader->parseSchema(*document);
        reader->ClassDefs.SchemaFileName = schema;
        reader->ClassDefs.SchemaDate = "01.01.2024";
        {
            std::ofstream out(unitPath, std::ios::binary | std::ios::trunc);
            reader->ClassDefs.WriteUnit(out, 1700000000);
        }
        state.counters["classes"] = reader->ClassDefs.Count();
        // Both are freed explicitly inside the timed loop, so their destruction counts toward each
        // iteration.
        reader.reset();
        document.reset();
        unitSize = fs::file_size(unitPath);
    }
    // Sizes are reported in units of 10^6 bytes; the unit's size is the one from the last
    // iteration.
    state.counters["schema_MB"] = static_cast<double>(fs::file_size(schema)) / 1e6;
    state.counters["unit_MB"] = static_cast<double>(unitSize) / 1e6;
    state.SetLabel(fixture.classes() + " classes");
}
BENCHMARK(BM_GenerateEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

// The generator alone: the model stays in memory, the unit goes to a file.
void BM_WriteUnitOnly(benchmark::State& state) {
    const SchemaFixture& fixture = Fixture();
    if (fixture.schema().empty()) {
        state.SkipWithError("gen-schema.py is not available");
        return;
    }
    // The document is loaded and walked once before the loop, so only opening, writing and closing
    // the unit is timed.
    tarvelo::TvekXMLParser2 document;
    document.loadFromFile(fixture.schema().string());
    tarvelo::tXSDParser reader;
    reader.parseSchema(document);
    reader.ClassDefs.SchemaFileName = fixture.schema().string();
    const fs::path unitPath = fixture.dir() / "uwrite-only.pas";
    for (auto _ : state) {
        std::ofstream out(unitPath, std::ios::binary | std::ios::trunc);
        reader.ClassDefs.WriteUnit(out, 1700000000);
    }
}
BENCHMARK(BM_WriteUnitOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef TARVELO_HAVE_PUGIXML
// Only pugixml's load is timed; passing the status to DoNotOptimize keeps the load from being
// optimized away.
void BM_PugixmlParseOnly(benchmark::State& state) {
    const SchemaFixture& fixture = Fixture();
    if (fixture.schema().empty()) {
        state.SkipWithError("gen-schema.py is not available");
        return;
    }
    for (auto _ : state) {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_file(fixture.schema().c_str());
        benchmark::DoNotOptimize(result.status);
    }
}
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

BENCHMARK_MAIN();
