// The "Align-Format" page on the real main window, with the real aligners:
// colouring, the batch with its file list and hand-over, the conversion's lines
// below its listing, listings that never mix, and radios read once.
#include <unistd.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/shared_state.h"
#include "platform/status_bar.h"
#include "shell/globals.h"
#include "support/folder_entries.h"
#include "support/no_thread_starts.h"
#include "support/page_window.h"
#include "tools/aligner_fixtures.h"
#include "ui_main_window.h"

using namespace tulvarine;
namespace fs = std::filesystem;

namespace {

// Writes the bytes in binary mode so that no line ends are translated.
void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Captions of every row, in list order, for comparison with an expected QStringList.
QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }
// Pane 1 of the status bar, where the page reports errors and completion.
std::string Status() { return platform::StatusPaneText(1); }
// Selected radios and checked boxes show pure blue window text; any other colour counts as not
// blue.
bool IsBlue(const QAbstractButton* b) { return b->palette().color(QPalette::WindowText) == QColor(0, 0, 255); }

}  // namespace

class AlignFormatTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void radiosAndChecksAreColouredByTheirState();
    void batchAlignsTheListedFolderAndHandsItOver();
    void conversionAddsItsLinesBelowTheListing();
    void typingAPathNeverMixesLists();
    void radiosAreReadOnceAtTheStart();
    void workWithoutAThreadKeepsNoLaterListingWaiting();

private:
    Ui::MainWindow& ui() { return page_->Ui(); }
    // Clicks near the left end, where a radio or check box has its mark (a
    // short caption leaves the middle of the widget unclickable).
    static void Press(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // Click and SetFolder wait for every worker their action starts, so the following checks see
    // finished listings or runs. Press does not wait, for tests that act while a run is still
    // going.
    void Click(QAbstractButton* button) {
        Press(button);
        QVERIFY(page_->WaitForWorkers());
    }
    void SetFolder(QLineEdit* box, const std::string& folder) {
        box->setText(Q(folder));
        QVERIFY(page_->WaitForWorkers());
    }
    // A folder under this test's root holding files of kDnaFasta.
    std::string MakeFolder(const std::string& name, const std::vector<std::string>& files) {
        const std::string folder = root_ + "/" + name;
        fs::create_directories(folder);
        for (const std::string& file : files) WriteFile(folder + "/" + file, testing::kDnaFasta);
        return folder;
    }

    std::unique_ptr<testing::PageWindow> page_;
    // A new temporary folder for each test, made in init; replacing the previous one deletes it,
    // so every test starts from empty folders.
    std::unique_ptr<QTemporaryDir> files_;
    std::string root_;
};

// One window serves all tests, and its widgets keep their state between tests; init therefore
// resets the folder boxes, the status text and the aligner choice.
void AlignFormatTest::initTestCase() {
    page_ = std::make_unique<testing::PageWindow>();
    page_->ShowPage(ui().page_align_format);
}

void AlignFormatTest::init() {
    files_ = std::make_unique<QTemporaryDir>();
    root_ = files_->path().toStdString();
    platform::ShowStatusMessage("");
    // Empty folder texts clear the listings left by the previous test, and MUSCLE is chosen again
    // because some tests change the radio.
    SetFolder(ui().编辑框_align_folder, "");
    SetFolder(ui().编辑框_form_in, "");
    Click(ui().单选框align_muscle);
}

void AlignFormatTest::cleanupTestCase() { page_.reset(); }

void AlignFormatTest::radiosAndChecksAreColouredByTheirState() {
    Click(ui().单选框align_prank_codon);
    // Only the radio just clicked is blue, which shows that the others lose their colour when it
    // is chosen.
    for (QAbstractButton* radio : {ui().单选框align_muscle, ui().单选框align_mafft, ui().单选框align_prank_dna,
                                   ui().单选框align_prank_aa, ui().单选框align_prank_codon})
        QCOMPARE(IsBlue(radio), radio == ui().单选框align_prank_codon);
    Click(ui().选择框paml);  // unchecked: black; the others stay blue
    for (QAbstractButton* box : {ui().选择框phylipi, ui().选择框phylips, ui().选择框paml, ui().选择框nexus})
        QCOMPARE(IsBlue(box), box != ui().选择框paml);
    // Checks paml again so that later tests find all four boxes as before.
    Click(ui().选择框paml);
}

void AlignFormatTest::batchAlignsTheListedFolderAndHandsItOver() {
    // Both the folder name and one file name hold a blank; notes.txt has the same FASTA content
    // but does not appear in the listing.
    const std::string in = MakeFolder("in put", {"a.fas", "B.fa", "c d.fas"});
    WriteFile(in + "/notes.txt", testing::kDnaFasta);
    SetFolder(ui().编辑框_align_folder, in);
    QCOMPARE(Lines(ui().列表框_align_process), QStringList({"a.fas", "B.fa", "c d.fas"}));
    QCOMPARE(ui().列表框_align_process->item(2)->data(Qt::UserRole).toInt(), 1);  // a blank in the name

    Click(ui().单选框align_mafft);
    // Under MAFFT the blank-named file is refused and reported, and the other two are aligned into
    // the input folder's name plus "_align_Mafft". That folder is then handed to 编辑框_form_in and
    // listed there without the refused file.
    Click(ui().按钮_align_run1);
    QCOMPARE(Lines(ui().列表框_align_process),
             QStringList({"a.fas    Aligned", "B.fa    Aligned", "c d.fas    Error! Space in Filename!"}));
    QCOMPARE(ui().标签_align_process->text(), QString("Done!"));
    QCOMPARE(Status(), std::string("Error:        1 of 3 files not aligned: c d.fas (a blank in the file name)"));
    QVERIFY(ui().按钮_align_run1->isEnabled());
    const std::string out = in + "_align_Mafft";
    QCOMPARE(ui().编辑框_form_in->text(), Q(out));
    QCOMPARE(Lines(ui().列表框_form_process), QStringList({"a.fas", "B.fa"}));
    // g_AlignFolderFiles holds the input listing with all three names; g_FormatFolderFiles holds
    // the handed-over output with only the two aligned ones.
    QCOMPARE(g_AlignFolderFiles->Get(), (TextArray{"a.fas", "B.fa", "c d.fas"}));
    QCOMPARE(g_FormatFolderFiles->Get(), (TextArray{"a.fas", "B.fa"}));
    page_->SaveScreenshot("align_format_batch");

    // Again: results are passed, and the conversion's folder, the same text as
    // before, is listed anew.
    ui().列表框_form_process->clear();
    Click(ui().按钮_align_run1);
    // Outputs already present in the _align_Mafft folder are passed rather than aligned again, and
    // the blank-named file is refused again in the same way.
    QCOMPARE(Lines(ui().列表框_align_process),
             QStringList({"a.fas    Aligned before. Pass!", "B.fa    Aligned before. Pass!",
                          "c d.fas    Error! Space in Filename!"}));
    QCOMPARE(Lines(ui().列表框_form_process), QStringList({"a.fas", "B.fa"}));
}

void AlignFormatTest::conversionAddsItsLinesBelowTheListing() {
    const std::string in = MakeFolder("aligned", {"x.fas", "y z.fas"});
    // Despite the trailing slash, the output folder is in + "_nexus", so the slash is not part of
    // the name the suffix is added to.
    SetFolder(ui().编辑框_form_in, in + "/");
    // phylipi and nexus stay checked after phylips and paml are cleared. Their lines follow the
    // two listing lines, one format at a time over all files.
    Click(ui().选择框phylips);
    Click(ui().选择框paml);
    Click(ui().按钮_form_run);
    QCOMPARE(Lines(ui().列表框_form_process),
             QStringList({"x.fas", "y z.fas", "x.fas => phylipi", "y z.fas => phylipi", "x.fas => nexus",
                          "y z.fas => nexus"}));
    QCOMPARE(ui().标签_form_process->text(), QString("Done!"));
    QCOMPARE(Status(), std::string("Info:    Format conversion completed!"));
    QCOMPARE(testing::FolderEntries(in + "_nexus"), (std::vector<std::string>{"x.fas.nex", "y z.fas.nex"}));
    // An unchecked format gets no output folder.
    QVERIFY(!fs::exists(in + "_phylips"));
    page_->SaveScreenshot("align_format_conversion");
    // Restores both boxes for the tests that share this window.
    Click(ui().选择框phylips);
    Click(ui().选择框paml);
}

void AlignFormatTest::typingAPathNeverMixesLists() {
    // The first folder takes far longer to list than the second.
    const std::string many = MakeFolder("many", {});
    // Writing 3000 files makes the first listing slow, so it is still running when the second path
    // is set; the list and the global must show only the later folder.
    for (int i = 0; i < 3000; ++i) WriteFile(many + "/f" + std::to_string(10000 + i) + ".fas", ">a\nA\n");
    const std::string few = MakeFolder("few", {"only.fas"});
    ui().编辑框_align_folder->setText(Q(many));
    ui().编辑框_align_folder->setText(Q(few));
    QVERIFY(page_->WaitForWorkers());
    QCOMPARE(Lines(ui().列表框_align_process), QStringList({"only.fas"}));
    QCOMPARE(g_AlignFolderFiles->Get(), TextArray{"only.fas"});
}

void AlignFormatTest::radiosAreReadOnceAtTheStart() {
    // One file under MUSCLE, the quickest aligner; PRANK, chosen during the
    // run, would name its result differently.
    const std::string in = MakeFolder("once", {"a.fas"});
    SetFolder(ui().编辑框_align_folder, in);
    // Press does not wait, so the batch is still running: the button is disabled and the radio can
    // be changed during the run.
    Press(ui().按钮_align_run1);
    QVERIFY(!ui().按钮_align_run1->isEnabled());
    Press(ui().单选框align_prank_dna);  // during the batch
    QVERIFY(ui().单选框align_prank_dna->isChecked());
    QVERIFY(page_->WaitForWorkers());
    // The output appears only under the MUSCLE name, so the choice made during the batch did not
    // reach it.
    QCOMPARE(testing::FolderEntries(in + "_align_Muscle"), std::vector<std::string>{"a.fas"});
    QVERIFY(!fs::exists(in + "_align_PrankDNA"));
    QCOMPARE(Status(), std::string("Info:    Alignment completed!"));
}

void AlignFormatTest::workWithoutAThreadKeepsNoLaterListingWaiting() {
    const std::string in = MakeFolder("turns", {"a.fas"});
    {
        // While noThread exists, the listing started by setText and the run both fail to start, as
        // the status then shows.
        const testing::NoThreadStarts noThread;
        ui().编辑框_form_in->setText(Q(in));  // a listing that cannot start
        Press(ui().按钮_form_run);             // and a run
    }
    QVERIFY(Status().starts_with("Error:        Cannot start a thread: "));
    // A failed start leaves the run button enabled.
    QVERIFY(ui().按钮_form_run->isEnabled());
    // The trailing slash makes the text differ, so a fresh listing starts, and its result appears;
    // the failed start left no earlier listing pending ahead of it.
    SetFolder(ui().编辑框_form_in, in + "/");
    QCOMPARE(Lines(ui().列表框_form_process), QStringList{"a.fas"});
}

QTEST_MAIN(AlignFormatTest)
#include "align_format_test.moc"
