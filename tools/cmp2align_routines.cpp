/*
 * Builds, without any window, what the two-alignment comparison shows. CompareAlignments reads
 * both files, checks that each holds a sequence, and hands a shared, read-only ComparisonResult to
 * the page's report. The result stores no report lines. Each ReportLine call works out the section
 * layout again with LayoutOf and builds only the line it is asked for. The grid and the saved text
 * read each same-column pair at its first-alignment index, while the report's same-column lines
 * print the second alignment's column.
 */
#include "tools/cmp2align_routines.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "model/file_bytes.h"
#include "model/line_reader.h"
#include "model/numbers.h"
#include "model/output_file.h"

namespace tulvarine {

namespace {

constexpr char kNoSequence[] = "Error:    No sequence in alignment file!";
constexpr char kSaved[] = "Info:    Save successful!";
constexpr char kNotSaved[] = "Info:    Save failure!";

constexpr char kSharedTitle[] = " IDs shared between the 2 alignments:";
constexpr char kCountingTitle[] = "==>Counting the alignment matrix for each alignment:";
constexpr char kSameTitle[] = "==>Identifying the same columns between the 2 alignment:";

// The report's sections, in line numbers.
struct ReportLayout {
    // Each field is the report line where a section starts, except total, which is the line count.
    // For example, 2 shared IDs, 3 columns in each alignment and 1 same column give ids 1, first
    // 5, second 9, same 15, counts 16 and total 20.
    std::size_t ids, first, second, same, counts, total;
};
ReportLayout LayoutOf(const AlignmentComparison& comparison) {
    ReportLayout layout{};
    layout.ids = 1;                                                      // after the title
    layout.first = layout.ids + comparison.SharedCount() + 2;            // an empty line, a title
    // Only one empty line separates the two alignments' columns, because they share the counting
    // title.
    layout.second = layout.first + comparison.ColumnCount(Alignment::kFirst) + 1;
    layout.same = layout.second + comparison.ColumnCount(Alignment::kSecond) + 3;  // two empty lines, a title
    layout.counts = layout.same + comparison.SameColumns().size();
    layout.total = layout.counts + 4;  // three counts and the empty last line
    return layout;
}

// The column a report line describes, if it describes one.
struct ColumnLine {
    Alignment alignment;
    std::size_t column;
};
std::optional<ColumnLine> ColumnAt(const AlignmentComparison& comparison, const ReportLayout& at, std::size_t line) {
    // Column numbers start at 1, so line first gives column 1. Same-column lines show the second
    // alignment's column, the .second of each pair.
    if (line >= at.first && line < at.second - 1) return ColumnLine{Alignment::kFirst, line - at.first + 1};
    if (line >= at.second && line < at.same - 3) return ColumnLine{Alignment::kSecond, line - at.second + 1};
    if (line >= at.same && line < at.counts)
        return ColumnLine{Alignment::kSecond, comparison.SameColumns()[line - at.same].second};
    return std::nullopt;
}

std::string CannotRead(const std::string& path) { return ErrorMessage(CannotReadText(path)); }

}  // namespace

ComparisonResult::ComparisonResult(AlignmentComparison comparison, TextArray inputs)
    : comparison_(std::move(comparison)), inputs_(std::move(inputs)) {
    const std::size_t columns = std::max(comparison_.LongestColumnString(Alignment::kFirst),
                                         comparison_.LongestColumnString(Alignment::kSecond));
    // ReportLine(0) can be called here because comparison_ is already set. The counting title is
    // shorter than kSameTitle, and the count lines are a short label and a number, so neither
    // needs measuring.
    longestLine_ = std::max({columns, std::string_view(kSameTitle).size(), ReportLine(0).size()});
    for (std::size_t i = 0; i < comparison_.SharedCount(); ++i)
        longestLine_ = std::max(longestLine_, comparison_.SharedId(i).size());
}

std::size_t ComparisonResult::ReportLineCount() const { return LayoutOf(comparison_).total; }

std::string ComparisonResult::ReportLine(std::size_t line) const {
    const ReportLayout at = LayoutOf(comparison_);
    const AlignmentComparison& c = comparison_;
    if (line == 0) return "==>There are " + IntToText((long long)c.SharedCount()) + kSharedTitle;
    if (line < at.first - 2) return std::string(c.SharedId(line - at.ids));
    if (line == at.first - 1) return kCountingTitle;
    if (const std::optional<ColumnLine> column = ColumnAt(c, at, line))
        return c.ColumnString(column->alignment, column->column);
    if (line == at.same - 1) return kSameTitle;
    if (line == at.counts) return "Same columns: " + IntToText((long long)c.SameColumns().size());
    if (line == at.counts + 1) return "Raw 1 columns: " + IntToText((long long)c.ColumnCount(Alignment::kFirst));
    if (line == at.counts + 2) return "Raw 2 columns: " + IntToText((long long)c.ColumnCount(Alignment::kSecond));
    return {};  // the empty lines between the sections and at the end
}

TextArray ComparisonResult::ShortReportLines() const {
    const ReportLayout at = LayoutOf(comparison_);
    TextArray lines;
    for (std::size_t line = 0; line < at.total; ++line) {
        if (line == at.first) line = at.same - 3;  // past both alignments' columns
        if (line == at.same) line = at.counts;     // past the same columns
        lines.push_back(ReportLine(line));
    }
    return lines;
}

std::string ComparisonResult::ReportText() const {
    std::string text;
    const std::size_t lines = ReportLineCount();
    for (std::size_t line = 0; line < lines; ++line) {
        // A separator goes before every line except the first, so the text ends in CR LF only
        // because the last line is empty.
        if (line > 0) text += "\r\n";
        text += ReportLine(line);
    }
    return text;
}

std::string ComparisonResult::ProportionCaption() const {
    const std::size_t columns = comparison_.ColumnCount(Alignment::kFirst) + comparison_.ColumnCount(Alignment::kSecond);
    if (columns == 0) return "Proportion Conserved Columns: NA";
    // Gives the same columns as a percent of the mean of both column counts: 2 same columns out of
    // 3 and 3 give 2 * 200 / 6 = 66.6667%.
    const auto proportion = float(double(comparison_.SameColumns().size()) * 200.0 / double(columns));
    return "Proportion Conserved Columns: " + FloatToText(proportion) + "%";
}

char ComparisonResult::GridResidue(std::size_t row, std::size_t column) const {
    if (row == 0 || column == 0) return '\0';
    // Row r is shared record r-1, and column c is same-column pair c-1, read at its
    // first-alignment index.
    return AsciiUpper(comparison_.FirstCharacter(row - 1, comparison_.SameColumns()[column - 1].first));
}

std::string ComparisonResult::GridText(std::size_t row, std::size_t column) const {
    // Row 0, column 0 falls through to GridResidue, which gives '\0' and so an empty cell.
    if (row > 0 && column == 0) return ShownText(comparison_.SharedId(row - 1));
    const char residue = GridResidue(row, column);
    return residue ? std::string(1, residue) : std::string();
}

std::string ComparisonResult::ConservedColumnsText() const {
    const std::size_t columns = GridColumns();
    std::string text;
    // Reserves one residue line plus about 64 bytes per record for the ID and line ends. With no
    // shared record, it reserves and writes nothing.
    text.reserve((GridRows() - 1) * (columns + 64));
    for (std::size_t row = 1; row < GridRows(); ++row) {
        text.append(comparison_.SharedId(row - 1)).append("\r\n");
        // Cells whose residue is '\0' are left out, so a short sequence gives a shorter line
        // rather than a gap.
        for (std::size_t column = 1; column < columns; ++column)
            if (const char residue = GridResidue(row, column)) text += residue;
        text += "\r\n";
    }
    return text;
}

bool CompareAlignments(const AlignmentComparisonSettings& settings, AlignmentComparisonReport& report) {
    if (settings.firstPath.empty() || settings.secondPath.empty()) return false;  // nothing chosen yet
    std::vector<AlignmentRecord> first, second;
    // The first file is read before the second is opened, and a failure reports only the path that
    // failed.
    if (!ReadAlignmentRecords(settings.firstPath, first)) {
        report.Status(CannotRead(settings.firstPath));
        return false;
    }
    if (!ReadAlignmentRecords(settings.secondPath, second)) {
        report.Status(CannotRead(settings.secondPath));
        return false;
    }
    if (!HoldsSequence(first) || !HoldsSequence(second)) {
        report.Status(kNoSequence);
        return false;
    }
    report.ShowComparison(std::make_shared<const ComparisonResult>(
        AlignmentComparison(std::move(first), std::move(second)), TextArray{settings.firstPath, settings.secondPath}));
    return true;
}

bool LoadAlignmentView(const std::string& path, LineSink& view, RunReport& report) {
    LineReader reader;
    if (!reader.Open(path)) {
        report.Status(CannotRead(path));
        return false;
    }
    std::string_view line;
    while (reader.Next(line)) view.AppendLine(line);
    // Checked after the loop, so an error partway through is still reported, with the lines before
    // it already in the view.
    if (reader.ReadFailed()) {
        report.Status(CannotRead(path));
        return false;
    }
    return true;
}

bool SaveConservedColumns(const ComparisonResult* result, const std::string& path, RunReport& report) {
    // An empty name would be a file in whatever folder the program runs in.
    std::string error = "no file name";
    // An empty path skips WriteWholeFile and keeps the preset reason. A null result writes empty
    // text and passes no input paths.
    const bool saved = !path.empty() && WriteWholeFile(path, result ? result->ConservedColumnsText() : std::string(),
                                                       result ? result->Inputs() : TextArray{}, &error);
    report.Status(saved ? std::string(kSaved) : kNotSaved + (" (" + error + ")"));
    return saved;
}

}  // namespace tulvarine
