// tarvelo-cli trace, run as a separate process: the trace lines with CR LF and the exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

struct TraceRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CliTrace : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tarvelo-trace-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    TraceRun Run(const std::string& argument) {
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        const std::string command = std::string("'") + TARVELO_CLI_PATH + "' trace '" + argument +
                                    "' >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        TraceRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Slurp(out);
        run.err = Slurp(err);
        return run;
    }

    fs::path dir_;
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
    EXPECT_EQ(run.err, "No schema!\n");

    run = Run((dir_ / "missing.xsd").string());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("missing.xsd"), std::string::npos) << run.err;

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
    EXPECT_EQ(run.out.rfind("// xs:schema xs:element \r\n// parseElement: a(xs:string)\r\n", 0), 0u)
        << run.out;
    EXPECT_FALSE(run.err.empty());
}

}  // namespace
