// tarvelo-cli trace SCHEMA: walks a schema and writes the reader's trace lines, CR LF.
#include <filesystem>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "schema/uXSDParser.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo::cli {

int RunTrace(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args.front().empty() || args.front().front() == '-') {
        err << "tarvelo-cli: trace takes exactly one SCHEMA\n\n";
        PrintUsage(err);
        return 1;
    }
    const std::string& path = args.front();
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::not_found) {
        err << "tarvelo-cli: cannot read " << path << ": no such file\n";
        return 3;
    }
    if (type == std::filesystem::file_type::directory) {
        err << "tarvelo-cli: cannot read " << path << ": it is a directory\n";
        return 3;
    }

    auto document = std::make_unique<TvekXMLParser2>();
    try {
        document->loadFromFile(path);
    } catch (const std::exception& e) {
        err << "tarvelo-cli: " << path << ": " << e.what() << "\n";
        return 3;
    }
    if (document->name() != "xs:schema") {
        err << "No schema!\n";
        if (!document->lastError().empty()) {
            err << document->lastError() << "\n";
        }
        return 2;
    }

    try {
        auto reader = std::make_unique<tXSDParser>();
        reader->OnTrace = [&out](const std::string& line) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            out.write("\r\n", 2);
        };
        reader->parseSchema(*document);
    } catch (const std::exception& e) {
        out.flush();
        err << "tarvelo-cli: " << path << ": " << e.what() << "\n";
        return 3;
    }
    out.flush();
    // A syntax error stopped the reading: what was read has been traced; report the error.
    if (!document->lastError().empty()) {
        err << document->lastError() << "\n";
        return 4;
    }
    return 0;
}

}  // namespace tarvelo::cli
