// The sub-commands of tarvelo-cli. Each takes the arguments after its name and returns the
// process exit code:
//   0 success, 1 usage error, 2 not a schema, 3 failure (unreadable file, error raised),
//   4 the reader reported a syntax error (lastError), 5 refused to overwrite.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarvelo::cli {

using Args = std::vector<std::string>;

int RunXml(const Args& args, std::ostream& out, std::ostream& err);
int RunTree(const Args& args, std::ostream& out, std::ostream& err);
int RunTrace(const Args& args, std::ostream& out, std::ostream& err);
int RunGenerate(const Args& args, std::ostream& out, std::ostream& err);

// Prints the usage text (shared by --help and usage errors).
void PrintUsage(std::ostream& out);

}  // namespace tarvelo::cli
