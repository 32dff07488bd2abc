// Real schemas from public sources: every "xs:schema" document walks without a fault, and
// the trace callback changes nothing in the model. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <filesystem>

#include "schema/uXSDParser.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// Everything the model holds, as one text.
std::string Dump(const tClassDefs& model) {
    // Reads every .xsd file under the corpus directory and keeps only those whose root is named
    // exactly xs:schema. Each such schema is walked twice, once with a counting OnTrace callback
    // and once without. Dump flattens the namespace, the prefix, the classes with their properties
    // and the three string lists into one text, so any difference between the two models fails the
    // comparison.
    std::string text = model.TargetNamespace + "|" + model.NamespacePrefix + "\n";
    for (int i = 0; i < model.Count(); ++i) {
        const tClassDef& classDef = model.ClassDef(i);
        text += "class " + classDef.Name + "\n";
        for (int p = 0; p < classDef.Properties.Count(); ++p) {
            const tProperty& property = classDef.Property(p);
            text += "  " + property.Name + " " + property.TypeName + " " + property.Kind + " " +
                    std::to_string(property.MaxOccurs) + (property.IsSimple ? " S\n" : " O\n");
        }
    }
    for (const TStringList* list :
         {&model.OrdinalTypes(), &model.EnumConstants(), &model.ImportedSchemas()}) {
        for (int i = 0; i < list->Count(); ++i) {
            text += list->Strings(i) + "\n";
        }
    }
    return text;
}

TEST(SchemaCorpus, EverySchemaWalksAndTracingChangesNothing) {
    const fs::path corpus = TARVELO_CORPUS_DIR;
    if (!fs::is_directory(corpus)) {
        GTEST_SKIP() << "no corpus at " << corpus;
    }
    int walked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xsd") {
            continue;
        }
        TvekXMLParser2 document;
        document.loadFromFile(entry.path().string());
        if (document.name() != "xs:schema") {
            continue;
        }
        tXSDParser traced;
        std::size_t lines = 0;
        traced.OnTrace = [&lines](const std::string&) { ++lines; };
        traced.parseSchema(document);
        tXSDParser silent;
        silent.parseSchema(document);
        EXPECT_EQ(Dump(traced.ClassDefs), Dump(silent.ClassDefs)) << entry.path();
        // A zero count would mean the callback never fired, and the equality above would then
        // prove nothing.
        EXPECT_GT(lines, 0u) << entry.path();
        ++walked;
    }
    // Fails when the directory exists but holds no walkable schema, so an empty corpus cannot pass
    // silently.
    EXPECT_GT(walked, 0);
}

}  // namespace
}  // namespace tarvelo
