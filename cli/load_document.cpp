// Loading the document named on the command line, shared by the xml, tree and trace commands.
#include <filesystem>
#include <string>

#include "cli/commands.h"
#include "xml/vekXMLParser2.h"

namespace tarvelo::cli {

// Loads the one file argument into document; operand names it in the usage message. Returns 0, or
// the exit code after reporting on err.
int LoadDocument(const char* command, const char* operand, const Args& args,
                 TvekXMLParser2& document, std::ostream& err) {
    if (args.size() != 1 || args.front().empty() || args.front().front() == '-') {
        err << "tarvelo-cli: " << command << " takes exactly one " << operand << "\n\n";
        PrintUsage(err);
        return 1;
    }
    const std::string& path = args.front();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        err << "tarvelo-cli: cannot read " << path << ": no such file\n";
        return 3;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        err << "tarvelo-cli: cannot read " << path << ": it is a directory\n";
        return 3;
    }
    try {
        document.loadFromFile(path);
    } catch (const EXMLParseError& e) {
        err << "tarvelo-cli: " << path << ": error in the XML declaration: " << e.what() << "\n";
        return 3;
    } catch (const std::exception& e) {
        err << "tarvelo-cli: " << path << ": " << e.what() << "\n";
        return 3;
    }
    return 0;
}

// The code for a loaded document: 4 (with the message on err) when the reader stopped at a
// syntax error, else 0.
int SyntaxResult(const TvekXMLParser2& document, std::ostream& err) {
    if (document.lastError().empty()) {
        return 0;
    }
    err << document.lastError() << "\n";
    return 4;
}

}  // namespace tarvelo::cli
