// tarvelo-cli generate, run as a separate process: outputs, exit codes and the
// whole-or-nothing write.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "util/mylib.h"

namespace fs = std::filesystem;

namespace {

using tarvelo::testing::CliResult;
using tarvelo::testing::ReadAll;
using tarvelo::testing::ShellQuote;
using tarvelo::testing::WriteAll;

// Valid schema with the xs: prefix; most tests turn it into the unit uorder.pas.
constexpr const char* kOrderSchema =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:ord="urn:orders" targetNamespace="urn:orders" elementFormDefault="qualified">
  <xs:element name="order">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="item" type="xs:string" maxOccurs="unbounded"/>
      </xs:sequence>
      <xs:attribute name="id" type="xs:int"/>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

// Well-formed schema whose prefix is xsd: rather than xs:, which the tool refuses with exit code 2
// and the message "No schema!".
constexpr const char* kOtherRoot =
    R"(<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema"><xsd:element name="a"/></xsd:schema>)";

// The unquoted value name=b is a syntax error after one complete element: exit code 4, or a
// written unit with --allow-partial.
constexpr const char* kBrokenSchema =
    R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:element name="a" type="xs:string"/><xs:element name=b/></xs:schema>)";

// Replaces the value of the line that starts with head by a placeholder, after checking it.
std::string MaskLine(std::string unit, const std::string& head, const std::string& expected) {
    // The whole text is searched, so head may match anywhere, and only its first occurrence is
    // checked and masked.
    const std::size_t at = unit.find(head);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line " << head;
        return unit;
    }
    const std::size_t start = at + head.size();
    // The value runs from just after head to the next CR LF; if none follows, end is npos and
    // substr and replace both take the rest of the text.
    const std::size_t end = unit.find("\r\n", start);
    EXPECT_EQ(unit.substr(start, end - start), expected) << head;
    // Masking after the check lets two texts with different dates compare equal, e.g. "// Date of
    // Schema : 02.01.2024 10:20:30" becomes "// Date of Schema : @DATE@".
    unit.replace(start, end - start, "@DATE@");
    return unit;
}

class CliGenerate : public tarvelo::testing::CliTest {
protected:
    fs::path Schema(const std::string& name, const std::string& text) const {
        return Write(name, text);
    }

    // Runs tarvelo-cli generate with args; `shellPrefix` runs before it in the same shell
    // (environment settings, limits).
    CliResult Generate(const std::vector<std::string>& args,
                       const std::string& shellPrefix = "") const {
        // The subcommand goes first, then the caller's options and schema paths in their given
        // order.
        std::vector<std::string> all{"generate"};
        all.insert(all.end(), args.begin(), args.end());
        return Run(all, shellPrefix);
    }

    // Files in the test folder other than the given ones (leftover temporary files).
    std::vector<std::string> OtherFiles(const std::vector<std::string>& expected) const {
        std::vector<std::string> others;
        // Only the top level of dir_ is listed; any name not in expected, such as a leftover
        // temporary file, makes the result non-empty.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
                others.push_back(name);
            }
        }
        return others;
    }
};

TEST_F(CliGenerate, WritesTheWorkedExampleBesideTheSchema) {
    const fs::path schema = Schema("order.xsd", kOrderSchema);
    const std::time_t schemaTime = 1700000000;  // even: the two-second rounding keeps it
    // Gives the schema a known modification time for the "Date of Schema" line.
    fs::last_write_time(schema, fs::file_time_type::clock::from_sys(
                                    std::chrono::system_clock::from_time_t(schemaTime)));
    // The epoch is later than the schema time, so the translation date is the epoch and the schema
    // date stays the file's own time.
    const CliResult run =
        Generate({schema.string()}, "SOURCE_DATE_EPOCH=1800000000; export SOURCE_DATE_EPOCH;");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Without --stdout the unit is written beside the schema, standard output stays empty and the
    // "wrote" message goes to standard error.
    EXPECT_TRUE(run.out.empty());
    const fs::path unit = dir_ / "uorder.pas";
    EXPECT_NE(run.err.find("wrote " + unit.string()), std::string::npos) << run.err;

    std::string text = ReadAll(unit);
    text = MaskLine(text, "// Date of Schema : ", tarvelo::FormatDateTimeC(schemaTime));
    text = MaskLine(text, "// Translationdate: ", tarvelo::FormatDateTimeC(1800000000));
    std::string golden = ReadAll(fs::path(TARVELO_TESTS_DIR) / "generator/golden/order.pas");
    // The golden file's schema date is checked as well; its translation line holds a literal
    // placeholder, and both date lines in each text end up as @DATE@ before the full comparison.
    golden = MaskLine(golden, "// Date of Schema : ", "02.01.2024 10:20:30");
    golden = MaskLine(golden, "// Translationdate: ", "@TRANSLATIONDATE@");
    EXPECT_EQ(text, golden);
    // Only the schema and the unit may remain after a successful write.
    EXPECT_TRUE(OtherFiles({"order.xsd", "uorder.pas"}).empty());
}

TEST_F(CliGenerate, SourceDateEpochMakesOutputReproducibleAndClampsTheSchemaDate) {
    // Its modification time is now, later than the epoch below, so the schema date is clamped down
    // to the epoch and both date lines show the same text.
    const fs::path schema = Schema("order.xsd", kOrderSchema);  // written just now
    const std::string epoch = "SOURCE_DATE_EPOCH=1000000000; export SOURCE_DATE_EPOCH;";
    const CliResult first = Generate({"--stdout", schema.string()}, epoch);
    const CliResult second = Generate({"--stdout", schema.string()}, epoch);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Two runs with the same epoch must give identical bytes.
    EXPECT_EQ(first.out, second.out);
    const std::string date = tarvelo::FormatDateTimeC(1000000000);
    EXPECT_NE(first.out.find("// Date of Schema : " + date + "\r\n"), std::string::npos);
    EXPECT_NE(first.out.find("// Translationdate: " + date + "\r\n"), std::string::npos);
    EXPECT_TRUE(OtherFiles({"order.xsd"}).empty());  // --stdout writes no file

    const CliResult bad = Generate({"--stdout", schema.string()},
                                   "SOURCE_DATE_EPOCH=soon; export SOURCE_DATE_EPOCH;");
    // A non-numeric epoch makes the run fail with exit code 1.
    EXPECT_EQ(bad.exitCode, 1);
}

TEST_F(CliGenerate, OutputFolderOption) {
    // The inner dot is kept: the stem my.order gives umy.order.pas and the header "unit
    // umy.order;"; with -o the unit goes into the named folder, created by the run, not beside the
    // schema.
    const fs::path schema = Schema("my.order.xsd", kOrderSchema);
    const fs::path out = dir_ / "units";
    const CliResult run = Generate({"-o", out.string(), schema.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ReadAll(out / "umy.order.pas").starts_with("unit umy.order;\r\n"));
    EXPECT_FALSE(fs::exists(dir_ / "umy.order.pas"));
}

TEST_F(CliGenerate, FailuresWriteNothingAndSetTheExitCode) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: the file does not exist
        std::vector<std::string> options;
        int exitCode;
        const char* message;
        bool unitWritten;
    };
    // Exit codes: 3 for a file that cannot be read, 2 for a root without the xs: prefix, 4 for a
    // syntax error, and 0 with --allow-partial, which still writes the unit.
    const std::vector<Case> cases = {
        {"missing.xsd", nullptr, {}, 3, "missing.xsd", false},
        {"other.xsd", kOtherRoot, {}, 2, "No schema!", false},
        {"broken.xsd", kBrokenSchema, {}, 4, "broken.xsd", false},
        {"broken.xsd", kBrokenSchema, {"--allow-partial"}, 0, "wrote", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path schema = dir_ / c.name;
        if (c.text != nullptr) {
            WriteAll(schema, c.text);
        }
        std::vector<std::string> args = c.options;
        args.push_back(schema.string());
        const CliResult run = Generate(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The expected unit is "u" plus the schema stem plus ".pas", e.g. broken.xsd gives
        // ubroken.pas.
        const fs::path unit = dir_ / std::string("u").append(schema.stem().string()).append(".pas");
        EXPECT_EQ(fs::exists(unit), c.unitWritten);
        // Both files are removed so each case starts from an empty folder; broken.xsd is used
        // twice.
        fs::remove(unit);
        fs::remove(schema);
    }
}

TEST_F(CliGenerate, SeveralSchemasAreAllAttemptedAndTheFirstFailureCounts) {
    const fs::path other = Schema("other.xsd", kOtherRoot);
    const fs::path order = Schema("order.xsd", kOrderSchema);
    // The missing file sits between the two, so processing continues past two failures; the exit
    // code is 2 from the first failure, not 3 from the second, and order.xsd is still written.
    const CliResult run =
        Generate({other.string(), (dir_ / "missing.xsd").string(), order.string()});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_TRUE(fs::exists(dir_ / "uorder.pas"));
    EXPECT_NE(run.err.find("No schema! " + other.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("missing.xsd"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("wrote " + (dir_ / "uorder.pas").string()), std::string::npos);
}

TEST_F(CliGenerate, NoOverwriteKeepsAnExistingUnit) {
    const fs::path schema = Schema("order.xsd", kOrderSchema);
    WriteAll(dir_ / "uorder.pas", "old");
    const CliResult refused = Generate({"--no-overwrite", schema.string()});
    // --no-overwrite refuses with exit code 5 and keeps the old bytes; the run without it replaces
    // them.
    EXPECT_EQ(refused.exitCode, 5) << refused.err;
    EXPECT_EQ(ReadAll(dir_ / "uorder.pas"), "old");
    const CliResult replaced = Generate({schema.string()});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_TRUE(ReadAll(dir_ / "uorder.pas").starts_with("unit uorder;\r\n"));
}

TEST_F(CliGenerate, FailedWriteLeavesTheExistingUnitUntouched) {
    const fs::path schema = Schema("order.xsd", kOrderSchema);
    WriteAll(dir_ / "uorder.pas", "old");
    // Files may not grow beyond 1 KiB; the unit is larger, so its write fails half way.
    const CliResult run = Generate({schema.string()}, "trap '' XFSZ; ulimit -f 1;");
    // With SIGXFSZ ignored, a setting that survives exec, the oversized write fails with an error
    // instead of killing the process, so the tool reports exit code 3, keeps "old" and leaves no
    // temporary file.
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(ReadAll(dir_ / "uorder.pas"), "old");
    EXPECT_TRUE(OtherFiles({"order.xsd", "uorder.pas"}).empty());
}

TEST_F(CliGenerate, TraceLinesGoToStandardError) {
    const fs::path schema = Schema("order.xsd", kOrderSchema);
    const CliResult quiet = Generate({"--stdout", schema.string()});
    const CliResult traced = Generate({"--stdout", "--trace", schema.string()});
    ASSERT_EQ(traced.exitCode, 0) << traced.err;
    // The quiet run is the baseline; --trace must add to standard error while the unit goes to
    // standard output.
    EXPECT_GT(traced.err.size(), quiet.err.size());
    EXPECT_NE(traced.err.find("order"), std::string::npos);
}

TEST_F(CliGenerate, RuntimeUnitsAreCopied) {
    const fs::path runtime = dir_ / "runtime";
    fs::create_directories(runtime);
    // Each stub holds "unit " plus its own file name, so a copy can be checked by content.
    for (const char* unit : {"VekXMLParser2.pas", "uXMLTools.pas", "mylib.pas"}) {
        WriteAll(runtime / unit, std::string("unit ") + unit);
    }
    const std::string env =
        "TARVELO_RUNTIME_DIR=" + ShellQuote(runtime.string()) + "; export TARVELO_RUNTIME_DIR;";
    // No schema is given: --runtime alone copies the units from TARVELO_RUNTIME_DIR into the named
    // folder, which the run creates.
    const CliResult run = Generate({"--runtime", (dir_ / "lib").string()}, env);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadAll(dir_ / "lib" / "uXMLTools.pas"), "unit uXMLTools.pas");
    EXPECT_EQ(ReadAll(dir_ / "lib" / "mylib.pas"), "unit mylib.pas");

    // With one unit gone the copy fails with exit code 3 and the message names the runtime folder.
    fs::remove(runtime / "mylib.pas");
    const CliResult missing = Generate({"--runtime", (dir_ / "lib2").string()}, env);
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.err.find(runtime.string()), std::string::npos) << missing.err;
}

// Real schemas: each one either gives a complete unit or is refused as no schema (another
// prefix than "xs:"); none crashes or reports a failure.
TEST_F(CliGenerate, CorpusSchemasGenerateOrAreRefused) {
    const fs::path corpus = TARVELO_CORPUS_DIR;
    // TARVELO_CORPUS_DIR is a compile-time path; without that folder the test is skipped.
    if (!fs::is_directory(corpus)) {
        GTEST_SKIP() << "no corpus at " << corpus;
    }
    int generated = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (entry.path().extension() != ".xsd") {
            continue;
        }
        const CliResult run = Generate({"--stdout", entry.path().string()});
        SCOPED_TRACE(entry.path().string());
        // Exit code 2 is the only failure allowed; a complete unit starts with "unit u" and ends
        // with CR LF, "end." and CR LF.
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 2) << run.err;
        if (run.exitCode == 0) {
            ++generated;
            EXPECT_TRUE(run.out.starts_with("unit u"));
            EXPECT_TRUE(run.out.ends_with("\r\nend.\r\n"));
        }
    }
    // Fails when every schema is refused, which would otherwise pass the loop.
    EXPECT_GT(generated, 0);
}

TEST_F(CliGenerate, UsageErrors) {
    // Exit 1 for no schema, an unknown option, -o without its folder, and --stdout together with
    // -o.
    EXPECT_EQ(Generate({}).exitCode, 1);
    EXPECT_EQ(Generate({"--frobnicate", "a.xsd"}).exitCode, 1);
    EXPECT_EQ(Generate({"-o"}).exitCode, 1);
    EXPECT_EQ(Generate({"--stdout", "-o", "x", "a.xsd"}).exitCode, 1);
}

}  // namespace
