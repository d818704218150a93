// The "Cmp-2Align" page on the real main window: the two file views, the
// comparison's report, label and grid, the cell label, the save, and the runs
// that stop on bad input.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/file_dialogs.h"
#include "platform/status_bar.h"
#include "support/page_window.h"
#include "ui_main_window.h"

using namespace tulvarine;
using tulvarine::testing::PageWindow;
namespace answers = platform::dialog_answers;

namespace {

// Four sequences aligned twice: the second file moves two gaps and lists the
// records in another order, with CR LF line ends.
constexpr char kFirst[] =
    ">seq1 Homo sapiens\nATGGCC--ACTGAAGTTCTGCAGGAT\n>seq2 Mus musculus\nATGGCCGTACTGAAG--CTGCAGGAT\n"
    ">seq3 Gallus gallus\nATGGCT--ACCGAAGTTCTACAGGAC\n>seq4 Danio rerio\nATG-CCGTACTGAAGTTCTGCAGGAT\n";
// seq4's gap moves from column 4 to column 5, and seq2's pair of gaps moves from columns 16–17 to
// columns 18–19.
constexpr char kSecond[] =
    ">seq3 Gallus gallus\r\nATGGCT--ACCGAAGTTCTACAGGAC\r\n>seq1 Homo sapiens\r\nATGGCC--ACTGAAGTTCTGCAGGAT\r\n"
    ">seq4 Danio rerio\r\nATGC-CGTACTGAAGTTCTGCAGGAT\r\n>seq2 Mus musculus\r\nATGGCCGTACTGAAGCT--GCAGGAT\r\n";
// What the grid holds: the first alignment's residues at the 20 same columns.
constexpr char kConserved[] =
    ">seq3 Gallus gallus\r\nATGT--ACCGAAGACAGGAC\r\n>seq1 Homo sapiens\r\nATGC--ACTGAAGGCAGGAT\r\n"
    ">seq4 Danio rerio\r\nATGCGTACTGAAGGCAGGAT\r\n>seq2 Mus musculus\r\nATGCGTACTGAAGGCAGGAT\r\n";

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string Status() { return platform::StatusPaneText(1); }

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // "<missing>" tells an unreadable file apart from one that is empty.
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class Cmp2AlignTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scanShowsEachFileInItsView();
    void runShowsTheReportTheProportionAndTheGrid();
    void badInputStopsTheRunAndKeepsTheLastResult();
    void saveWritesTheConservedColumnsOrSaysItCannot();

private:
    Ui::MainWindow& Ui() { return page_->Ui(); }
    // Sets both paths, clicks Run and waits for its workers. The button is checked afterwards
    // because it must be enabled again after failed runs too.
    void Run(const std::string& first, const std::string& second) {
        Ui().编辑框_comp_align_file1->setText(Q(first));
        Ui().编辑框_comp_align_file2->setText(Q(second));
        Ui().按钮_Comp_align_run->click();
        QVERIFY(PageWindow::WaitForWorkers());
        QVERIFY(Ui().按钮_Comp_align_run->isEnabled());
    }
    // Queues the path as the answer to the next file dialog, then clicks the scan button, which
    // opens that dialog.
    void Scan(QPushButton* scan, const std::string& path) {
        answers::QueueFileName(path);
        scan->click();
        QVERIFY(PageWindow::WaitForWorkers());
    }
    // A negative row counts from the end: -1 is the last line and -5 the fifth from last.
    QString ReportLine(int row) {
        QAbstractItemModel* report = Ui().编辑框_Comp_out1->model();
        return report->data(report->index(row < 0 ? report->rowCount() + row : row, 0)).toString();
    }

    std::unique_ptr<PageWindow> page_;
};

// Each test gets a new window here and drops it in cleanup, so nothing carries over between tests.
void Cmp2AlignTest::init() {
    page_ = std::make_unique<PageWindow>();
    page_->ShowPage(Ui().page_cmp2align);
}

void Cmp2AlignTest::cleanup() {
    page_.reset();
}

void Cmp2AlignTest::scanShowsEachFileInItsView() {
    Scan(Ui().按钮_comp_align_1, page_->WriteFile("1.fas", kFirst));
    // The scan asks for an open dialog with the fasta filter, starting in the program folder.
    QCOMPARE(answers::LastRequest().kind, platform::DialogRequest::kOpen);
    QCOMPARE(answers::LastRequest().filter, std::string("Fasta File (*.fa*)|*.fa*"));
    QCOMPARE(answers::LastRequest().folder, page_->ProgramFolder());
    QCOMPARE(Ui().编辑框_comp_align_file1->text(), Q(page_->FilePath("1.fas")));
    Scan(Ui().按钮_comp_align_2, page_->WriteFile("2.fas", kSecond));
    // 编辑框1 shows the file scanned through 按钮_comp_align_2 with CR removed, and 编辑框2 shows the one
    // scanned through 按钮_comp_align_1.
    QCOMPARE(Ui().编辑框1->toPlainText(), QString(kSecond).remove('\r'));
    QCOMPARE(Ui().编辑框2->toPlainText(), QString(kFirst));

    // A missing file empties 编辑框2, and the status gives the system's reason.
    Scan(Ui().按钮_comp_align_1, page_->FilePath("gone.fas"));
    QCOMPARE(Ui().编辑框2->toPlainText(), QString());
    QCOMPARE(Status(), "Error:        Cannot read " + page_->FilePath("gone.fas") + ": No such file or directory");
}

void Cmp2AlignTest::runShowsTheReportTheProportionAndTheGrid() {
    // Before any run the report holds only its heading.
    QCOMPARE(ReportLine(0), QString("Different columns between the 2 alignments:"));
    Scan(Ui().按钮_comp_align_1, page_->WriteFile("1.fas", kFirst));
    Scan(Ui().按钮_comp_align_2, page_->WriteFile("2.fas", kSecond));
    Run(page_->FilePath("1.fas"), page_->FilePath("2.fas"));

    // 20 of the 26 columns are the same: 20 / 26 = 0.769230…, shown with six significant digits as
    // 76.9231%.
    QCOMPARE(Ui().标签_Comp_RC3->text(), QString("Proportion Conserved Columns: 76.9231%"));
    QCOMPARE(ReportLine(0), QString("==>There are 4 IDs shared between the 2 alignments:"));
    QCOMPARE(ReportLine(1), QString(">seq3 Gallus gallus"));
    QCOMPARE(ReportLine(7), QString("1-1-1-1-"));
    // The numbers count residues and skip gaps, in the second file's record order: at column 26,
    // seq3, seq1 and seq2 have had two gaps, which gives 24, and seq4 one gap, which gives 25.
    QCOMPARE(ReportLine(-5), QString("24-24-25-24-"));  // the second alignment's column 26
    QCOMPARE(ReportLine(-4), QString("Same columns: 20"));

    // Row 0 comes before the sequences, which follow in the second file's order (seq3 in row 1,
    // seq1 in row 2). Column 0 holds names, and the 20 same columns follow.
    QTableView* grid = Ui().高级表格2;
    QCOMPARE(grid->model()->rowCount(), 5);
    QCOMPARE(grid->model()->columnCount(), 21);
    QCOMPARE(grid->columnWidth(0), 150);
    QCOMPARE(grid->model()->index(2, 0).data().toString(), QString(">seq1 Homo sapiens"));
    const QModelIndex t = grid->model()->index(1, 4);
    QCOMPARE(t.data().toString(), QString("T"));
    QCOMPARE(t.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QVERIFY(t.data(Qt::FontRole).value<QFont>().bold());
    // Column 5 of seq3 in kConserved is a gap, and it is the cell drawn yellow.
    QCOMPARE(grid->model()->index(1, 5).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));

    // Selecting grid row 2 and column 3 reports sequence 2 at position 3.
    grid->setCurrentIndex(grid->model()->index(2, 3));
    QCOMPARE(Ui().标签_Comp_RC2->text(), QString("Seq: 2    Position: 3"));
    page_->SaveScreenshot("cmp2align");

    // A copy takes every selected line of the report.
    QListView* report = Ui().编辑框_Comp_out1;
    // Selects the first three report lines so that the copy joins them with line breaks.
    report->selectionModel()->select(QItemSelection(report->model()->index(0, 0), report->model()->index(2, 0)),
                                     QItemSelectionModel::Select);
    QTest::keySequence(report, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(),
             QString("==>There are 4 IDs shared between the 2 alignments:\n>seq3 Gallus gallus\n>seq1 Homo sapiens"));
}

void Cmp2AlignTest::badInputStopsTheRunAndKeepsTheLastResult() {
    const std::string first = page_->WriteFile("1.fas", kFirst);
    Run(first, page_->WriteFile("2.fas", kSecond));
    Run(first, page_->WriteFile("bad.fas", ">only a header\n"));
    QCOMPARE(Status(), std::string("Error:    No sequence in alignment file!"));
    Run(page_->FilePath("missing.fas"), first);
    QCOMPARE(Status(), "Error:        Cannot read " + page_->FilePath("missing.fas") + ": No such file or directory");
    // The two failed runs left the proportion and the grid from the first, good run.
    QCOMPARE(Ui().标签_Comp_RC3->text(), QString("Proportion Conserved Columns: 76.9231%"));
    QCOMPARE(Ui().高级表格2->model()->columnCount(), 21);

    // Only empty sequences give no columns to compare, so the proportion reads NA.
    Run(page_->WriteFile("empty1.fas", ">a\n\n>b\n"), page_->WriteFile("empty2.fas", ">b\n>a\n"));
    QCOMPARE(Ui().标签_Comp_RC3->text(), QString("Proportion Conserved Columns: NA"));
}

void Cmp2AlignTest::saveWritesTheConservedColumnsOrSaysItCannot() {
    const std::string first = page_->WriteFile("1.fas", kFirst);
    Run(first, page_->WriteFile("2.fas", kSecond));
    const std::string saved = page_->FilePath("conserved.fas");
    answers::QueueFileName(saved);
    Ui().按钮_Comp_align_Save->click();
    QVERIFY(PageWindow::WaitForWorkers());
    QCOMPARE(answers::LastRequest().kind, platform::DialogRequest::kSave);
    QCOMPARE(answers::LastRequest().filter, std::string("Fasta File (*.fas)|*.fas"));
    // The saved file is the grid's content: the first alignment's residues at the 20 same columns,
    // in the second file's order, with CR LF line ends.
    QCOMPARE(ReadBytes(saved), std::string(kConserved));
    QCOMPARE(Status(), std::string("Info:    Save successful!"));

    // A path in a missing folder fails with the system's reason; the first input is refused as a
    // target, and the check after the loop shows kFirst unchanged.
    const std::pair<std::string, std::string> failures[] = {{page_->FilePath("no folder/x.fas"), "No such file or directory"},
                                                            {first, "it is an input of this run"}};
    for (const auto& [path, why] : failures) {
        answers::QueueFileName(path);
        Ui().按钮_Comp_align_Save->click();
        QVERIFY(PageWindow::WaitForWorkers());
        QCOMPARE(Status(), "Info:    Save failure! (" + why + ")");
    }
    QCOMPARE(ReadBytes(first), std::string(kFirst));
    // Failed saves leave the save button enabled.
    QVERIFY(Ui().按钮_Comp_align_Save->isEnabled());
}

QTEST_MAIN(Cmp2AlignTest)
#include "cmp2align_test.moc"
