#include <signal.h>

#include <string>

#include <gtest/gtest.h>

#include "tools/tool_output.h"

namespace tulvarine {
namespace {

// An error line first, else the last line; a warning only when nothing else was said.
TEST(TellingOutputLine, AnErrorElseTheLastLineNeverAWarningBesideOthers) {
    EXPECT_EQ(TellingOutputLine("reading\nWarning: cannot guess the type\nalignment FAILED for s2\nbye\n"),
              "alignment FAILED for s2");
    EXPECT_EQ(TellingOutputLine("Warning: names changed.\n10 ATGGC\ncodon length is not a multiple of three!\n"),
              "codon length is not a multiple of three!");
    EXPECT_EQ(TellingOutputLine("muscle 5.1\n\n---Fatal error---\nExpected '>' in FASTA\nmore\n"),
              "---Fatal error--- Expected '>' in FASTA");
    EXPECT_EQ(TellingOutputLine("start\nERROR:\n"), "ERROR:");
    EXPECT_EQ(TellingOutputLine("Warning: one\n  Warning: Only 0 sequence found.  \n\n"),
              "Warning: Only 0 sequence found.");
    EXPECT_EQ(TellingOutputLine("\n \n"), "");
    EXPECT_EQ(TellingOutputLine(std::string(5000, 'x')), std::string(200, 'x'));
    // Words count whole: a count of errors is no error, and an error line that
    // mentions a warning is still an error line.
    EXPECT_EQ(TellingOutputLine("checked 12 sequences, 0 errors\nthe tree could not be built from these sequences\n"
                                "bye\n"),
              "the tree could not be built from these sequences");
    EXPECT_EQ(TellingOutputLine("error: the warning level is out of range\nWarning: defaults used\n"),
              "error: the warning level is out of range");
}

TEST(ToolRunFailure, HowTheToolEndedWithItsTellingLineAfterAnExitCode) {
    platform::CommandEnd end;
    end.started = true;
    end.exitCode = 2;
    end.lastLines = "aligning 90%\nERROR: sequence 2 is empty\n\n  \n";
    EXPECT_EQ(ToolRunFailure("/opt/tools/mafft", end), "mafft exited with code 2: ERROR: sequence 2 is empty");
    end.signal = SIGSEGV;
    EXPECT_EQ(ToolRunFailure("mafft", end), "mafft ended by signal SIGSEGV (memory access fault)");
    end.signal = 0;
    end.exitCode = 0;
    EXPECT_EQ(ToolRunFailure("mafft", end), "");
}

}  // namespace
}  // namespace tulvarine
