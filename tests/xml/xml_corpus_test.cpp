// Every file of the corpus of real schemas and documents loads and renders; schemas whose
// root start tag the plain scanner used to misread now read as "xs:schema".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "xml/vekXMLParser2.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

fs::path CorpusDir() {
    return fs::path(TARVELO_CORPUS_DIR);
}

TEST(XmlCorpus, EveryFileLoadsAndRenders) {
    if (!fs::is_directory(CorpusDir())) {
        GTEST_SKIP() << "corpus not present: " << CorpusDir();
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CorpusDir())) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || extension == ".md" || extension == ".txt" ||
            entry.path().filename() == "LICENSE" || entry.path().filename() == "COPYING") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        TvekXMLParser2 document;
        document.loadFromFile(entry.path().string());
        EXPECT_EQ(document.lastError(), "");
        EXPECT_FALSE(document.name().empty());
        const std::string text = document.xmlText();
        EXPECT_EQ(text.rfind("<?xml version='", 0), 0u);
        // Rendering is a fixed point: reading the rendering gives the same rendering.
        TvekXMLParser2 again;
        again.loadFromText(text);
        EXPECT_EQ(again.xmlText(), text);
        ++files;
    }
    EXPECT_GT(files, 50);
}

TEST(XmlCorpus, MendedRootsReadWithTheirAttributes) {
    if (!fs::is_directory(CorpusDir())) {
        GTEST_SKIP() << "corpus not present: " << CorpusDir();
    }
    struct Case {
        const char* file;
        const char* attribute;  // one attribute the root must have
        const char* value;
    };
    const Case cases[] = {
        // Line break and tab right after "<xs:schema".
        {"xsd/junit/JUnit.xsd", "xmlns:xs", "http://www.w3.org/2001/XMLSchema"},
        {"xsd/niem-6.0/utility/structures.xsd", "xmlns:xs", "http://www.w3.org/2001/XMLSchema"},
        {"xsd/cvrf-1.1/common.xsd", "xmlns:xs", "http://www.w3.org/2001/XMLSchema"},
        // "<?xml-stylesheet ...?>" after the declaration.
        {"xsd/fhir-r4/xml.xsd", "targetNamespace", "http://www.w3.org/XML/1998/namespace"},
        // A DOCTYPE with an internal subset.
        {"xsd/w3c-xsd11/XMLSchema.xsd", "targetNamespace", "http://www.w3.org/2001/XMLSchema"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TvekXMLParser2 document;
        document.loadFromFile((CorpusDir() / c.file).string());
        EXPECT_EQ(document.lastError(), "");
        EXPECT_EQ(document.name(), "xs:schema");
        EXPECT_EQ(document.attribute(c.attribute), c.value);
        EXPECT_GT(document.childNodes().Count(), 0);
    }
}

}  // namespace
}  // namespace tarvelo
