// The schema walk on large generated schemas: many classes, a long enumeration, deep
// nesting. The documents are loaded once; only parseSchema is measured.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "schema/uXSDParser.h"

namespace {

using namespace tarvelo;

// classCount complex types in the style of a large standard: eight property declarations
// each (typed elements, attributes, inline enumerations, references, maxOccurs forms), a
// nested anonymous class in every fifth type, and aliases and simple types in between.
std::string ClassesSchema(int classCount) {
    // A fixed seed makes the generated text, and so the measured work, the same on every run.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> percent(0, 99);
    // roll % 8 picks from these; the last two name types that the generated text never declares.
    const char* types[] = {"xs:string",  "xs:int",   "xs:decimal", "xs:dateTime",
                           "xs:boolean", "xs:float", "tns:Code",   "Local"};
    std::string text =
        R"(<?xml version="1.0"?>)"
        "\n"
        R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:tns="urn:gen")"
        R"( targetNamespace="urn:gen">)"
        "\n"
        R"(  <xs:import namespace="urn:ext" schemaLocation="../ext/Ext.xsd"/>)"
        "\n";
    for (int k = 0; k < classCount; ++k) {
        const std::string name = "Class" + std::to_string(k);
        text += "  <xs:complexType name=\"" + name + "\">\n    <xs:sequence>\n";
        for (int p = 0; p < 6; ++p) {
            const int roll = percent(rng);
            const std::string prop = std::string("p") + std::to_string(p);
            // A roll below 60 gives a typed element, with maxOccurs unbounded when the roll
            // divides by three: roll 42 gives xs:decimal, unbounded.
            if (roll < 60) {
                text += "      <xs:element name=\"" + prop + "\" type=\"" + types[roll % 8] + "\"" +
                        (roll % 3 == 0 ? " maxOccurs=\"unbounded\"" : "") + "/>\n";
            } else if (roll < 75 && k > 0) {
                text += "      <xs:element ref=\"tns:Class" +
                        std::to_string(std::uniform_int_distribution<int>(0, k - 1)(rng)) +
                        "\" minOccurs=\"0\"/>\n";
            } else if (roll < 90) {
                // Rolls 75 to 89 give an element with an anonymous string restriction of three
                // values, two of them containing a hyphen or a space.
                text += "      <xs:element name=\"" + prop +
                        "\"><xs:simpleType><xs:restriction base=\"xs:string\">"
                        "<xs:enumeration value=\"a-1\"/><xs:enumeration value=\"b 2\"/>"
                        "<xs:enumeration value=\"c\"/></xs:restriction></xs:simpleType>"
                        "</xs:element>\n";
            } else {
                // Rolls 90 to 99 give a numeric maxOccurs of roll % 7, from 0 to 6: roll 91 gives
                // 0, roll 97 gives 6.
                text += "      <xs:element name=\"" + prop + "\" type=\"xs:int\" maxOccurs=\"" +
                        std::to_string(roll % 7) + "\"/>\n";
            }
        }
        // Types 0, 5, 10 and so on get an anonymous nested type with one element and one
        // attribute, allowed up to three times.
        if (k % 5 == 0) {
            text +=
                "      <xs:element name=\"part\" maxOccurs=\"3\"><xs:complexType>"
                "<xs:sequence><xs:element name=\"v\" type=\"xs:string\"/></xs:sequence>"
                "<xs:attribute name=\"u\" type=\"xs:string\"/></xs:complexType>"
                "</xs:element>\n";
        }
        text +=
            "    </xs:sequence>\n"
            "    <xs:attribute name=\"id\" type=\"xs:ID\"/>\n"
            "    <xs:attribute name=\"kind\"><xs:simpleType><xs:restriction "
            "base=\"xs:string\"><xs:enumeration value=\"x\"/><xs:enumeration value=\"y\"/>"
            "</xs:restriction></xs:simpleType></xs:attribute>\n"
            "  </xs:complexType>\n";
        // Every fiftieth type also gets a global element, 1000 of them for 50000 classes.
        if (k % 50 == 0) {
            text += "  <xs:element name=\"" + name + "Root\" type=\"tns:" + name + "\"/>\n";
        }
    }
    return text + "</xs:schema>\n";
}

// One named simple type with valueCount enumeration values v0, v1 and so on, and no complex types.
std::string EnumerationSchema(int valueCount) {
    std::string text =
        R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:simpleType name="Big">)"
        R"(<xs:restriction base="xs:string">)";
    for (int v = 0; v < valueCount; ++v) {
        text += "<xs:enumeration value=\"v" + std::to_string(v) + "\"/>";
    }
    return text + "</xs:restriction></xs:simpleType></xs:schema>";
}

// All opening tags come first and then all closing ones, so element Ln sits inside the element of
// the level before and the nesting is depth elements deep.
std::string DeepSchema(int depth) {
    std::string text = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)";
    for (int level = 0; level < depth; ++level) {
        text += "<xs:element name=\"L" + std::to_string(level) + "\"><xs:complexType><xs:sequence>";
    }
    for (int level = 0; level < depth; ++level) {
        text += "</xs:sequence></xs:complexType></xs:element>";
    }
    return text + "</xs:schema>";
}

// The text is parsed into a document once, outside the loop; a load error skips the benchmark with
// its message.
void Walk(benchmark::State& state, const std::string& schemaText, bool withTrace) {
    TvekXMLParser2 document;
    document.loadFromText(schemaText);
    if (!document.lastError().empty()) {
        state.SkipWithError(document.lastError().c_str());
        return;
    }
    std::size_t traceBytes = 0;
    int classes = 0;
    for (auto _ : state) {
        // Each iteration gets a new reader, so each walk starts from an empty model.
        auto reader = std::make_unique<tXSDParser>();
        if (withTrace) {
            // Counts each trace line as its length plus two, so the callback does some work per
            // line without writing anywhere.
            reader->OnTrace = [&traceBytes](const std::string& line) {
                traceBytes += line.size() + 2;
            };
        }
        reader->parseSchema(document);
        classes = reader->ClassDefs.Count();
        state.PauseTiming();  // freeing the model is not part of the walk
        reader.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(traceBytes);
    // The size is cut to four characters: 12.345 MB shows as "12.3", 0.5 MB as "0.50".
    state.SetLabel(std::to_string(classes) + " classes, " +
                   std::to_string(schemaText.size() / 1000000.0).substr(0, 4) + " MB");
}

void BM_WalkClasses(benchmark::State& state) {
    // Built once on first entry and shared by both trace arguments.
    static const std::string text = ClassesSchema(50000);
    Walk(state, text, state.range(0) != 0);
}
// Argument 0 walks without a trace callback, and 1 walks with one.
BENCHMARK(BM_WalkClasses)->Arg(0)->Arg(1)->ArgName("trace")->Unit(benchmark::kMillisecond);

void BM_WalkEnumeration(benchmark::State& state) {
    static const std::string text = EnumerationSchema(100000);
    Walk(state, text, false);
}
BENCHMARK(BM_WalkEnumeration)->Unit(benchmark::kMillisecond);

void BM_WalkDeep(benchmark::State& state) {
    static const std::string text = DeepSchema(100000);
    Walk(state, text, false);
}
BENCHMARK(BM_WalkDeep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
