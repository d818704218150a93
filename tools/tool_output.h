// What an outside tool's words mean when a run of it fails: which of its last
// lines tells why, and the reason a page shows. The runner
// (platform/command_runner.h) starts a tool, captures what it writes and tells
// how it ended; what the tools say is read here, beside the aligners, as
// whole words. No Qt.
#pragma once

#include <string>
#include <string_view>

#include "platform/command_runner.h"

namespace tulvarine {

// The line of lastLines (a tool's last output, CommandEnd::lastLines) that best
// tells what went wrong: the first error line, one that names an error
// ("error", "fatal", "cannot", "failed" and the like, whole words in any case
// of letters) before any "warning", with the line after it when it is a
// heading that says nothing more ("---Fatal error---"); else the last line that
// holds more than blanks and is no warning. A warning ("Warning: cannot guess
// the type": the tool went on) names no cause: it is taken only when the tool
// wrote nothing else. "0 errors" is a count, not an error. Lines trimmed and
// cut to 200 bytes; empty when there is none.
std::string TellingOutputLine(std::string_view lastLines);

// Why a run of program that did not end well failed, in a user's words: how it
// ended (platform::DescribeCommandEnd) and, when it exited with a code, its
// telling line: "mafft exited with code 1: <the line>". Empty when it exited
// with code 0.
std::string ToolRunFailure(std::string_view program, const platform::CommandEnd& end);

// Why a run that ended well left no result for input (as the user named it),
// which holds headers header lines: a file without a record is the cause,
// whatever the tool printed (MAFFT ends on its standing advice); otherwise the
// telling line.
std::string NoResultCause(const std::string& input, long long headers, const platform::CommandEnd& end);

}  // namespace tulvarine
