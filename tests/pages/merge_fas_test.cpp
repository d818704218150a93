// The "MergeFas" page on the real main window: the folder listing and the ID
// listing of a clicked file, the batch merge with its progress, the manual
// merge's load, merge and save, and which buttons wait for which run.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/file_dialogs.h"
#include "platform/status_bar.h"
#include "support/page_window.h"
#include "ui_main_window.h"

using namespace tulvarine;
using tulvarine::testing::PageWindow;
namespace answers = platform::dialog_answers;

namespace {

// Returns "<missing>" when the file cannot be opened; binary mode keeps CR LF as written.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pane 1 of the status bar holds the page's Info and Error messages.
std::string Status() { return platform::StatusPaneText(1); }

// Texts in list order, so a compare checks the order as well as the names.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

}  // namespace

// Each private slot is a test with a new window, made in init and dropped in cleanup.
class MergeFasTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void batchModeListsTheFolderAndMergesIt();
    void onlyTheNewestFolderListingShows();
    void aLongIdOfAClickedFileStaysWholeOnItsLine();
    void manualModeLoadsMergesAndSaves();
    void tableButtonsWaitForTheRunThatChangesTheTable();

private:
    Ui::MainWindow& Ui() { return page_->Ui(); }
    std::string Path(const std::string& name) const { return page_->FilePath(name); }
    std::string Write(const std::string& name, const std::string& bytes) { return page_->WriteFile(name, bytes); }
    // For buttons whose work runs on a worker: click, then wait until every worker has finished.
    void Click(QPushButton* button) {
        button->click();
        QVERIFY(PageWindow::WaitForWorkers());
    }

    std::unique_ptr<PageWindow> page_;
};

void MergeFasTest::init() {
    page_ = std::make_unique<PageWindow>();
    page_->ShowPage(Ui().page_merge_fas);
}

void MergeFasTest::cleanup() {
    page_.reset();
}

void MergeFasTest::batchModeListsTheFolderAndMergesIt() {
    std::filesystem::create_directory(Path("genes"));
    Write("genes/COX1.fas", ">sp1 cox1\nAAAA\n>sp2\nCC\n");
    Write("genes/atp6.fa", ">SP2\nGG\n>sp1\nTT\n>sp3\nA\n");
    // readme.txt has a FASTA body but no fasta name, so the listing leaves it out.
    Write("genes/readme.txt", ">sp1\nNNNN\n");

    // The folder dialog's answer, given with a trailing slash.
    answers::QueueFileName(Path("genes") + "/");
    Ui().按钮_Merge_scan->click();
    QVERIFY(PageWindow::WaitForWorkers());
    // Listed in case-insensitive name order: atp6.fa before COX1.fas, though upper case sorts
    // first by byte.
    QCOMPARE(Items(Ui().列表框_merge_files), QStringList({"atp6.fa", "COX1.fas"}));
    QCOMPARE(Ui().标签50->text(), QString("overview of 2 files:"));

    // A click lists the file's IDs; the user then edits the list.
    QTest::mouseClick(Ui().列表框_merge_files->viewport(), Qt::LeftButton, {},
                      Ui().列表框_merge_files->visualItemRect(Ui().列表框_merge_files->item(1)).center());
    QVERIFY(PageWindow::WaitForWorkers());
    // Only the ID of each header is listed; the " cox1" after the blank is dropped.
    QCOMPARE(Ui().编辑框_merge_IDlist->toPlainText(), QString("sp1\nsp2\n"));
    // sp9 is in neither file.
    Ui().编辑框_merge_IDlist->setPlainText("sp2\nsp1\nsp9");

    Click(Ui().按钮_Merge_Save_1);
    // Written beside the folder as genes.merged.1.fas; each listed ID's pieces are joined in
    // listing order: sp2 is GG from atp6.fa, where it is written SP2, then CC; sp1 is TT then
    // AAAA; sp9 gets an empty sequence; sp3, not in the list, is left out.
    QCOMPARE(ReadFile(Path("genes.merged.1.fas")), std::string(">sp2\r\nGGCC\r\n>sp1\r\nTTAAAA\r\n>sp9\r\n\r\n"));
    QCOMPARE(Status(), std::string("Info:    Merge successfully!"));
    QCOMPARE(Ui().标签_Merge_process->text(), QString("100% Done!"));
    // The progress bar is hidden again once the merge ends.
    QVERIFY(Ui().进度条merge->isHidden());
    QVERIFY(Ui().按钮_Merge_Save_1->isEnabled());
    // The merge's own selection of the file it read did not list that file's IDs.
    QCOMPARE(Ui().列表框_merge_files->currentRow(), 1);
    QCOMPARE(Ui().编辑框_merge_IDlist->toPlainText(), QString("sp2\nsp1\nsp9"));
    page_->SaveScreenshot("merge_fas_batch");

    answers::QueueCancel();  // a cancelled picker empties the box, and with it the list
    Ui().按钮_Merge_scan->click();
    QVERIFY(PageWindow::WaitForWorkers());
    QVERIFY(Ui().编辑框_merge_folder->text().isEmpty());
    QCOMPARE(Ui().列表框_merge_files->count(), 0);
    Click(Ui().按钮_Merge_Save_1);
    QCOMPARE(Status(), std::string("Error:    No folder provided!"));
}

void MergeFasTest::onlyTheNewestFolderListingShows() {
    std::filesystem::create_directory(Path("many"));
    // 10000 empty files make the listing of this folder slow.
    for (int i = 0; i < 10000; ++i) Write("many/" + std::to_string(i) + ".fa", "");
    std::filesystem::create_directory(Path("few"));
    Write("few/only.fas", ">a\nA\n");
    // The first listing takes far longer than the second and ends after it.
    Ui().编辑框_merge_folder->setText(QString::fromStdString(Path("many")));
    // The second text starts a second listing while the first may still run.
    Ui().编辑框_merge_folder->setText(QString::fromStdString(Path("few")));
    QVERIFY(PageWindow::WaitForWorkers());
    // Only the second listing's result remains, though the first ended later.
    QCOMPARE(Items(Ui().列表框_merge_files), QStringList({"only.fas"}));
    QCOMPARE(Ui().标签50->text(), QString("overview of 1 files:"));
}

void MergeFasTest::aLongIdOfAClickedFileStaysWholeOnItsLine() {
    std::filesystem::create_directory(Path("genes"));
    // A header that lost its line break: its ID runs on through the sequence.
    const std::string id = "sp2" + std::string(platform::kDataBoxLineBytes - 3, 'A');
    // In a.fas the extra C makes the ID line one byte too long.
    const std::string tooLong = Write("genes/a.fas", ">sp1\nAC\n>" + id + "C\n");
    Write("genes/b.fas", ">sp1\nAC\n>" + id + "\n>sp3\nGG\n");
    Ui().编辑框_merge_folder->setText(QString::fromStdString(Path("genes")));
    QVERIFY(PageWindow::WaitForWorkers());
    Ui().列表框_merge_files->setCurrentRow(0);
    QVERIFY(PageWindow::WaitForWorkers());
    // The over-long ID is left out of the list and named in the status pane, 131073 bytes against
    // the 131072 limit; sp1 before it is kept.
    QCOMPARE(Ui().编辑框_merge_IDlist->toPlainText(), QString("sp1\n"));
    QCOMPARE(Status(), "Error:        Left out of the box: a line of 131073 bytes in " + tooLong +
                           " (a line there holds at most 131072 bytes)");
    Ui().列表框_merge_files->setCurrentRow(1);
    QVERIFY(PageWindow::WaitForWorkers());
    // In b.fas the ID line is at the limit, so it is shown whole, followed by sp3.
    QCOMPARE(Ui().编辑框_merge_IDlist->toPlainText(), QString::fromStdString("sp1\n" + id + "\nsp3\n"));
    // With no wrapping the long ID stays on one line.
    QCOMPARE(Ui().编辑框_merge_IDlist->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Listing the second file clears the earlier error.
    QCOMPARE(Status(), std::string());
    page_->SaveScreenshot("merge_fas_long_id");
}

void MergeFasTest::manualModeLoadsMergesAndSaves() {
    const std::string first = Write("1st.fas", ">a\nAAA\n>b\nCCC\n");
    const std::string second = Write("2nd.fas", ">b\nGG\n>c\nTT\n");
    answers::QueueFileName(first);
    // Loading the first file runs on a worker, hence Click; the second scan only fills its box.
    Click(Ui().按钮_Merge_scan1);
    QCOMPARE(Ui().编辑框_merge_1fas->text().toStdString(), first);
    answers::QueueFileName(second);
    Ui().按钮_Merge_scan2->click();
    QCOMPARE(Ui().编辑框_merge_2fas->text().toStdString(), second);
    QCOMPARE(answers::LastRequest().filter, std::string("Fasta File (*.fa*)|*.fa*"));

    // Run2 adds the second file to the table loaded from the first: b joins the existing b and c
    // is new; 2/2 counts both.
    Click(Ui().按钮_Merge_Run2);
    QCOMPARE(Items(Ui().列表框_merge_files1),
             QStringList({"b        added successfully", "c        added successfully"}));
    QCOMPARE(Ui().标签_Merge_process1->text(), QString("2/2"));
    QCOMPARE(Status(), std::string("Info:    Add sucessfully!"));

    Click(Ui().按钮_Merge_Save_2);
    // Saved beside the first file: b holds CCC then GG, a and c as read; 3/3 counts the records
    // written.
    QCOMPARE(ReadFile(first + ".merged.2.fas"), std::string(">a\r\nAAA\r\n>b\r\nCCCGG\r\n>c\r\nTT\r\n"));
    QCOMPARE(Ui().标签_Merge_process2->text(), QString("3/3"));
    QCOMPARE(Status(), std::string("Info:    Save successful!"));
    page_->SaveScreenshot("merge_fas_manual");

    answers::QueueCancel();  // a cancelled dialog keeps the table and the list
    Click(Ui().按钮_Merge_scan1);
    QCOMPARE(Ui().列表框_merge_files1->count(), 2);
    answers::QueueFileName(second);  // a new first file empties the list
    Click(Ui().按钮_Merge_scan1);
    QCOMPARE(Ui().列表框_merge_files1->count(), 0);
}

void MergeFasTest::tableButtonsWaitForTheRunThatChangesTheTable() {
    answers::QueueFileName(Write("1st.fas", ">a\nA\n"));
    // No wait here: the controls are checked while the first file still loads.
    Ui().按钮_Merge_scan1->click();
    const QList<QWidget*> held = {Ui().按钮_Merge_scan1, Ui().按钮_Merge_scan2, Ui().编辑框_merge_2fas,
                                  Ui().按钮_Merge_Run2, Ui().按钮_Merge_Save_2};
    // A control that is still enabled is named in the failure message.
    for (QWidget* control : held) QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    QVERIFY(PageWindow::WaitForWorkers());

    Ui().编辑框_merge_2fas->setText(QString::fromStdString(Path("missing.fas")));
    // The second file is missing, so this run fails with the system's error text.
    Ui().按钮_Merge_Run2->click();
    QVERIFY(!Ui().按钮_Merge_scan1->isEnabled() && !Ui().按钮_Merge_Run2->isEnabled());
    QVERIFY(!Ui().按钮_Merge_Save_2->isEnabled());
    // The second file's scan button stays enabled while Run2 runs; only the controls that change
    // the table are held.
    QVERIFY(Ui().按钮_Merge_scan2->isEnabled());
    QVERIFY(PageWindow::WaitForWorkers());
    QCOMPARE(Status(), "Error:    Cannot open " + Path("missing.fas") + ": No such file or directory");

    // A save holds the same controls while it runs.
    Ui().按钮_Merge_Save_2->click();
    QVERIFY(!Ui().按钮_Merge_scan1->isEnabled() && !Ui().按钮_Merge_Run2->isEnabled());
    QVERIFY(PageWindow::WaitForWorkers());
    // After the last run every control in the manual group is enabled again.
    for (QWidget* control : Ui().分组框_merge_manual->findChildren<QWidget*>())
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
}

QTEST_MAIN(MergeFasTest)
#include "merge_fas_test.moc"
