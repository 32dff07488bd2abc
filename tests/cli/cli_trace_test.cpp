// tarvelo-cli trace, run as a separate process: the trace lines with CR LF and the exit codes.
#include <gtest/gtest.h>

#include <string>

#include "cli/CliTestSupport.h"

namespace fs = std::filesystem;

namespace {

using TraceRun = tarvelo::testing::CliResult;

class CliTrace : public tarvelo::testing::CliTest {
protected:
    // Hides CliTest::Run with a one-argument form that prepends the trace subcommand and quotes
    // the path.
    TraceRun Run(const std::string& argument) const { return CliTest::Run({"trace", argument}); }
};

TEST_F(CliTrace, WritesEveryTraceLineWithCrLf) {
    const fs::path schema = Write(
        "color.xsd",
        R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:simpleType name="Color">)"
        R"(<xs:restriction base="xs:string"><xs:enumeration value="red"/></xs:restriction>)"
        R"(</xs:simpleType><xs:element name="a" type="xs:int"/></xs:schema>)");
    const TraceRun run = Run(schema.string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Every trace line, including the Pascal type lines, ends in CR LF, and a successful run
    // writes nothing to standard error.
    EXPECT_EQ(run.out,
              "// xs:schema xs:simpleType \r\n"
              "// parsesimpletype\r\n"
              "parseRestriction\r\n"
              "xEnum: \r\n"
              ":red\r\n"
              "type tColor = string;\r\n"
              "// xs:schema xs:element \r\n"
              "// parseElement: a(xs:int)\r\n"
              "// standallone --------------\r\n"
              "type ta = integer;\r\n");
}

TEST_F(CliTrace, ExitCodes) {
    const fs::path other = Write(
        "other.xsd", R"(<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema"></xsd:schema>)");
    TraceRun run = Run(other.string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    // The refusal message on standard error ends in a plain LF, unlike the CR LF trace lines.
    EXPECT_EQ(run.err, "No schema!\n");

    run = Run((dir_ / "missing.xsd").string());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("missing.xsd"), std::string::npos) << run.err;

    // A folder given as the schema fails like a missing file, with exit code 3.
    run = Run(dir_.string());
    EXPECT_EQ(run.exitCode, 3);
}

TEST_F(CliTrace, SyntaxErrorTracesWhatWasReadThenExits4) {
    const fs::path broken =
        Write("broken.xsd",
              R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:element name="a")"
              R"( type="xs:string"/><xs:element name=b/></xs:schema>)");
    const TraceRun run = Run(broken.string());
    EXPECT_EQ(run.exitCode, 4);
    // rfind at position 0 is a starts-with test: the element read before the bad attribute is
    // traced before the run exits with 4.
    EXPECT_EQ(run.out.rfind("// xs:schema xs:element \r\n// parseElement: a(xs:string)\r\n", 0), 0u)
        << run.out;
    EXPECT_FALSE(run.err.empty());
}

}  // namespace
