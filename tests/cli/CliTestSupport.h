// Running the built tarvelo-cli as a separate process from a test: a fresh temporary folder per
// test, files written into it, and the exit code with both output streams captured byte for
// byte.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tarvelo::testing {

namespace fs = std::filesystem;

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Single-quotes text for sh, apostrophes included.
inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() /
               ("tarvelo-cli-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path path = dir_ / name;
        WriteAll(path, bytes);
        return path;
    }

    // Runs tarvelo-cli with each argument quoted; shellPrefix runs before it in the same shell
    // (environment settings, limits). SOURCE_DATE_EPOCH and TARVELO_RUNTIME_DIR are unset
    // first so the caller's environment cannot change the result.
    CliResult Run(const std::vector<std::string>& args, const std::string& shellPrefix = "") const {
        std::string arguments;
        for (const std::string& arg : args) {
            arguments += ' ' + ShellQuote(arg);
        }
        return RunShell(arguments, shellPrefix);
    }

    // The same with the arguments given as shell text, as they would be typed.
    CliResult RunShell(const std::string& arguments, const std::string& shellPrefix = "") const {
        const fs::path out = dir_ / "stdout.txt";
        const fs::path err = dir_ / "stderr.txt";
        const std::string command = "unset SOURCE_DATE_EPOCH TARVELO_RUNTIME_DIR;" + shellPrefix +
                                    " exec " + ShellQuote(TARVELO_CLI_PATH) + " " + arguments +
                                    " >" + ShellQuote(out.string()) + " 2>" +
                                    ShellQuote(err.string());
        const int status = std::system(("sh -c " + ShellQuote(command)).c_str());
        CliResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadAll(out);
        result.err = ReadAll(err);
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    fs::path dir_;
};

}  // namespace tarvelo::testing
