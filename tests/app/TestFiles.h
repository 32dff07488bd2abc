// A temporary folder for one test and small file helpers.
#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "schema/uXSDParser.h"
#include "util/mylib.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo::test {

// Each instance makes a new folder under the system temp path and removes it with everything
// inside when destroyed. Copying is deleted, so only one object ever removes a given folder.
class TTempDir {
public:
    TTempDir() {
        std::random_device random;
        // The name joins two random_device draws. create_directories throws if the folder cannot
        // be made.
        path_ = std::filesystem::temp_directory_path() /
                ("tarvelo-app-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    // Owner permissions are restored first because a test may leave the folder read-only, which
    // would make remove_all fail. Errors are swallowed so the destructor never throws.
    ~TTempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

// prefix + number + suffix (built step by step: GCC 12 warns falsely on literal + to_string).
inline std::string Numbered(const char* prefix, int number, const char* suffix = "") {
    std::string text = prefix;
    text += std::to_string(number);
    text += suffix;
    return text;
}

// The unit that the reader and the generator make of a schema file, without the window.
inline std::string UnitOfFile(const std::string& path, std::time_t translationTime) {
    // These are the reader-then-writer steps that the tests compare the form's code against. No
    // load error is checked here.
    TvekXMLParser2 document;
    document.loadFromFile(path);
    tXSDParser parser;
    parser.parseSchema(document);
    // parseSchema clears the model but tClassDefs::Clear leaves these two values alone, so they
    // are set from the file after the walk and before WriteUnit.
    parser.ClassDefs.SchemaDate = FileDateC(path);
    parser.ClassDefs.SchemaFileName = path;
    std::ostringstream unit;
    parser.ClassDefs.WriteUnit(unit, translationTime);
    return unit.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the CR LF of SampleSchema unchanged on disk. A failed write is not
    // reported.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Binary mode returns the bytes exactly. A file that cannot be opened gives an empty string.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A small schema with two classes, an enumeration and an attribute.
inline const char* const SampleSchema =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n"
    "  <xs:element name=\"order\" type=\"Order\"/>\r\n"
    "  <xs:complexType name=\"Order\">\r\n"
    "    <xs:sequence>\r\n"
    "      <xs:element name=\"item\" type=\"Item\" maxOccurs=\"unbounded\"/>\r\n"
    "      <xs:element name=\"note\" type=\"xs:string\"/>\r\n"
    "    </xs:sequence>\r\n"
    "    <xs:attribute name=\"id\" type=\"xs:int\"/>\r\n"
    "  </xs:complexType>\r\n"
    "  <xs:complexType name=\"Item\">\r\n"
    "    <xs:sequence>\r\n"
    "      <xs:element name=\"size\">\r\n"
    "        <xs:simpleType>\r\n"
    "          <xs:restriction base=\"xs:string\">\r\n"
    "            <xs:enumeration value=\"small\"/>\r\n"
    "            <xs:enumeration value=\"large\"/>\r\n"
    "          </xs:restriction>\r\n"
    "        </xs:simpleType>\r\n"
    "      </xs:element>\r\n"
    "    </xs:sequence>\r\n"
    "  </xs:complexType>\r\n"
    "</xs:schema>\r\n";

}  // namespace tarvelo::test
