// Placeholder until the command is built.
#include "cli/commands.h"

namespace tarvelo::cli {
int RunTrace(const Args&, std::ostream&, std::ostream& err) {
    err << "tarvelo-cli: command not available yet\n";
    return 3;
}
}  // namespace tarvelo::cli
