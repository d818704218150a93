#include "tools/tool_output.h"

#include <algorithm>

#include "model/text.h"

namespace tulvarine {

namespace {

// Words with which tools say that something went wrong, lower case.
constexpr std::string_view kErrorWords[] = {"error",    "fatal",  "cannot", "can't",  "could not",
                                            "couldn't", "unable", "failed", "failure"};

bool LetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Where word first stands whole in text at or after from (not inside a longer
// word: "errors" holds no "error"); npos when nowhere.
std::size_t FindWord(std::string_view text, std::string_view word, std::size_t from = 0) {
    for (std::size_t at = text.find(word, from); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const std::size_t after = at + word.size();
        if ((at == 0 || !LetterOrDigit(text[at - 1])) && (after == text.size() || !LetterOrDigit(text[after])))
            return at;
    }
    return std::string_view::npos;
}

// What a line says: nothing of trouble, a warning, an error heading that says
// nothing more ("---Fatal error---": what went wrong follows on the next
// line), or what went wrong.
enum class Trouble { kNone, kWarning, kHeading, kTold };

Trouble TroubleIn(std::string_view line) {
    std::string folded = ToLowerAscii(line);
    const std::size_t warning = FindWord(folded, "warning");
    std::size_t firstError = std::string::npos;
    for (const std::string_view word : kErrorWords) {
        for (std::size_t at = FindWord(folded, word); at != std::string::npos; at = FindWord(folded, word, at)) {
            firstError = std::min(firstError, at);
            folded.replace(at, word.size(), word.size(), ' ');
        }
    }
    if (firstError == std::string::npos) return warning == std::string::npos ? Trouble::kNone : Trouble::kWarning;
    // "Warning: cannot ..." is still a warning: the tool went on.
    if (warning < firstError) return Trouble::kWarning;
    const bool saysMore = std::any_of(folded.begin(), folded.end(), LetterOrDigit);
    return saysMore ? Trouble::kTold : Trouble::kHeading;
}

// line without its leading and trailing blanks, cut to a length a status line can show.
std::string_view Shown(std::string_view line) {
    constexpr std::size_t kLongest = 200;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    return ShownPart(line, kLongest);
}

}  // namespace

std::string TellingOutputLine(std::string_view lastLines) {
    std::string lastShown, lastWarning, heading;
    for (std::string_view rest = lastLines; !rest.empty();) {
        const std::size_t lineEnd = rest.find('\n');
        const std::string_view line = Shown(rest.substr(0, lineEnd));
        rest.remove_prefix(lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1);
        if (line.empty()) continue;
        if (!heading.empty()) return heading + " " + std::string(line);
        switch (TroubleIn(line)) {
        case Trouble::kTold: return std::string(line);
        case Trouble::kHeading: heading = line; break;
        case Trouble::kWarning: lastWarning = line; break;
        case Trouble::kNone: lastShown = line; break;
        }
    }
    if (!heading.empty()) return heading;
    // A warning names no cause: it tells only when the tool said nothing else.
    return lastShown.empty() ? lastWarning : lastShown;
}

std::string ToolRunFailure(std::string_view program, const platform::CommandEnd& end) {
    std::string failure = platform::DescribeCommandEnd(program, end);
    const bool exitedWithCode = end.started && end.signal == 0 && !end.leftRunning && end.exitCode != 0;
    const std::string telling = exitedWithCode ? TellingOutputLine(end.lastLines) : std::string();
    if (!telling.empty()) failure.append(": ").append(telling);
    return failure;
}

std::string NoResultCause(const std::string& input, long long headers, const platform::CommandEnd& end) {
    return headers == 0 ? input + " holds no sequence" : TellingOutputLine(end.lastLines);
}

}  // namespace tulvarine
