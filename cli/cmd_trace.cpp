// tarvelo-cli trace SCHEMA: walks a schema and writes the reader's trace lines, CR LF.
#include <memory>
#include <string>

#include "cli/commands.h"
#include "schema/uXSDParser.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo::cli {

int RunTrace(const Args& args, std::ostream& out, std::ostream& err) {
    auto document = std::make_unique<TvekXMLParser2>();
    if (const int code = LoadDocument("trace", "SCHEMA", args, *document, err)) {
        return code;
    }
    const std::string& path = args.front();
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
    return SyntaxResult(*document, err);
}

}  // namespace tarvelo::cli
