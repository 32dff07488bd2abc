// tarvelo-cli: the command-line front end for build pipelines.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "cli/commands.h"

namespace tarvelo::cli {

// TARVELO_RUNTIME_DIR is joined to the text at compile time, so the build must define it as a
// string literal.
void PrintUsage(std::ostream& out) {
    out << "Usage: tarvelo-cli COMMAND [options] FILE...\n"
           "\n"
           "Commands:\n"
           "  xml FILE          write the document as Tarvelo renders it (CR LF)\n"
           "  tree FILE         write the element tree, two blanks per level\n"
           "  trace SCHEMA      walk a schema and write the reader's trace lines\n"
           "  generate [options] SCHEMA...\n"
           "                    write the Delphi unit u<name>.pas for each schema\n"
           "      -o DIR            write the units into DIR instead of beside the schemas\n"
           "      --stdout          write the units to standard output\n"
           "      --trace           write the trace lines to standard error\n"
           "      --no-overwrite    never replace an existing unit (exit 5)\n"
           "      --allow-partial   write a unit even when the schema has a syntax error\n"
           "      --runtime DIR     also copy the runtime units into DIR\n"
           "\n"
           "Options:\n"
           "  --help            show this text\n"
           "  --version         show the version\n"
           "\n"
           "Exit codes: 0 success, 1 usage error, 2 not a schema, 3 failure,\n"
           "4 syntax error in the document, 5 unit exists and --no-overwrite.\n"
           "\n"
           "The Pascal runtime units the generated code uses are installed in\n"
           "  " TARVELO_RUNTIME_DIR "\n";
}

}  // namespace tarvelo::cli

int main(int argc, char** argv) {
    using namespace tarvelo::cli;
    // Unsyncing iostreams from C stdio lets std::cout buffer freely; the explicit flush before
    // returning pushes out what the command wrote.
    std::ios::sync_with_stdio(false);
    // Everything after the program name; the first entry is the command and the rest go to it.
    Args args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage(std::cerr);
        return 1;
    }
    // A copy, since erasing the front element below would invalidate a reference to it.
    const std::string command = args.front();
    args.erase(args.begin());
    try {
        // --help and --version count only in the command position; after a command they reach that
        // command's own argument checks.
        if (command == "--help" || command == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        if (command == "--version") {
            std::cout << "tarvelo-cli " TARVELO_VERSION "\n";
            return 0;
        }
        // Stays 1 for an unknown command, so that case exits as a usage error.
        int code = 1;
        if (command == "xml") {
            code = RunXml(args, std::cout, std::cerr);
        } else if (command == "tree") {
            code = RunTree(args, std::cout, std::cerr);
        } else if (command == "trace") {
            code = RunTrace(args, std::cout, std::cerr);
        } else if (command == "generate") {
            code = RunGenerate(args, std::cout, std::cerr);
        } else {
            std::cerr << "tarvelo-cli: unknown command '" << command << "'\n\n";
            PrintUsage(std::cerr);
        }
        std::cout.flush();
        return code;
    } catch (const std::exception& e) {
        std::cerr << "tarvelo-cli: " << e.what() << "\n";
        return 3;
    } catch (...) {
        std::cerr << "tarvelo-cli: unexpected failure\n";
        return 3;
    }
}
