// The "Translation" page on the real main window: pasted plain and FASTA text
// under every genetic code, the work file, save and scan, the folder pickers,
// and the folder mode with its file list, progress label and failures.
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/status_bar.h"
#include "platform/worker.h"
#include "support/page_window.h"
#include "ui_main_window.h"

using namespace tulvarine;
namespace fs = std::filesystem;
namespace answers = platform::dialog_answers;

namespace {

// Index of the page's tab on 高级选择夹1. initTestCase selects it once and init never changes it, so
// every test runs on that tab.
constexpr int kTranslationPage = 5;

// The 64 codons with the first base slowest, then the second, then the third
// (T, C, A, G each), and their amino acids under the standard code.
std::vector<std::string> AllCodons() {
    // The order of these bases fixes each codon's index as 16 × first + 4 × second + third. For
    // example, ATG is 2×16 + 0×4 + 3 = 35, and kStandardAminoAcids[35] is 'M'. The string_view of
    // length 4 leaves out the closing NUL.
    static const char kBases[] = "TCAG";
    std::vector<std::string> codons;
    for (char first : std::string_view(kBases, 4))
        for (char second : std::string_view(kBases, 4))
            for (char third : std::string_view(kBases, 4)) codons.push_back({first, second, third});
    return codons;
}
// Sixty-four letters, one for each codon of AllCodons() at the same index, with '*' for a stop.
// TGA sits at 0×16 + 3×4 + 2 = 14, which holds '*'.
constexpr char kStandardAminoAcids[] = "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG";

// A radio of the code group, the code it stands for, and how that code differs
// from the standard one.
struct GeneticCode {
    // The objectName that Radio() looks up in the window.
    const char* radio;
    // Used only to build the FASTA header "code N" as index + 1, so the entry for 单选框7 yields
    // "code 9".
    int index;
    // Codon-to-letter overrides of the standard table; an empty map means the standard letters
    // throughout.
    std::map<std::string, char> changes;
};
// Built once and kept; the tests walk it in this order, clicking 单选框1 to 单选框10 in turn.
const std::array<GeneticCode, 10>& Codes() {
    static const std::array<GeneticCode, 10> codes = {{
        {"单选框1", 0, {}},
        {"单选框2", 1, {{"AGA", '*'}, {"AGG", '*'}, {"ATA", 'M'}, {"TGA", 'W'}}},
        {"单选框3", 2, {{"ATA", 'M'}, {"CTT", 'T'}, {"CTC", 'T'}, {"CTA", 'T'}, {"CTG", 'T'}, {"TGA", 'W'}}},
        {"单选框4", 3, {{"TGA", 'W'}}},
        {"单选框5", 4, {{"AGA", 'S'}, {"AGG", 'S'}, {"ATA", 'M'}, {"TGA", 'W'}}},
        {"单选框6", 5, {{"TAA", 'Q'}, {"TAG", 'Q'}}},
        {"单选框7", 8, {{"AAA", 'N'}, {"AGA", 'S'}, {"AGG", 'S'}, {"TGA", 'W'}}},
        {"单选框8", 9, {{"TGA", 'C'}}},
        {"单选框9", 10, {}},
        {"单选框10", 11, {{"CTG", 'S'}}},
    }};
    return codes;
}

// Builds the 64-letter protein expected for PastedCodons() by walking AllCodons() and taking the
// override where the map has one. For example, under 单选框8's entry, index 14 (TGA) becomes 'C'
// instead of '*'.
std::string AminoAcidsOf(const GeneticCode& code) {
    std::string aminoAcids;
    const std::vector<std::string> codons = AllCodons();
    for (std::size_t i = 0; i < codons.size(); ++i) {
        const auto change = code.changes.find(codons[i]);
        aminoAcids += change != code.changes.end() ? change->second : kStandardAminoAcids[i];
    }
    return aminoAcids;
}

// The 64 codons as a user pastes them: lines of ten codons, some in lower case,
// a blank here and there; then a gap codon, an unknown one and two spare bases.
std::string PastedCodons() {
    std::string text;
    const std::vector<std::string> codons = AllCodons();
    for (std::size_t i = 0; i < codons.size(); ++i) {
        std::string codon = codons[i];
        // Codons come only from "TCAG", so shifting by 'a' - 'A' lower-cases them. Codon 0 becomes
        // "ttt", codon 3 "tcg", and so on.
        if (i % 3 == 0)
            for (char& c : codon) c = char(c - 'A' + 'a');
        text += codon;
        // The line break comes before the blank, so codon 59 (59 % 10 == 9 and 59 % 7 == 3) gives
        // a line that begins with a blank.
        if (i % 10 == 9) text += "\n";
        if (i % 7 == 3) text += " ";
    }
    // The tests expect "---" to translate to '-', "NNN" to 'X', and the two spare bases to
    // nothing. That is why every expected protein ends in "-X".
    return text + "---NNNAC\n";
}

void WriteFile(const std::string& path, std::string_view bytes) {
    // Binary mode keeps "\r\n" exactly as given. A file that cannot be opened is skipped without
    // any report.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A marker distinct from an empty file, so a QCOMPARE shows that the file is absent.
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in folder, sorted: what a run left there.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    // The error_code overload turns a missing folder into an empty list instead of an exception.
    // The sort makes the result independent of the directory's own order.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The length is passed, so the view needs no closing NUL. Multi-byte text such as the radio names
// survives.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
// The status pane the tests read for the page's errors and save messages. init empties it before
// each test.
std::string Status() { return platform::StatusPaneText(1); }

// Both colour roles must be pure blue; a palette that sets only one of them fails.
bool IsBlue(QAbstractButton* button) {
    return button->palette().color(QPalette::WindowText) == QColor(0, 0, 255) &&
           button->palette().color(QPalette::ButtonText) == QColor(0, 0, 255);
}
bool IsBlack(QAbstractButton* button) {
    return button->palette().color(QPalette::WindowText) == QColor(0, 0, 0) &&
           button->palette().color(QPalette::ButtonText) == QColor(0, 0, 0);
}

// The input folder of the folder-mode tests: FASTA files in mixed case, a name
// with blanks and quotes, a file that is no FASTA file and a sub-folder.
struct InputFolder {
    // root is a fresh temporary folder for each test, so "in" does not exist yet. The tests expect
    // notes.txt and the folder sub.fas to be left out even though their contents or name look like
    // FASTA.
    explicit InputFolder(const std::string& root) : path(root + "/in") {
        fs::create_directory(path);
        // Lines end in "\r\n" and b2 has no sequence. Under code index 1, ATG TGA AGA gives "MW*";
        // under the standard code it gives "M*R".
        WriteFile(path + "/B.fas", ">b1 first\r\nATGTGA\r\nAGA\r\n>b2\r\n\r\n");
        WriteFile(path + "/a.fa", ">a\natgaaatag\n");
        // TTT TGG plus a spare T gives "FW"; the blanks and quotes in the file name must survive
        // into the output name.
        WriteFile(path + "/c d'e\".FASTA", ">c \"quoted\" name\nTTTTGG\nT\n");
        WriteFile(path + "/notes.txt", ">n\nATG\n");
        fs::create_directory(path + "/sub.fas");
        WriteFile(path + "/sub.fas/inner.fas", ">i\nATG\n");
    }

    // What each listed file translates to under the vertebrate mitochondrial code (index 1).
    static std::vector<std::pair<std::string, std::string>> Expected() {
        // Listed in the order the page shows them, which ignores case: byte order would put
        // "B.fas" before "a.fa". Every output line ends in "\r\n", even for a.fa, whose input used
        // "\n".
        return {
            {"a.fa", ">a\r\nMK*\r\n"},
            {"B.fas", ">b1 first\r\nMW*\r\n>b2\r\n\r\n"},
            {"c d'e\".FASTA", ">c \"quoted\" name\r\nFW\r\n"},
        };
    }

    // The input folder without a trailing "/".
    std::string path;
};

}  // namespace

// QTest runs these private slots in declaration order, calling init before each one. The window is
// shared by all of them, while files_ is renewed per test.
class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void codeRadiosColourTheCheckedOneBlue();
    void plainTextUnderEveryCode();
    void fastaTextUnderEveryCode();
    void emptyInputChangesNothing();
    void workFileIsRemovedAndItsFailureShown();
    void runButtonsAreDisabledAtOnce();
    void saveWritesTheOutputBoxAsTyped();
    void scanLoadsAFileAndKeepsTheBoxWhenItCannot();
    void clearEmptiesBothBoxes();
    void folderPickersFillOrEmptyTheirBoxes();
    void folderModeTranslatesEveryFastaFile();
    void folderModeWritesIntoAGivenFolder();
    void folderModeWithoutInputFolderDoesNothing();
    void folderModeReportsAMissingInputFolder();
    void folderModeNeverWritesOverItsInputs();
    void folderModeReportsUnwritableOutputs();
    void folderModeReportsUnreadableInputsAndGoesOn();

private:
    Ui::MainWindow& ui() { return page_->Ui(); }
    // Finds the radio by its objectName anywhere in the window, not only on this page.
    QAbstractButton* Radio(const char* name) {
        return page_->Window().findChild<QAbstractButton*>(QString::fromUtf8(name));
    }
    // A real mouse click, then the event loop runs until no worker is left, so results posted by
    // the worker are in the widgets when it returns.
    void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(page_->WaitForWorkers());
    }
    // 编辑框_trans_3 is the page's input box; the result is read back from 编辑框_trans_4.
    void RunManual(const std::string& input) {
        ui().编辑框_trans_3->setPlainText(Q(input));
        Click(ui().按钮_trans_run2);
    }
    // Runs the folder mode on in, out; true when the run ended.
    void RunFolder(const std::string& in, const std::string& out) {
        ui().编辑框_trans_1->setText(Q(in));
        ui().编辑框_trans_2->setText(Q(out));
        Click(ui().按钮_trans_run1);
    }
    // The texts of 列表框_trans_process in the order shown.
    QStringList ListedFiles() {
        QStringList names;
        for (int i = 0; i < ui().列表框_trans_process->count(); ++i) names << ui().列表框_trans_process->item(i)->text();
        return names;
    }
    // Lies under the program folder, which lives as long as page_. Anything a test leaves at this
    // path is still there for later tests.
    std::string WorkFile() const { return page_->ProgramFolder() + "/tmp/tmp.fas"; }

    std::unique_ptr<testing::PageWindow> page_;
    std::unique_ptr<QTemporaryDir> files_;  // a fresh folder for each test
    std::string root_;
};

// QTEST_MAIN has created the QApplication by now, as PageWindow needs.
void TranslationTest::initTestCase() {
    page_ = std::make_unique<testing::PageWindow>();
    ui().高级选择夹1->setCurrentIndex(kTranslationPage);
}

// Resets everything a test can change on the shared window: queued dialog answers, status text,
// the four boxes, the file list and the progress label. The "0%" label lets tests prove that a
// refused run never touched it.
void TranslationTest::init() {
    files_ = std::make_unique<QTemporaryDir>();
    QVERIFY(files_->isValid());
    root_ = files_->path().toStdString();
    answers::Clear();
    platform::ShowStatusMessage("");
    ui().编辑框_trans_3->clear();
    ui().编辑框_trans_4->clear();
    ui().编辑框_trans_1->clear();
    ui().编辑框_trans_2->clear();
    ui().列表框_trans_process->clear();
    ui().标签_trans_proces->setText("0%");
    // A successful manual run switches 高级选择夹2 to index 1, so tests start from 0 to see that
    // switch.
    ui().高级选择夹2->setCurrentIndex(0);
    // Another test may have left a different code checked; each test starts under 单选框1's entry.
    Click(ui().单选框1);
}

// Drops the window while the QApplication still exists. PageWindow's destructor waits for workers
// and releases the globals.
void TranslationTest::cleanupTestCase() { page_.reset(); }

void TranslationTest::codeRadiosColourTheCheckedOneBlue() {
    for (const GeneticCode& code : Codes()) {
        Click(Radio(code.radio));
        for (const GeneticCode& other : Codes()) {
            QAbstractButton* radio = Radio(other.radio);
            // Compares pointers. Each entry has its own literal, so they are equal only for the
            // radio just clicked.
            QVERIFY2(other.radio == code.radio ? IsBlue(radio) : IsBlack(radio), other.radio);
        }
    }
}

void TranslationTest::plainTextUnderEveryCode() {
    for (const GeneticCode& code : Codes()) {
        Click(Radio(code.radio));
        // The previous round's run left index 1. Without this reset the check below would pass
        // even if the run did not switch tabs.
        ui().高级选择夹2->setCurrentIndex(0);
        RunManual(PastedCodons());
        QCOMPARE(ui().编辑框_trans_4->toPlainText(), Q(AminoAcidsOf(code) + "-X"));
        QCOMPARE(ui().高级选择夹2->currentIndex(), 1);
        QVERIFY(ui().按钮_trans_run2->isEnabled());
    }
    // Writes a picture only when TULVARINE_SCREENSHOTS names a folder.
    page_->SaveScreenshot("translation_plain");
}

void TranslationTest::fastaTextUnderEveryCode() {
    for (const GeneticCode& code : Codes()) {
        Click(Radio(code.radio));
        const std::string name = "code " + std::to_string(code.index + 1);
        // Text before the first header is no record; a header after two blanks is one.
        RunManual("ATGATG\n  >" + name + "\n" + PastedCodons() + ">short\nAT\n");
        // Pasted output keeps "\n" line ends. ">short" with only two bases gives an empty sequence
        // line.
        QCOMPARE(ui().编辑框_trans_4->toPlainText(), Q(">" + name + "\n" + AminoAcidsOf(code) + "-X\n>short\n\n"));
        QCOMPARE(ui().高级选择夹2->currentIndex(), 1);
    }
    // A ">" anywhere makes the text FASTA, even in the middle of a line.
    RunManual("ATGATG>x\nATG");
    // The mid-line ">" starts no record, so nothing is translated and the box ends empty.
    QCOMPARE(ui().编辑框_trans_4->toPlainText(), QString());
}

void TranslationTest::emptyInputChangesNothing() {
    ui().编辑框_trans_4->setPlainText("kept");
    // Empty input must leave the old output, the tab, the button and the status as they were.
    RunManual("");
    QCOMPARE(ui().编辑框_trans_4->toPlainText(), QString("kept"));
    QCOMPARE(ui().高级选择夹2->currentIndex(), 0);
    QVERIFY(ui().按钮_trans_run2->isEnabled());
    QCOMPARE(Status(), std::string());
}

void TranslationTest::workFileIsRemovedAndItsFailureShown() {
    RunManual(">a\nATGTTT\n");
    QCOMPARE(ui().编辑框_trans_4->toPlainText(), QString(">a\nMF\n"));
    // A FASTA run goes through the work file and removes it afterwards.
    QVERIFY(!fs::exists(WorkFile()));

    // A folder where the work file should go: the user sees why nothing came out.
    fs::create_directories(WorkFile());
    // The first run moved the tab to 1. Resetting it here lets the check below show that the
    // failed run did not switch it.
    ui().高级选择夹2->setCurrentIndex(0);
    ui().编辑框_trans_4->setPlainText("earlier result");
    RunManual(">b\nATG\n");
    // The reason is the system's error text for opening a folder as a file.
    QCOMPARE(Status(), "Error:        Cannot write the working file " + WorkFile() + ": Is a directory");
    QCOMPARE(ui().编辑框_trans_4->toPlainText(), QString("earlier result"));
    QCOMPARE(ui().高级选择夹2->currentIndex(), 0);
    QVERIFY(ui().按钮_trans_run2->isEnabled());
    // The program folder outlives this test, so leaving the folder there would make every later
    // FASTA run fail.
    fs::remove(WorkFile());

    // A bare sequence needs no work file.
    fs::create_directories(WorkFile());
    RunManual("ATG");
    // Succeeds even with the folder blocking the work-file path.
    QCOMPARE(ui().编辑框_trans_4->toPlainText(), QString("M"));
    fs::remove(WorkFile());
}

void TranslationTest::runButtonsAreDisabledAtOnce() {
    // Disabled by the click itself, so a second click cannot start a second run.
    ui().编辑框_trans_3->setPlainText(">a\nATG\n");
    // click() does not wait for workers, so the button can be seen disabled right after it. The
    // second click() on a disabled button does nothing, and the single ">a\nM\n" shows only one
    // run.
    ui().按钮_trans_run2->click();
    QVERIFY(!ui().按钮_trans_run2->isEnabled());
    ui().按钮_trans_run2->click();
    QVERIFY(page_->WaitForWorkers());
    QVERIFY(ui().按钮_trans_run2->isEnabled());
    QCOMPARE(ui().编辑框_trans_4->toPlainText(), QString(">a\nM\n"));

    ui().按钮_trans_run1->click();  // no input folder: the run ends at once
    QVERIFY(!ui().按钮_trans_run1->isEnabled());
    QVERIFY(page_->WaitForWorkers());
    QVERIFY(ui().按钮_trans_run1->isEnabled());
}

void TranslationTest::saveWritesTheOutputBoxAsTyped() {
    // Under this entry TGA gives 'C', so "atgtga" becomes "MC".
    Click(Radio("单选框8"));
    RunManual(">a b\r\natgtga\r\n>c\r\nTTT\r\n");
    page_->Window().FileDialog().SetFilter("Text (*.txt)|*.txt");  // as another page left it

    const std::string saved = root_ + "/translated";
    // Answers the next file dialog with this name instead of showing one.
    answers::QueueFileName(saved);
    Click(ui().按钮_trans_save);
    QCOMPARE(ReadFile(saved), std::string(">a b\r\nMC\r\n>c\r\nF\r\n"));
    QCOMPARE(Status(), std::string("Info:    Save successful!"));
    // Records what the page asked of the dialog: a save, starting in the program folder, with the
    // filter left on the shared dialog.
    const platform::DialogRequest request = answers::LastRequest();
    QCOMPARE(request.kind, platform::DialogRequest::kSave);
    QCOMPARE(request.folder, page_->ProgramFolder());
    QCOMPARE(request.filter, std::string("Text (*.txt)|*.txt"));

    // A bare protein is saved without a line end of its own.
    RunManual("ATGAAA");
    answers::QueueFileName(saved);
    Click(ui().按钮_trans_save);
    // Without a header the protein has no line end of its own, and the earlier, longer contents
    // are gone.
    QCOMPARE(ReadFile(saved), std::string("MK"));

    // Emptied first so the check below proves that a cancelled save reports nothing.
    platform::ShowStatusMessage("");
    answers::QueueCancel();
    Click(ui().按钮_trans_save);
    QCOMPARE(Status(), std::string());

    answers::QueueFileName(root_);  // a folder cannot be written as a file
    Click(ui().按钮_trans_save);
    QCOMPARE(Status(), std::string("Info:    Save failure! (Is a directory)"));
    answers::QueueFileName(root_ + "/missing/x.txt");
    Click(ui().按钮_trans_save);
    QCOMPARE(Status(), std::string("Info:    Save failure! (No such file or directory)"));

    // A FIFO that no program reads: the save is a job of its own (the window
    // goes on at once, the button waits for the job) that fails at once.
    const std::string fifo = root_ + "/fifo.txt";
    // A FIFO with mode 0600; mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    answers::QueueFileName(fifo);
    // A raw click, not Click(), so the disabled button can be seen before the job ends.
    QTest::mouseClick(ui().按钮_trans_save, Qt::LeftButton);
    QVERIFY(!ui().按钮_trans_save->isEnabled());
    QVERIFY(page_->WaitForWorkers());
    QCOMPARE(Status(), std::string("Info:    Save failure! (it is a pipe that no program reads)"));
    QVERIFY(ui().按钮_trans_save->isEnabled());
}

void TranslationTest::scanLoadsAFileAndKeepsTheBoxWhenItCannot() {
    const std::string file = root_ + "/pasted.fas";
    WriteFile(file, ">s\r\nATG\r\nTTT\r\n");
    answers::QueueFileName(file);
    Click(ui().按钮_trans_scan);
    // "\r\n" in the file becomes "\n" in the box.
    QCOMPARE(ui().编辑框_trans_3->toPlainText(), QString(">s\nATG\nTTT\n"));
    const platform::DialogRequest request = answers::LastRequest();
    QCOMPARE(request.kind, platform::DialogRequest::kOpen);
    // The open dialog offers names with ".fa" followed by anything, as the folder mode accepts
    // .fa, .fas and .FASTA.
    QCOMPARE(request.filter, std::string("Fasta File (*.fa*)|*.fa*"));
    QCOMPARE(request.folder, page_->ProgramFolder());
    Click(ui().按钮_trans_run2);
    QCOMPARE(ui().编辑框_trans_4->toPlainText(), QString(">s\nMF\n"));

    answers::QueueCancel();
    Click(ui().按钮_trans_scan);
    // A cancelled scan keeps the box, unlike the folder pickers below, which empty theirs.
    QCOMPARE(ui().编辑框_trans_3->toPlainText(), QString(">s\nATG\nTTT\n"));

    ui().编辑框_trans_3->setPlainText("typed by hand");
    answers::QueueFileName(root_ + "/missing.fas");
    Click(ui().按钮_trans_scan);
    QCOMPARE(Status(), "Error:        Cannot read " + root_ + "/missing.fas: No such file or directory");
    QCOMPARE(ui().编辑框_trans_3->toPlainText(), QString("typed by hand"));
}

void TranslationTest::clearEmptiesBothBoxes() {
    RunManual("ATG");
    QCOMPARE(ui().编辑框_trans_4->toPlainText(), QString("M"));
    // 按钮_Sort_Run6 is this page's clear button and empties the input and output boxes.
    Click(ui().按钮_Sort_Run6);
    QCOMPARE(ui().编辑框_trans_3->toPlainText(), QString());
    QCOMPARE(ui().编辑框_trans_4->toPlainText(), QString());
}

void TranslationTest::folderPickersFillOrEmptyTheirBoxes() {
    const std::pair<QAbstractButton*, QLineEdit*> pickers[] = {{ui().按钮_trans_1, ui().编辑框_trans_1},
                                                               {ui().按钮_trans_2, ui().编辑框_trans_2}};
    for (const auto& [button, box] : pickers) {
        // The answer is taken as given; the folder need not exist.
        answers::QueueFileName(root_ + "/folder with blanks");
        Click(button);
        QCOMPARE(box->text(), Q(root_ + "/folder with blanks"));
        const platform::DialogRequest request = answers::LastRequest();
        QCOMPARE(request.kind, platform::DialogRequest::kFolder);
        QCOMPARE(request.title, std::string("Choose your folder containing fasta files:"));
        answers::QueueCancel();
        Click(button);
        // Cancelling a picker empties its box rather than keeping the earlier choice.
        QCOMPARE(box->text(), QString());
    }
}

void TranslationTest::folderModeTranslatesEveryFastaFile() {
    const InputFolder in(root_);
    const std::vector<std::string> inputNames = FolderNames(in.path);
    Click(Radio("单选框2"));
    RunFolder(in.path + "/", "");  // one trailing "/" is dropped; no output folder given

    // The input path with the one trailing "/" dropped, plus "_AA": root/in/ gives root/in_AA.
    const std::string out = in.path + "_AA";
    QCOMPARE(ui().编辑框_trans_2->text(), Q(out));
    QCOMPARE(ListedFiles(), QStringList({"a.fa", "B.fas", "c d'e\".FASTA"}));
    QCOMPARE(ui().标签_trans_proces->text(), QString("Done!"));
    QVERIFY(ui().按钮_trans_run1->isEnabled());
    QCOMPARE(Status(), std::string());
    std::vector<std::string> written;
    for (const auto& [name, protein] : InputFolder::Expected()) {
        QCOMPARE(ReadFile(out + "/" + name), protein);
        written.push_back(name);
    }
    std::sort(written.begin(), written.end());
    QCOMPARE(FolderNames(out), written);  // neither notes.txt nor the sub-folder
    // The run adds nothing to the input folder and changes no input.
    QCOMPARE(FolderNames(in.path), inputNames);
    QCOMPARE(ReadFile(in.path + "/a.fa"), std::string(">a\natgaaatag\n"));
    page_->SaveScreenshot("translation_folder");

    // A folder without FASTA files ends at once with an empty list.
    const std::string empty = root_ + "/empty";
    fs::create_directory(empty);
    RunFolder(empty, "");
    QCOMPARE(ListedFiles(), QStringList());
    QCOMPARE(ui().标签_trans_proces->text(), QString("Done!"));
    // The "_AA" folder is made even when there is nothing to translate.
    QVERIFY(fs::is_directory(empty + "_AA"));
}

void TranslationTest::folderModeWritesIntoAGivenFolder() {
    const InputFolder in(root_);
    const std::string out = root_ + "/out folder";
    fs::create_directory(out);
    // Longer than the new output, so the exact comparison below shows the file was cut, not
    // overlaid.
    WriteFile(out + "/a.fa", "stale bytes from an earlier run, longer than the new file");
    RunFolder(in.path, out + "/");
    // The box keeps the output folder as typed, trailing "/" included.
    QCOMPARE(ui().编辑框_trans_2->text(), Q(out + "/"));
    QCOMPARE(ReadFile(out + "/a.fa"), std::string(">a\r\nMK*\r\n"));  // standard code: TGA is a stop
    QCOMPARE(ReadFile(out + "/B.fas"), std::string(">b1 first\r\nM*R\r\n>b2\r\n\r\n"));
    // A given output folder means no "_AA" folder is made.
    QVERIFY(!fs::exists(in.path + "_AA"));
}

void TranslationTest::folderModeWithoutInputFolderDoesNothing() {
    ui().列表框_trans_process->addItem("from before");
    RunFolder("", "");
    // With no input folder the list, the output box and the label stay as they were.
    QCOMPARE(ListedFiles(), QStringList({"from before"}));
    QCOMPARE(ui().编辑框_trans_2->text(), QString());
    QCOMPARE(ui().标签_trans_proces->text(), QString("0%"));
    QVERIFY(ui().按钮_trans_run1->isEnabled());
}

void TranslationTest::folderModeReportsAMissingInputFolder() {
    const std::string missing = root_ + "/missing";
    RunFolder(missing, "");
    // A missing input folder is reported before anything else: no output folder is made or filled
    // in.
    QCOMPARE(Status(), "Error:        Cannot read the folder " + missing + ": No such file or directory");
    QCOMPARE(ui().编辑框_trans_2->text(), QString());
    QVERIFY(!fs::exists(missing + "_AA"));
    QCOMPARE(ui().标签_trans_proces->text(), QString("0%"));
    QVERIFY(ui().按钮_trans_run1->isEnabled());
}

void TranslationTest::folderModeNeverWritesOverItsInputs() {
    const InputFolder in(root_);
    const std::vector<std::string> names = FolderNames(in.path);
    const std::string bytes = ReadFile(in.path + "/B.fas");
    // A second name for the input folder, so the check must compare the folders themselves, not
    // their paths.
    fs::create_directory_symlink(in.path, root_ + "/link");
    // The refused runs must leave this entry, showing the list was never cleared.
    ui().列表框_trans_process->addItem("from before");

    for (const std::string& out : {in.path, in.path + "/", root_ + "/link", root_ + "/link/", root_ + "/./in"}) {
        std::string shown = out;
        // Only one trailing "/" is dropped from the message: root/link/ shows as root/link, and
        // root/./in shows unchanged.
        if (shown.back() == '/') shown.pop_back();
        RunFolder(in.path + "/", out);
        QCOMPARE(Status(), "Error:        The output folder is the input folder; nothing written: " + shown);
        QCOMPARE(FolderNames(in.path), names);
        QCOMPARE(ReadFile(in.path + "/B.fas"), bytes);
        QCOMPARE(ListedFiles(), QStringList({"from before"}));
        QCOMPARE(ui().标签_trans_proces->text(), QString("0%"));
        QVERIFY(ui().按钮_trans_run1->isEnabled());
    }

    // A file of the output folder that links back to its input is not written.
    const std::string out = root_ + "/out";
    fs::create_directory(out);
    // This output file is a link to an input; writing it would change a.fa.
    fs::create_symlink(in.path + "/a.fa", out + "/a.fa");
    RunFolder(in.path, out);
    QCOMPARE(ReadFile(in.path + "/a.fa"), std::string(">a\natgaaatag\n"));
    QCOMPARE(ReadFile(out + "/B.fas"), std::string(">b1 first\r\nM*R\r\n>b2\r\n\r\n"));
    // The other two files are still written; only the linked one counts as failed.
    QCOMPARE(ui().标签_trans_proces->text(), QString("Failed: 1 of 3"));
    QCOMPARE(Status(), std::string("Error:        1 of 3 files not translated: a.fa"));
}

void TranslationTest::folderModeReportsUnwritableOutputs() {
    const InputFolder in(root_);
    // An output folder that cannot be made: a file holds its parent's name.
    WriteFile(root_ + "/plain", "x");
    // Creating root/plain/out fails because root/plain is a file.
    RunFolder(in.path, root_ + "/plain/out");
    QCOMPARE(Status(), "Error:        Cannot create the folder " + root_ + "/plain/out: Not a directory");
    // The list stays empty when the output folder cannot be made.
    QCOMPARE(ListedFiles(), QStringList());
    QCOMPARE(ui().标签_trans_proces->text(), QString("0%"));

    // One output that cannot be written: the others are written and the end says so.
    const std::string out = root_ + "/out";
    // A folder named like an output file, so that one write fails.
    fs::create_directories(out + "/B.fas");
    RunFolder(in.path, out);
    QCOMPARE(ListedFiles(), QStringList({"a.fa", "B.fas", "c d'e\".FASTA"}));
    QCOMPARE(ReadFile(out + "/a.fa"), std::string(">a\r\nMK*\r\n"));
    QCOMPARE(ReadFile(out + "/c d'e\".FASTA"), std::string(">c \"quoted\" name\r\nFW\r\n"));
    QVERIFY(fs::is_directory(out + "/B.fas"));
    QCOMPARE(ui().标签_trans_proces->text(), QString("Failed: 1 of 3"));
    QCOMPARE(Status(), std::string("Error:        1 of 3 files not translated: B.fas"));
    QVERIFY(ui().按钮_trans_run1->isEnabled());

    if (::geteuid() == 0) return;  // the administrator writes into read-only folders
    const std::string readOnly = root_ + "/read-only";
    fs::create_directory(readOnly);
    // Owner read and search only, so no file can be made inside.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    RunFolder(in.path, readOnly);
    // Restored before the checks, so QTemporaryDir can remove the folder even when a check fails.
    fs::permissions(readOnly, fs::perms::owner_all);
    QCOMPARE(FolderNames(readOnly), std::vector<std::string>());
    QCOMPARE(ui().标签_trans_proces->text(), QString("Failed: 3 of 3"));
    // Failed names are listed in the same order as the file list.
    QCOMPARE(Status(), std::string("Error:        3 of 3 files not translated: a.fa, B.fas, c d'e\".FASTA"));
}

void TranslationTest::folderModeReportsUnreadableInputsAndGoesOn() {
    const InputFolder in(root_);
    // Reading this file fails with an I/O error, whoever reads it.
    fs::create_symlink("/proc/self/mem", in.path + "/broken.fas");
    const std::string out = root_ + "/out";
    // Code index 1, the code for which InputFolder::Expected() holds.
    Click(Radio("单选框2"));
    RunFolder(in.path, out);
    // The link is listed by its name; its read fails only while translating.
    QCOMPARE(ListedFiles(), QStringList({"a.fa", "B.fas", "broken.fas", "c d'e\".FASTA"}));
    for (const auto& [name, protein] : InputFolder::Expected()) QCOMPARE(ReadFile(out + "/" + name), protein);
    // A file that cannot be read leaves no output behind, and the remaining files are still
    // written.
    QVERIFY(!fs::exists(out + "/broken.fas"));
    QCOMPARE(ui().标签_trans_proces->text(), QString("Failed: 1 of 4"));
    QCOMPARE(Status(), std::string("Error:        1 of 4 files not translated: broken.fas"));
}

// Creates the QApplication and runs the slots with init before each one.
QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
