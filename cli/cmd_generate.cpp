// tarvelo-cli generate: translates schemas into Delphi units for build pipelines.
//
// Each schema is loaded, checked, walked and written as "u" + name + ".pas" beside it (or into
// -o DIR, or to standard output). A unit file is written whole or not at all: the text goes to
// a temporary file in the target folder, which then replaces the unit in one rename.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "model/WriteUnit.h"
#include "model/uXSDobj.h"
#include "schema/uXSDParser.h"
#include "util/mylib.h"
#include "xml/vekXMLParser2.h"

namespace fs = std::filesystem;

namespace tarvelo::cli {
namespace {

// Exit codes of the command; RunGenerate returns the first code that a failure produced, or
// kSuccess when none did.
enum ExitCode : int {
    kSuccess = 0,
    kUsage = 1,
    kNotSchema = 2,
    kFailure = 3,
    kSyntaxError = 4,
    kUnitExists = 5,
};

// FindRuntimeFolder accepts a folder only when it holds all of these, and CopyRuntime copies each
// one; the error text in CopyRuntime lists the same names.
constexpr const char* kRuntimeUnits[] = {"VekXMLParser2.pas", "uXMLTools.pas", "mylib.pas"};

// Concatenates its parts; string_view lets literals and std::string mix in one call.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

// A failure of one schema (or of the runtime copy) with the exit code it stands for.
class GenerateError : public std::runtime_error {
public:
    GenerateError(ExitCode code, const std::string& message)
        : std::runtime_error(message), code_(code) {}
    ExitCode code() const noexcept { return code_; }

private:
    ExitCode code_;
};

// Filled by ParseOptions; the optionals stay empty when -o or --runtime is absent.
struct Options {
    std::optional<std::string> outputDir;
    std::optional<std::string> runtimeDir;
    bool toStdout = false;
    bool trace = false;
    bool noOverwrite = false;
    bool allowPartial = false;
    std::vector<std::string> schemas;
};

// Reads the options; throws GenerateError(kUsage) for anything it does not understand.
Options ParseOptions(const Args& args) {
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and advances i past it, so the loop does
        // not read it again; at the end of the list it throws kUsage.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw GenerateError(kUsage, Join({"option ", arg, " needs a folder"}));
            }
            return args[++i];
        };
        // After "--", and for any argument that is empty, lacks a leading dash or is a lone "-",
        // the argument is a schema name: "-- -x" makes "-x" a schema.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.schemas.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-o") {
            options.outputDir = value();
        } else if (arg == "--runtime") {
            options.runtimeDir = value();
        } else if (arg == "--stdout") {
            options.toStdout = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--no-overwrite") {
            options.noOverwrite = true;
        } else if (arg == "--allow-partial") {
            options.allowPartial = true;
        } else {
            throw GenerateError(kUsage, Join({"unknown option ", arg}));
        }
    }
    if (options.toStdout && options.outputDir) {
        throw GenerateError(kUsage, "-o and --stdout exclude each other");
    }
    // A run with --runtime alone is valid and only copies the runtime units.
    if (options.schemas.empty() && !options.runtimeDir) {
        throw GenerateError(kUsage, "no schema given");
    }
    return options;
}

// SOURCE_DATE_EPOCH, when set: the seconds since 1970 that stand for "now".
std::optional<std::time_t> SourceDateEpoch() {
    // Unset or empty means no fixed time, and the current clock is used.
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    // errno is cleared first, so an ERANGE seen afterwards comes from this strtoll call.
    errno = 0;
    char* end = nullptr;
    const long long seconds = std::strtoll(text, &end, 10);
    // The whole text must be a number in range and not negative: "12abc" and "-5" are rejected, as
    // is a value past the range of long long.
    if (*end != '\0' || errno == ERANGE || seconds < 0) {
        throw GenerateError(kUsage,
                            std::string("SOURCE_DATE_EPOCH is not a number of seconds: ") + text);
    }
    return static_cast<std::time_t>(seconds);
}

// A temporary file beside the target that is removed unless it was moved into place.
class TemporaryFile {
public:
    // Names are the target plus ".tmp" plus up to nine random digits, such as
    // "uA.pas.tmp123456789"; the seed mixes random_device with the clock.
    explicit TemporaryFile(const fs::path& target) {
        std::random_device seed;
        std::mt19937_64 random(seed() ^
                               static_cast<std::uint64_t>(
                                   std::chrono::steady_clock::now().time_since_epoch().count()));
        // Up to 100 names are tried; only a name already taken by an existing file leads to
        // another try, and any other failure ends the search at once.
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path candidate = target;
            candidate += ".tmp";
            candidate += std::to_string(random() % 1000000000u);
            // "x": create the file only when it does not exist yet.
            if (std::FILE* file = std::fopen(candidate.c_str(), "wbx")) {
                // Only the path is kept; WriteUnitFile reopens the file for writing.
                std::fclose(file);
                path_ = std::move(candidate);
                return;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        throw GenerateError(kFailure,
                            Join({"cannot create a temporary file beside ", target.string()}));
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Removes the file unless MoveTo cleared the path, so a write that throws leaves no temporary
    // file behind.
    ~TemporaryFile() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove(path_, ignored);
        }
    }

    const fs::path& path() const noexcept { return path_; }

    void MoveTo(const fs::path& target) {
        std::error_code error;
        // The temporary file sits in the target's folder, so the rename replaces the unit in one
        // step; on failure path_ is kept and the destructor removes the file.
        fs::rename(path_, target, error);
        if (error) {
            throw GenerateError(kFailure,
                                Join({"cannot write ", target.string(), ": ", error.message()}));
        }
        path_.clear();
    }

private:
    fs::path path_;
};

void WriteUnitFile(tClassDefs& defs, const fs::path& target, std::time_t translationTime) {
    TemporaryFile temporary(target);
    {
        std::ofstream file(temporary.path(), std::ios::binary | std::ios::trunc);
        if (!file) {
            throw GenerateError(kFailure, Join({"cannot write ", temporary.path().string()}));
        }
        defs.WriteUnit(file, translationTime);
        // Closing before the check catches errors that appear only when the buffered text is
        // flushed, before the unit is replaced.
        file.close();
        if (!file) {
            throw GenerateError(kFailure, Join({"cannot write ", temporary.path().string()}));
        }
    }
    temporary.MoveTo(target);
}

fs::path TargetPath(const std::string& schema, const Options& options) {
    // Without -o, UnitFileName gives the path beside the schema; with -o, the name "u" + base name
    // + ".pas" goes into that folder.
    if (!options.outputDir) {
        return fs::path(UnitFileName(schema));
    }
    return fs::path(*options.outputDir) / Join({"u", SchemaBaseName(schema), ".pas"});
}

// Translates one schema; returns the summary line. Throws GenerateError for every failure.
std::string GenerateOne(const std::string& schema, const Options& options,
                        std::optional<std::time_t> epoch, std::ostream& out, std::ostream& err) {
    std::error_code error;
    // The error_code overloads keep an unreadable path from throwing; exists only picks the
    // wording of the message.
    if (!fs::is_regular_file(schema, error)) {
        throw GenerateError(kFailure,
                            Join({"cannot read schema ", schema, ": ",
                                  fs::exists(schema, error) ? "not a file" : "no such file"}));
    }
    const fs::path target = TargetPath(schema, options);
    // Checked before loading, so an existing unit costs no parse; with --stdout nothing is
    // replaced, so --no-overwrite has no effect there.
    if (!options.toStdout && options.noOverwrite && fs::exists(target, error)) {
        throw GenerateError(kUnitExists, Join({target.string(), " exists; not replaced"}));
    }

    TvekXMLParser2 document;
    document.loadFromFile(schema);
    if (!document.lastError().empty()) {
        // With --allow-partial a syntax error is only reported, and the walk goes on with what was
        // loaded.
        if (!options.allowPartial) {
            throw GenerateError(kSyntaxError, Join({schema, ": ", document.lastError()}));
        }
        err << "tarvelo-cli: " << schema << ": " << document.lastError() << "\n";
    }
    // The root must be xs:schema even in partial mode; without --allow-partial a broken file has
    // already failed above with kSyntaxError.
    if (document.name() != "xs:schema") {
        throw GenerateError(kNotSchema, Join({"No schema! ", schema}));
    }

    tXSDParser reader;
    if (options.trace) {
        reader.OnTrace = [&err](const std::string& line) { err << line << "\n"; };
    }
    reader.parseSchema(document);

    // With SOURCE_DATE_EPOCH both times are fixed: the schema's time is capped at the epoch, so an
    // epoch of 1000 and a file time of 2000 give 1000.
    const std::time_t now = epoch ? *epoch : std::time(nullptr);
    std::time_t schemaTime = FileDateTime(schema);
    if (epoch && schemaTime > *epoch) {
        schemaTime = *epoch;
    }
    tClassDefs& defs = reader.ClassDefs;
    defs.SchemaDate = FormatDateTimeC(schemaTime);
    defs.SchemaFileName = schema;

    // Standard output bypasses the temporary file and the --no-overwrite check.
    if (options.toStdout) {
        defs.WriteUnit(out, now);
        out.flush();
        if (!out) {
            throw GenerateError(kFailure, "cannot write to standard output");
        }
        return Join({"wrote the unit of ", schema, " to standard output"});
    }
    if (options.outputDir) {
        // This overload throws on failure; RunGenerate reports that as kFailure with the schema
        // name in front.
        fs::create_directories(*options.outputDir);
    }
    // Checked again right before writing, after the walk.
    if (options.noOverwrite && fs::exists(target, error)) {
        throw GenerateError(kUnitExists, Join({target.string(), " exists; not replaced"}));
    }
    WriteUnitFile(defs, target, now);
    return Join({"wrote ", target.string()});
}

// The folder that holds all three runtime units: $TARVELO_RUNTIME_DIR when it is set, else
// the installed folder, else the runtime/ folder of the source tree.
std::optional<fs::path> FindRuntimeFolder(std::vector<fs::path>& searched) {
    std::vector<fs::path> candidates;
    // A non-empty TARVELO_RUNTIME_DIR is the only candidate; otherwise the installed folder is
    // tried before the source tree's folder.
    if (const char* env = std::getenv("TARVELO_RUNTIME_DIR"); env != nullptr && *env != '\0') {
        candidates.emplace_back(env);
    } else {
        candidates.emplace_back(TARVELO_RUNTIME_DIR);
        candidates.emplace_back(TARVELO_SOURCE_RUNTIME_DIR);
    }
    for (const fs::path& folder : candidates) {
        searched.push_back(folder);
        // A folder counts only if each of the three units is a regular file; the first complete
        // folder wins.
        bool complete = true;
        for (const char* unit : kRuntimeUnits) {
            std::error_code error;
            complete = complete && fs::is_regular_file(folder / unit, error);
        }
        if (complete) {
            return folder;
        }
    }
    return std::nullopt;
}

void CopyRuntime(const fs::path& destination, std::ostream& err) {
    std::vector<fs::path> searched;
    // searched collects every candidate tried, for the error message.
    const std::optional<fs::path> source = FindRuntimeFolder(searched);
    if (!source) {
        std::string message =
            "cannot find the runtime units (VekXMLParser2.pas, uXMLTools.pas, "
            "mylib.pas) in";
        for (const fs::path& folder : searched) {
            message += " ";
            message += folder.string();
        }
        throw GenerateError(kFailure, message);
    }
    std::error_code error;
    // A failure here is not reported on its own; it shows up as the copy_file error that follows.
    fs::create_directories(destination, error);
    for (const char* unit : kRuntimeUnits) {
        const fs::path target = destination / unit;
        // Units already in the destination are replaced.
        fs::copy_file(*source / unit, target, fs::copy_options::overwrite_existing, error);
        if (error) {
            throw GenerateError(kFailure, Join({"cannot copy ", (*source / unit).string(), " to ",
                                                target.string(), ": ", error.message()}));
        }
        err << "wrote " << target.string() << "\n";
    }
}

}  // namespace

int RunGenerate(const Args& args, std::ostream& out, std::ostream& err) {
    Options options;
    std::optional<std::time_t> epoch;
    try {
        options = ParseOptions(args);
        epoch = SourceDateEpoch();
    } catch (const GenerateError& e) {
        // A usage error prints the reason and the usage text and ends the run before anything is
        // written.
        err << "tarvelo-cli generate: " << e.what() << "\n\n";
        PrintUsage(err);
        return e.code();
    }

    int result = kSuccess;
    // Records only the first failure's code; later failures are still reported, and the remaining
    // schemas are still processed.
    const auto fail = [&](int code, const std::string& message) {
        err << "tarvelo-cli: " << message << "\n";
        if (result == kSuccess) {
            result = code;
        }
    };
    // The runtime is copied before any schema is translated, and a failure here does not stop the
    // schemas.
    if (options.runtimeDir) {
        try {
            CopyRuntime(*options.runtimeDir, err);
        } catch (const GenerateError& e) {
            fail(e.code(), e.what());
        } catch (const std::exception& e) {
            fail(kFailure, e.what());
        }
    }
    for (const std::string& schema : options.schemas) {
        try {
            // The summary goes to err, so with --stdout the output carries only the unit text.
            err << GenerateOne(schema, options, epoch, out, err) << "\n";
        } catch (const GenerateError& e) {
            fail(e.code(), e.what());
        } catch (const std::exception& e) {
            fail(kFailure, Join({schema, ": ", e.what()}));
        }
    }
    return result;
}

}  // namespace tarvelo::cli
