// Load and render throughput of the XML library, side by side with pugixml on the same bytes.
//
// Inputs are generated at start into a temporary folder by the project's generator script
// (nothing large is committed): a plain XML document of TARVELO_BENCH_MB (default 100) 10^6
// bytes and a synthetic schema. Set TARVELO_GEN_SCHEMA to the script's path when it does not
// stand at ../shared/tools/gen-schema.py beside the source tree.
//
// Timing is this thread's CPU time; malloc's mmap and trim thresholds are fixed at start (see
// main). Counters on our runs:
//   ratio_to_pugixml: pugixml's fastest iteration divided by ours, same input and operation
//     (>= 1 means at least as fast). Loading: loadFromBytes against pugixml's load_buffer
//     (both copy the caller's bytes, timed). Rendering: xmlText against save to memory.
//   ratio_to_pugixml_in_place: loadFromText against load_buffer_inplace (both take over a
//     buffer that is prepared untimed).
//   peak_bytes_per_file_byte: the peak heap in use while loading (source text included)
//     divided by the file size; tree_bytes_per_file_byte: what stays for the tree alone.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "xml/vekXMLParser2.h"

#ifdef TARVELO_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

// Counting allocator: heap in use and its peak, for the memory figure.
std::atomic<std::size_t> gHeapInUse{0};
std::atomic<std::size_t> gHeapPeak{0};

void* CountedAllocate(std::size_t size) {
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t now = gHeapInUse += malloc_usable_size(memory) + sizeof(void*);
    std::size_t peak = gHeapPeak.load();
    while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
    }
    return memory;
}

void CountedFree(void* memory) noexcept {
    if (memory != nullptr) {
        gHeapInUse -= malloc_usable_size(memory) + sizeof(void*);
        std::free(memory);
    }
}

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void operator delete(void* memory) noexcept {
    CountedFree(memory);
}
void operator delete[](void* memory) noexcept {
    CountedFree(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    CountedFree(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    CountedFree(memory);
}

namespace {

namespace fs = std::filesystem;

struct Input {
    std::string name;
    std::string bytes;
};

fs::path GeneratorScript() {
    if (const char* path = std::getenv("TARVELO_GEN_SCHEMA")) {
        return path;
    }
    return fs::path(TARVELO_SOURCE_DIR) / ".." / "shared" / "tools" / "gen-schema.py";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs the generator into a temporary folder and returns the file's bytes.
std::string Generate(const std::string& arguments, const std::string& fileName) {
    const fs::path folder =
        fs::temp_directory_path() / ("tarvelo-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path output = folder / fileName;
    const std::string command = "python3 '" + GeneratorScript().string() + "' " + arguments +
                                " -o '" + output.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) {
        fs::remove_all(folder);
        throw std::runtime_error("generator failed: " + command);
    }
    std::string bytes = ReadFile(output);
    fs::remove_all(folder);
    return bytes;
}

const Input& PlainXml() {
    static const Input input = [] {
        const char* mb = std::getenv("TARVELO_BENCH_MB");
        return Input{"plain",
                     Generate(std::string("--plain-xml --mb ") + (mb ? mb : "100"), "plain.xml")};
    }();
    return input;
}

const Input& Schema() {
    static const Input input{"schema",
                             Generate("--classes 3000 --props 12 --enums 2000", "schema.xsd")};
    return input;
}

// Seconds per iteration of pugixml's runs, by operation and input, for the ratios.
std::map<std::string, double>& PugiSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

void SetThroughput(benchmark::State& state, const Input& input) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.bytes.size()));
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Every run is timed by this thread's CPU time (reported as the manual time); page faults and
// kernel time count. prepare runs untimed before each timed body (it makes the input buffer a
// load takes over). Returns the fastest iteration, which the ratios compare: on a shared
// machine the mean of either side moves with the other work running beside it.
template <class Prepare, class Body>
double Timed(benchmark::State& state, Prepare prepare, Body body) {
    double fastest = 0;
    for (auto _ : state) {
        prepare();
        const double start = ThreadSeconds();
        body();
        const double elapsed = ThreadSeconds() - start;
        state.SetIterationTime(elapsed);
        fastest = fastest == 0 ? elapsed : std::min(fastest, elapsed);
    }
    return fastest;
}

void SetRatio(benchmark::State& state, const std::string& key, double ours) {
    const auto found = PugiSeconds().find(key);
    if (found != PugiSeconds().end()) {
        state.counters["ratio_to_pugixml"] = found->second / ours;
    }
}

const Input& InputFor(benchmark::State& state) {
    return state.range(0) == 0 ? PlainXml() : Schema();
}

#ifdef TARVELO_HAVE_PUGIXML
void BM_PugiParse(benchmark::State& state) {
    const Input& input = InputFor(state);
    pugi::xml_document document;
    const double seconds = Timed(
        state, [] {},
        [&] {
            document.load_buffer(input.bytes.data(), input.bytes.size());
            benchmark::DoNotOptimize(document.first_child());
        });
    PugiSeconds()["load/" + input.name] = seconds;
    SetThroughput(state, input);
    state.SetLabel(input.name);
}

// pugixml parsing a buffer that the caller hands over (no copy), like loadFromText.
void BM_PugiParseInPlace(benchmark::State& state) {
    const Input& input = InputFor(state);
    pugi::xml_document document;
    std::string buffer;
    const double seconds = Timed(
        state, [&] { buffer = input.bytes; },
        [&] {
            document.load_buffer_inplace(buffer.data(), buffer.size());
            benchmark::DoNotOptimize(document.first_child());
        });
    PugiSeconds()["load-in-place/" + input.name] = seconds;
    SetThroughput(state, input);
    state.SetLabel(input.name);
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

void BM_PugiSave(benchmark::State& state) {
    const Input& input = InputFor(state);
    pugi::xml_document document;
    document.load_buffer(input.bytes.data(), input.bytes.size());
    const double seconds = Timed(
        state, [] {},
        [&] {
            StringWriter writer;
            document.save(writer, "  ");
            benchmark::DoNotOptimize(writer.text.data());
        });
    PugiSeconds()["render/" + input.name] = seconds;
    SetThroughput(state, input);
    state.SetLabel(input.name);
}
#endif

// Our load from bytes the caller keeps, copy included, as pugixml's load_buffer.
void BM_TarveloLoadBytes(benchmark::State& state) {
    const Input& input = InputFor(state);
    tarvelo::TvekXMLParser2 document;
    const double seconds = Timed(
        state, [] {}, [&] { document.loadFromBytes(input.bytes); });
    if (!document.lastError().empty()) {
        state.SkipWithError(document.lastError().c_str());
    }
    SetRatio(state, "load/" + input.name, seconds);
    SetThroughput(state, input);
    state.SetLabel(input.name);
}

// Our load of a string handed over (no copy), as pugixml's in-place parse.
void BM_TarveloLoad(benchmark::State& state) {
    const Input& input = InputFor(state);
    tarvelo::TvekXMLParser2 document;
    std::string copy;
    // loadFromText takes over the string it is given; making it is the caller's part, as
    // the buffer of pugixml's in-place parse is.
    const double seconds = Timed(
        state, [&] { copy = input.bytes; }, [&] { document.loadFromText(std::move(copy)); });
    if (!document.lastError().empty()) {
        state.SkipWithError(document.lastError().c_str());
    }
    const auto inPlace = PugiSeconds().find("load-in-place/" + input.name);
    if (inPlace != PugiSeconds().end()) {
        state.counters["ratio_to_pugixml_in_place"] = inPlace->second / seconds;
    }
    SetThroughput(state, input);
    state.SetLabel(input.name);
}

void BM_TarveloRender(benchmark::State& state) {
    const Input& input = InputFor(state);
    tarvelo::TvekXMLParser2 document;
    document.loadFromText(input.bytes);
    const double seconds = Timed(
        state, [] {},
        [&] {
            const std::string text = document.xmlText();
            benchmark::DoNotOptimize(text.data());
        });
    SetRatio(state, "render/" + input.name, seconds);
    SetThroughput(state, input);
    state.SetLabel(input.name);
}

// Peak heap in use while loading (source text included, as loadFromText keeps it), from the
// counting operator new below, divided by the file size.
void BM_TarveloLoadMemory(benchmark::State& state) {
    const Input& input = InputFor(state);
    for (auto _ : state) {
        auto document = std::make_unique<tarvelo::TvekXMLParser2>();
        std::string copy = input.bytes;
        const std::size_t base = gHeapInUse.load() - copy.capacity();
        gHeapPeak = gHeapInUse.load();
        document->loadFromText(std::move(copy));
        const double size = static_cast<double>(input.bytes.size());
        state.counters["peak_bytes_per_file_byte"] = static_cast<double>(gHeapPeak - base) / size;
        state.counters["tree_bytes_per_file_byte"] =
            static_cast<double>(gHeapInUse.load() - base) / size - 1.0;
    }
    state.SetLabel(input.name);
}

}  // namespace

// pugixml runs first, so that our runs can report the ratio.
#ifdef TARVELO_HAVE_PUGIXML
BENCHMARK(BM_PugiParse)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PugiParseInPlace)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
#endif
BENCHMARK(BM_TarveloLoadBytes)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_TarveloLoad)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
#ifdef TARVELO_HAVE_PUGIXML
BENCHMARK(BM_PugiSave)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
#endif
BENCHMARK(BM_TarveloRender)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_TarveloLoadMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Freed memory goes back to the heap, not to the system, for every library alike: fresh
    // mappings cost a page fault per page, and glibc's moving mmap threshold would otherwise
    // make the pugixml figures depend on which runs came before.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
