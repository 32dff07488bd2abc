// The sub-commands of tarvelo-cli. Each takes the arguments after its name and returns the
// process exit code:
//   0 success, 1 usage error, 2 not a schema, 3 failure (unreadable file, error raised),
//   4 the reader reported a syntax error (lastError), 5 refused to overwrite.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarvelo {
class TvekXMLParser2;
}

namespace tarvelo::cli {

using Args = std::vector<std::string>;

int RunXml(const Args& args, std::ostream& out, std::ostream& err);
int RunTree(const Args& args, std::ostream& out, std::ostream& err);
int RunTrace(const Args& args, std::ostream& out, std::ostream& err);
int RunGenerate(const Args& args, std::ostream& out, std::ostream& err);

// Loads the single file argument of command into document. Returns 0, or the exit code after
// reporting on err: 1 for a usage error, 3 for a missing, unreadable or malformed file.
int LoadDocument(const char* command, const char* operand, const Args& args,
                 TvekXMLParser2& document, std::ostream& err);
// 4 (with the message on err) when the reader stopped at a syntax error, else 0.
int SyntaxResult(const TvekXMLParser2& document, std::ostream& err);

// Prints the usage text (shared by --help and usage errors).
void PrintUsage(std::ostream& out);

}  // namespace tarvelo::cli
