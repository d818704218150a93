// The platform layer as the pages use it: control access from worker threads,
// progress texts, workers, folders, dialogs, the desktop, rich boxes, keys.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QListWidget>
#include <QPushButton>

#include <array>
#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

#include "platform/box_log.h"
#include "platform/box_marks.h"
#include "platform/box_text.h"
#include "platform/control_progress.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/failure.h"
#include "platform/file_dialogs.h"
#include "platform/folder_listing.h"
#include "platform/folders.h"
#include "platform/gui_thread.h"
#include "platform/keys.h"
#include "platform/progress_bar.h"
#include "platform/radio_groups.h"
#include "platform/rich_box.h"
#include "platform/status_bar.h"
#include "platform/worker.h"
#include "support/event_waits.h"

using namespace tulvarine;
using namespace tulvarine::platform;
using tulvarine::testing::RunOnWorkerThread;

namespace {
// Puts fixed bytes into a test file; a file that cannot be opened fails the test.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads the WindowText entry, where ColourByCheckState puts its colour.
QColor TextColour(const QAbstractButton* button) { return button->palette().color(QPalette::WindowText); }
}  // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void guiCallsRunOnTheGuiThreadAndWait();
    void workerReadsAndWritesControls();
    void controlTextKeepsBytesThatAreNotUtf8();
    void labelsShowWorkerTextsAsPlainText();
    void removedControlReadsEmptyAndIgnoresWrites();
    void boxTextAndFileLineEnds();
    void boxesSaveToFilesAndLoadFromThem();
    void workerErrorsBecomeStatusMessages();
    void longLinesAreCutWhereTheyAreShown();
    void progressTextsAreCoalescedAndTheLastArrives();
    void flushedProgressNeverOverwritesALaterText();
    void logShowsEveryLineInPiecesAndLetsTheWindowRun();
    void progressBarIsNeverBusyAndFullAboveItsMaximum();
    void geneticCodeIndexFollowsTheFirstCheckedOfNine();
    void checkedMembersAreBlueOthersBlack();
    void fastaListingMatchesIgnoringCaseAndSorts();
    void workFolderBesideProgramOrInCache();
    void dialogsTakeQueuedAnswersAndRememberTheFilter();
    void windowsFiltersBecomeQtFilters();
    void fileManagerShowsTheFileOrOpensItsFolder();
    void defaultCharFormatLeavesTheTextAlone();
    void droppedRichTextArrivesAsPlainText();
    void boxMarksStayOnTheirCharactersThroughEdits();
    void keyCodesAndShiftStates();
    // Runs after every test: queued dialog answers and desktop hooks set by one test are removed
    // before the next.
    void cleanup() {
        dialog_answers::Clear();
        SetDesktopHooksForTests({});
    }
};

void PlatformTest::guiCallsRunOnTheGuiThreadAndWait() {
    // The test function itself runs on the GUI thread.
    QVERIFY(OnGuiThread());
    QThread* ranOn = nullptr;
    bool workerOnGui = true, called = false, workerSawResult = false;
    RunOnWorkerThread([&] {
        workerOnGui = OnGuiThread();
        int value = 0;
        // Runs the lambda on the GUI thread and returns true once it has run, so value is set when
        // the call returns.
        called = CallOnGuiThread([&] {
            ranOn = QThread::currentThread();
            value = 42;
        });
        workerSawResult = value == 42;  // the call waited for the GUI thread
    });
    QVERIFY(!workerOnGui);
    QVERIFY(called);
    QCOMPARE(ranOn, qApp->thread());
    QVERIFY(workerSawResult);
}

void PlatformTest::workerReadsAndWritesControls() {
    QLineEdit line;
    QPlainTextEdit box;
    QListWidget list;
    QTabWidget tabs;
    tabs.addTab(new QWidget, "Input");
    tabs.addTab(new QWidget, "Output");
    QPushButton run("==>Run");
    QRadioButton radio("r");
    radio.setChecked(true);
    // Counts the textChanged signals of line, including those from program writes.
    QSignalSpy lineChanged(&line, &QLineEdit::textChanged);
    box.setPlainText("a\nb");

    std::string boxText;
    bool checked = false;
    RunOnWorkerThread([&] {
        boxText = ControlText(&box);
        checked = IsControlChecked(&radio);
        SetControlText(&line, "first");
        // CR LF written into a box shows there as LF.
        SetControlText(&box, ">x\r\nACGT\r\n");
        AddListItem(&list, "a.fas");
        AddListItem(&list, "b.fas");
        SetControlEnabled(&run, false);
        SelectTabPage(&tabs, 1);
    });
    QCOMPARE(boxText, std::string("a\nb"));
    QVERIFY(checked);
    QCOMPARE(line.text(), QString("first"));
    QCOMPARE(lineChanged.count(), 1);  // text-change handlers fire on program writes too
    QCOMPARE(box.toPlainText(), QString(">x\nACGT\n"));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.item(1)->text(), QString("b.fas"));
    QVERIFY(!run.isEnabled());
    QCOMPARE(tabs.currentIndex(), 1);

    RunOnWorkerThread([&] { ClearList(&list); });
    QCOMPARE(list.count(), 0);
}

void PlatformTest::controlTextKeepsBytesThatAreNotUtf8() {
    QPlainTextEdit box;
    const std::string latin1 = ">caf\xE9\r\nACGT";  // Latin-1, not UTF-8
    SetControlText(&box, latin1);
    // The byte E9, which does not start valid UTF-8 here, is shown as é.
    QCOMPARE(box.toPlainText(), QString::fromUtf8(">café\nACGT"));
    // Reading back gives the same Latin-1 byte, with the line end as LF.
    QCOMPARE(ControlText(&box), std::string(">caf\xE9\nACGT"));

    const std::string utf8 = "\xE4\xB8\xAD ACGT";  // valid UTF-8 stays UTF-8
    SetControlText(&box, utf8);
    QCOMPARE(ControlText(&box), utf8);

    // A character beyond Latin-1 typed into a Latin-1 box is kept as UTF-8.
    SetControlText(&box, latin1);
    // Appends the character through Qt directly, as typing would, not through SetControlText.
    box.setPlainText(box.toPlainText() + QString::fromUtf8("\xE4\xB8\xAD"));
    // Once the box holds a character Latin-1 cannot hold, the whole text is read back as UTF-8, so
    // é becomes C3 A9.
    QCOMPARE(ControlText(&box), std::string(">caf\xC3\xA9\nACGT\xE4\xB8\xAD"));
}

void PlatformTest::labelsShowWorkerTextsAsPlainText() {
    QLabel label;
    RunOnWorkerThread([&] { SetControlText(&label, "<b>seq1</b> 3/10"); });
    // With plain text format the markup is shown as characters rather than rendered.
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QCOMPARE(label.text(), QString("<b>seq1</b> 3/10"));
}

void PlatformTest::removedControlReadsEmptyAndIgnoresWrites() {
    auto* line = new QLineEdit("text");
    // The QPointer becomes null when the line edit is deleted, so the worker passes a null
    // control.
    QPointer<QLineEdit> guard(line);
    delete line;
    std::string text = "unchanged";
    RunOnWorkerThread([&] {
        SetControlText(guard.data(), "x");
        text = ControlText(guard.data());
    });
    // The read of the removed control gives empty text, and the write before it changes nothing.
    QCOMPARE(text, std::string());
}

void PlatformTest::boxTextAndFileLineEnds() {
    QCOMPARE(WithCrLfLineEnds("a\nb\n"), std::string("a\r\nb\r\n"));
    QCOMPARE(WithCrLfLineEnds("a\r\nb"), std::string("a\r\nb"));  // no CR doubled
    QCOMPARE(WithCrLfLineEnds("\n\n"), std::string("\r\n\r\n"));
    QCOMPARE(WithCrLfLineEnds(""), std::string());
    bool latin1 = true;
    QCOMPARE(BytesToBoxText("a\r\nb\rc", &latin1), QString("a\nb\nc"));  // a lone CR ends a line too
    // The flag is set false: these bytes need no Latin-1 reading.
    QVERIFY(!latin1);
    const QString shown = BytesToBoxText("\xFF\xFE", &latin1);
    // FF FE is not valid UTF-8, so it is read as Latin-1 and the flag is set.
    QVERIFY(latin1);
    // With the flag the two bytes come back as they were; without it the same two characters are
    // written as UTF-8, four bytes.
    QCOMPARE(BoxTextToBytes(shown, latin1), std::string("\xFF\xFE"));
    QCOMPARE(BoxTextToBytes(shown, false), std::string("\xC3\xBF\xC3\xBE"));
}

void PlatformTest::boxesSaveToFilesAndLoadFromThem() {
    QTemporaryDir dir;
    QPlainTextEdit box;
    const std::string path = dir.filePath("out").toStdString();  // no extension added
    box.setPlainText(">a\nMK*\n");
    bool saved = false;
    RunOnWorkerThread([&] { saved = SaveControlTextToFile(&box, path); });
    QVERIFY(saved);
    QFile out(QString::fromStdString(path));
    QVERIFY(out.open(QIODevice::ReadOnly));
    // The box's LF line ends are written as CR LF.
    QCOMPARE(out.readAll(), QByteArray(">a\r\nMK*\r\n"));
    // A path inside a missing folder makes the save fail.
    QVERIFY(!SaveControlTextToFile(&box, dir.filePath("missing/out.txt").toStdString()));

    QPlainTextEdit input;
    QVERIFY(LoadFileIntoControl(&input, path));
    QCOMPARE(input.toPlainText(), QString(">a\nMK*\n"));
    QVERIFY(!LoadFileIntoControl(&input, dir.path().toStdString()));  // a folder reads as nothing
    QCOMPARE(input.toPlainText(), QString());
    input.setPlainText("kept?");
    QVERIFY(!LoadFileIntoControl(&input, dir.filePath("absent.fas").toStdString()));
    // A failed load empties the box rather than keeping its old text.
    QCOMPARE(input.toPlainText(), QString());
}

void PlatformTest::workerErrorsBecomeStatusMessages() {
    QStatusBar bar;
    AttachStatusPanes(&bar);
    SetFailureHandler(ShowStatusMessage);  // as the program does at start-up
    // The exception ends the worker, and the handler shows its text after the Error prefix.
    QCOMPARE(StartWorker([] { throw std::runtime_error("cannot read in.fas"); }), WorkerStart::kStarted);
    // TRY_COMPARE polls until the worker count falls to 0.
    TRY_COMPARE(RunningWorkerCount(), 0);
    QCOMPARE(StatusPaneText(1), std::string("Error:        cannot read in.fas"));

    // Memory that runs out on the GUI thread, in a call made for a worker,
    // ends that worker's run, not the program.
    const std::string kNoMemory = "Error:        Not enough memory for this run";
    bool wentOn = false;
    QCOMPARE(StartWorker([&] {
        CallOnGuiThread([] { throw std::bad_alloc(); });
        wentOn = true;
    }), WorkerStart::kStarted);
    TRY_COMPARE(RunningWorkerCount(), 0);
    // The worker stops at the failed call, so the line after it never runs.
    QVERIFY(!wentOn);
    QCOMPARE(StatusPaneText(1), kNoMemory);
    // A posted call that fails has no run to end: the failure is shown.
    ShowStatusMessage("");
    RunOnWorkerThread([] { PostToGuiThread([] { throw std::runtime_error("cannot show it"); }); });
    TRY_COMPARE(StatusPaneText(1), std::string("Error:        cannot show it"));
}

void PlatformTest::longLinesAreCutWhereTheyAreShown() {
    QStatusBar bar;
    AttachStatusPanes(&bar);
    QLabel label;
    QListWidget list;
    // One byte more than kShownLineBytes, so it is cut wherever it is shown.
    const std::string line(kShownLineBytes + 1, 'x');
    // What a cut line shows: kShownLineBytes characters, then the ellipsis U+2026.
    const QString shown = QString(int(kShownLineBytes), 'x') + QChar(0x2026);
    RunOnWorkerThread([&] {
        ShowStatusMessage("Error:        " + line);
        ControlProgress progress(&label);
        progress.SetText("short\n" + line);
        AddListItem(&list, line);
    });
    // The status message is cut as a whole, prefix included, so fewer of its x's remain than in
    // the label.
    QCOMPARE(QString::fromStdString(StatusPaneText(1)), ("Error:        " + shown).left(int(kShownLineBytes)) + QChar(0x2026));
    // Only the long line of the label is cut; "short" and its line break stay.
    QCOMPARE(label.text(), "short\n" + shown);
    QCOMPARE(list.item(0)->text(), shown);
}

void PlatformTest::progressTextsAreCoalescedAndTheLastArrives() {
    QLineEdit label;
    int shown = 0;
    connect(&label, &QLineEdit::textChanged, [&] { ++shown; });
    constexpr int kTexts = 20000;
    RunOnWorkerThread([&] {
        // An interval longer than the run: at most the first text before it, and the last.
        ControlProgress progress(&label, std::chrono::hours(1));
        for (int i = 1; i <= kTexts; ++i) {
            progress.SetText(std::to_string(i) + "/" + std::to_string(kTexts));
            // Short pauses give the GUI thread time to take texts, so the low count shows
            // coalescing at work, not just a fast loop.
            if (i % 1000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // The last text is shown by the time the worker returns, though the hour has not passed.
    QCOMPARE(label.text(), QString("20000/20000"));
    QVERIFY2(shown <= 2, qPrintable(QString("%1 texts shown").arg(shown)));
}

void PlatformTest::flushedProgressNeverOverwritesALaterText() {
    QLabel label;
    RunOnWorkerThread([&] {
        ControlProgress progress(&label, std::chrono::milliseconds(200));
        progress.SetText("1/2");
        progress.SetText("2/2");  // queued behind the first
        // Flush sends the pending text now, ahead of the direct write after it.
        progress.Flush();
        SetControlText(&label, "Done!");
    });
    QVERIFY(testing::LetTimersDueWithin(300));  // any delivery still queued has run by now
    // The flushed progress texts did not land after "Done!".
    QCOMPARE(label.text(), QString("Done!"));
}

void PlatformTest::logShowsEveryLineInPiecesAndLetsTheWindowRun() {
    QPlainTextEdit box;
    box.setPlainText("old");
    std::string expected;
    // 40000 lines, all ending in CR LF; each line whose i is not a multiple of 7 carries " é" in
    // UTF-8.
    for (int i = 0; i < 40000; ++i) expected += ">seq" + std::to_string(i) + (i % 7 ? " \xC3\xA9\r\n" : "\r\n");
    // The text the box should finally hold, with LF line ends.
    const QString whole = BytesToBoxText(expected);
    // A timer that falls due before the next piece does: it sees the box part-filled
    // only if the window ran between two pieces.
    bool sawPart = false, sawWhole = false;
    std::promise<void> wholeShown;
    QTimer heartbeat;
    // A precise timer fires close to every millisecond, so it can fall between two pieces.
    heartbeat.setTimerType(Qt::PreciseTimer);
    connect(&heartbeat, &QTimer::timeout, [&] {
        // ">seq0" begins the box only once the log has cleared "old" and written its first piece.
        if (sawWhole || box.document()->firstBlock().text() != ">seq0") return;  // done, or not begun
        // characterCount includes the document's final paragraph separator, hence the minus one.
        const int length = int(box.document()->characterCount()) - 1;
        sawPart = sawPart || length < whole.size();
        if (length == whole.size()) {
            sawWhole = true;
            // Reached once: setting sawWhole makes every later call return at the first check.
            wholeShown.set_value();
        }
    });
    heartbeat.start(1);
    RunOnWorkerThread([&] {
        BoxLog log(&box);
        log.Clear();
        log.Append(expected);
        // The pieces reach the box on their own, without a Flush.
        (void)wholeShown.get_future().wait_for(testing::kWaitLimit);
    });
    heartbeat.stop();
    QVERIFY(sawWhole);
    QCOMPARE(box.toPlainText(), whole);
    QVERIFY2(sawPart, "the window never ran between two pieces");

    // A log no longer wanted leaves the box alone.
    RunOnWorkerThread([&] {
        // The second argument reports whether the log is still wanted; returning false makes Clear
        // and Append leave the box alone.
        BoxLog log(&box, [] { return false; });
        log.Clear();
        log.Append("late\r\n");
    });
    QCOMPARE(box.toPlainText(), whole);
}

void PlatformTest::progressBarIsNeverBusyAndFullAboveItsMaximum() {
    QProgressBar bar;
    // Sets maximum and position through a worker and returns value and range, both measured from
    // the bar's minimum.
    auto show = [&](std::int64_t maximum, std::int64_t position) {
        RunOnWorkerThread([&] {
            ControlProgressBar progress(&bar);
            progress.SetMaximum(maximum);
            progress.SetPosition(position);
        });
        return std::pair(bar.value() - bar.minimum(), bar.maximum() - bar.minimum());
    };
    // A maximum of 0 gives a range of 1, not the empty range Qt shows as busy.
    QCOMPARE(show(0, 0), std::pair(0, 1));
    // A position above a maximum of 0 fills the bar: 1 of 1.
    QCOMPARE(show(0, 12), std::pair(1, 1));
    // Positions above the maximum are held at the maximum: 30000 shows as 10 of 10.
    QCOMPARE(show(10, 30000), std::pair(10, 10));
    QCOMPARE(show(10, 4), std::pair(4, 10));
    // 2^40 is beyond int, so the range is scaled down; 2^39 still shows as exactly half.
    const auto [value, maximum] = show(std::int64_t(1) << 40, std::int64_t(1) << 39);  // beyond int: scaled
    QCOMPARE(value * 2, maximum);
}

void PlatformTest::geneticCodeIndexFollowsTheFirstCheckedOfNine() {
    QWidget group;
    std::array<QAbstractButton*, 10> radios{};
    // Radios with one parent are auto-exclusive by default, so checking one unchecks the one
    // before.
    for (auto& radio : radios) radio = new QRadioButton(&group);
    // The first six radios give 0 to 5, the last four 8 to 11; no radio gives 6 or 7.
    const std::array<int, 10> expected = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11};
    for (std::size_t i = 0; i < radios.size(); ++i) {
        radios[i]->setChecked(true);
        int index = -1;
        // Read on a worker thread, as a page run reads it.
        RunOnWorkerThread([&] { index = IndexOf(CheckedGeneticCode(radios)); });
        QCOMPARE(index, expected[i]);
    }
    // The group is exclusive in the layout, but the rule holds without it: the
    // tenth is never tested and nothing checked among nine gives 11.
    radios[9]->setChecked(false);
    QCOMPARE(IndexOf(CheckedGeneticCode(radios)), 11);
}

void PlatformTest::checkedMembersAreBlueOthersBlack() {
    QWidget group;
    std::array<QAbstractButton*, 3> radios{new QRadioButton("a", &group), new QRadioButton("b", &group),
                                           new QRadioButton("c", &group)};
    radios[1]->setChecked(true);
    ColourByCheckState(radios);
    QCOMPARE(TextColour(radios[0]), QColor(0, 0, 0));
    QCOMPARE(TextColour(radios[1]), QColor(0, 0, 255));
    QCOMPARE(TextColour(radios[2]), QColor(0, 0, 0));
    radios[2]->setChecked(true);
    ColourByCheckState(radios);
    QCOMPARE(TextColour(radios[1]), QColor(0, 0, 0));
    QCOMPARE(TextColour(radios[2]), QColor(0, 0, 255));
    // The Inactive palette group is set too, so the colour holds while the window is not active.
    QCOMPARE(radios[2]->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(0, 0, 255));
}

void PlatformTest::fastaListingMatchesIgnoringCaseAndSorts() {
    QTemporaryDir dir;
    // Names around ".fa": with and without a dot before it, hidden, in upper and mixed case, and
    // with ".gz" after it.
    for (const char* name : {"b.fas", "A.FASTA", "c.fa", "notes.txt", "fa", "x.fa.gz", "Zeta.Fa", ".hidden.fa", ".fa"})
        WriteFile(dir.filePath(name), ">x\nA\n");
    QVERIFY(QDir(dir.path()).mkdir("folder.fas"));  // folders are not listed
    const std::string folder = dir.path().toStdString();
    // Sorted ignoring case, A.FASTA first and Zeta.Fa last; notes.txt, fa, .hidden.fa, .fa and the
    // folder are left out.
    const TextArray expected = {"A.FASTA", "b.fas", "c.fa", "x.fa.gz", "Zeta.Fa"};
    QCOMPARE(ListFastaFiles(folder), expected);
    // A trailing slash gives the same list.
    QCOMPARE(ListFastaFiles(folder + "/"), expected);
    // An empty or missing folder gives an empty list.
    QVERIFY(ListFastaFiles("").empty());
    QVERIFY(ListFastaFiles(folder + "/missing").empty());
}

void PlatformTest::workFolderBesideProgramOrInCache() {
    QTemporaryDir program, cache;
    // The override replaces the program folder; the old cache setting is kept so it can be
    // restored at the end.
    OverrideProgramFolderForTests(program.path().toStdString());
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());

    QCOMPARE(ProgramFolder(), program.path().toStdString());
    // WorkFolder is "tmp" inside the program folder, created when missing.
    QCOMPARE(WorkFolder(), (program.path() + "/tmp").toStdString());
    QVERIFY(QFileInfo(program.path() + "/tmp").isDir());

    // A program folder where "tmp" cannot be made sends the work to the cache.
    QVERIFY(QDir(program.path() + "/tmp").removeRecursively());
    // A file named tmp takes the place of the folder.
    WriteFile(program.path() + "/tmp", "not a folder");
    // The fallback is tulvarine/tmp under XDG_CACHE_HOME, created as well.
    QCOMPARE(WorkFolder(), (cache.path() + "/tulvarine/tmp").toStdString());
    QVERIFY(QFileInfo(cache.path() + "/tulvarine/tmp").isDir());

    qputenv("XDG_CACHE_HOME", oldCache);
    // An empty override returns ProgramFolder to the executable's folder.
    OverrideProgramFolderForTests("");
    QCOMPARE(ProgramFolder(), QCoreApplication::applicationDirPath().toStdString());
}

void PlatformTest::dialogsTakeQueuedAnswersAndRememberTheFilter() {
    CommonDialog dialog;
    dialog.SetFilter("Fasta File (*.fa*)|*.fa*");
    dialog.SetInitialFolder("/data");
    dialog_answers::QueueFileName("/data/in.fas");
    // Answers are used in order: the name for the open below, the cancel for the save after it.
    dialog_answers::QueueCancel();
    QCOMPARE(dialog.ShowOpen(nullptr), std::optional<std::string>("/data/in.fas"));
    QCOMPARE(dialog_answers::LastRequest().kind, DialogRequest::kOpen);
    QCOMPARE(dialog_answers::LastRequest().filter, std::string("Fasta File (*.fa*)|*.fa*"));
    QCOMPARE(dialog_answers::LastRequest().folder, std::string("/data"));

    // A save that does not set a filter shows the last one set.
    QCOMPARE(dialog.ShowSave(nullptr), std::nullopt);
    QCOMPARE(dialog_answers::LastRequest().kind, DialogRequest::kSave);
    QCOMPARE(dialog_answers::LastRequest().filter, std::string("Fasta File (*.fa*)|*.fa*"));
    // Both queued answers have been used.
    QCOMPARE(dialog_answers::Pending(), 0);

    dialog_answers::QueueFileName("/data/folder");
    dialog_answers::QueueCancel();
    QCOMPARE(BrowseForFolder(nullptr, "Choose your folder containing fasta files:"), std::string("/data/folder"));
    QCOMPARE(dialog_answers::LastRequest().title, std::string("Choose your folder containing fasta files:"));
    QCOMPARE(BrowseForFolder(nullptr, "t"), std::string());  // cancelled: the box is emptied
}

void PlatformTest::windowsFiltersBecomeQtFilters() {
    // A description already holding its patterns in brackets is kept, and the pattern half is
    // dropped.
    QCOMPARE(QtNameFilters("Fasta File (*.fa*)|*.fa*"), std::string("Fasta File (*.fa*)"));
    // "*.*" becomes "*".
    QCOMPARE(QtNameFilters("All Files (*.*)|*.*"), std::string("All Files (*)"));
    // A description without brackets gets its patterns appended, semicolons turned into blanks;
    // pairs are joined by ";;".
    QCOMPARE(QtNameFilters("Text|*.txt;*.text|Fasta (*.fas)|*.fas"), std::string("Text (*.txt *.text);;Fasta (*.fas)"));
    QCOMPARE(QtNameFilters(""), std::string());
}

void PlatformTest::fileManagerShowsTheFileOrOpensItsFolder() {
    QList<QUrl> shown, opened;
    bool fileManagerAnswers = true;
    // The first hook receives the URLs opened, the second those shown in the file manager; the
    // second's return value says whether the file manager answered.
    SetDesktopHooksForTests({[&](const QUrl& url) { opened << url; return true; },
                             [&](const QUrl& url) { shown << url; return fileManagerAnswers; }});
    QVERIFY(ShowInFileManager("/data/guide folder/User_guide.doc"));
    QCOMPARE(shown, QList<QUrl>{QUrl::fromLocalFile("/data/guide folder/User_guide.doc")});
    QVERIFY(opened.isEmpty());  // the document itself is not opened

    fileManagerAnswers = false;
    // When showing fails, the folder holding the file is opened instead, and ShowInFileManager
    // still returns true.
    QVERIFY(ShowInFileManager("/data/guide folder/User_guide.doc"));
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile("/data/guide folder")});

    opened.clear();
    QVERIFY(OpenDocument("/data/User_guide.pdf"));
    QVERIFY(OpenWebAddress("https://example.org/paper"));
    // Both go through the opening hook: the document as a local file URL, the web address as
    // given.
    QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile("/data/User_guide.pdf"), QUrl("https://example.org/paper")}));
}

void PlatformTest::defaultCharFormatLeavesTheTextAlone() {
    QTextEdit box;
    box.setPlainText("ATGAAAAGA");
    QSignalSpy changed(&box, &QTextEdit::textChanged);
    const CharFormat courier{"Courier New", 12, 0, 0, 0};
    ApplyDefaultCharFormat(&box, courier);
    // Setting the default format emits no textChanged and leaves the text as it was.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(box.toPlainText(), QString("ATGAAAAGA"));
    QCOMPARE(box.document()->defaultFont().family(), QString("Courier New"));
    QCOMPARE(box.document()->defaultFont().pointSize(), 12);
    // The box's text colour is set to black.
    QCOMPARE(box.palette().color(QPalette::Text), QColor(0, 0, 0));

    // Colours are read with red in the low byte: 0x0000ff gives (255, 0, 0) and 0xff0000 gives
    // blue.
    const QTextCharFormat red = ToTextCharFormat({"Courier New", 12, 0, CharFormat::kUnderline, 0x0000ff});
    QVERIFY(red.fontUnderline());
    QVERIFY(!red.fontItalic());
    QCOMPARE(red.foreground().color(), QColor(255, 0, 0));
    QCOMPARE(red.fontPointSize(), 12.0);
    const QTextCharFormat blue = ToTextCharFormat({"Courier New", 12, 0, CharFormat::kUnderline, 0xff0000});
    QCOMPARE(blue.foreground().color(), QColor(0, 0, 255));
    const QTextCharFormat automatic = ToTextCharFormat({"宋体", 9, 0, CharFormat::kBold, CharFormat::kAutomaticColour});
    // kAutomaticColour sets no foreground at all, so the box's own colour applies.
    QVERIFY(!automatic.hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(automatic.fontWeight(), int(QFont::Bold));
}

void PlatformTest::boxMarksStayOnTheirCharactersThroughEdits() {
    QTextEdit box;
    box.setPlainText("ACGTACGTAC");
    // Of returns the one BoxMarks kept for the box, as the next line checks.
    BoxMarks& marks = BoxMarks::Of(&box);
    QCOMPARE(&BoxMarks::Of(&box), &marks);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    // Two marks, 4 characters from 2 and 1 from 8, as Stretches reports them.
    marks.SetMarks({{2, 4, 0}, {8, 1, 0}}, {red});
    auto stretches = [&] {
        QList<QPair<int, int>> out;
        for (const BoxMarks::Stretch& s : marks.Stretches()) out << qMakePair(s.start, s.length);
        return out;
    };
    QTextCursor cursor(box.document());
    cursor.setPosition(4);
    cursor.insertText("NN");  // typed inside a mark: not marked, the mark splits
    // The NN at 4 and 5 splits the first mark into 2..3 and 6..7, and the second mark moves from 8
    // to 10.
    QCOMPARE(stretches(), (QList<QPair<int, int>>{{2, 2}, {6, 2}, {10, 1}}));
    QVERIFY(marks.FormatAt(5) == nullptr);
    QCOMPARE(marks.FormatAt(6)->foreground().color(), QColor(255, 0, 0));
    cursor.setPosition(1);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();  // takes the first mark and half the second
    // Removing 1 to 6 takes 2..3 and 6; the marked 7 moves to 1, and 10 to 4.
    QCOMPARE(stretches(), (QList<QPair<int, int>>{{1, 1}, {4, 1}}));
    box.setPlainText("ACGTACGTAC");
    // Replacing the whole text drops every mark.
    QVERIFY(marks.Stretches().empty());
}

void PlatformTest::droppedRichTextArrivesAsPlainText() {
    QTextEdit box;
    AcceptPlainTextDrops(&box);
    box.resize(300, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box, testing::kWaitLimitMs));
    QVERIFY(box.acceptDrops());

    // The data carries both bold red HTML and plain text.
    auto* mime = new QMimeData;
    mime->setHtml("<b style=\"color:red\">ACGT</b>");
    mime->setText("ACGT");
    const QPointF at(10, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &drop);
    // The sent events do not take ownership of the data, so it is deleted here.
    delete mime;

    QCOMPARE(box.toPlainText(), QString("ACGT"));
    QTextCursor cursor(box.document());
    cursor.setPosition(2);
    // The dropped text has neither the bold weight nor the red colour of the HTML.
    QVERIFY(cursor.charFormat().fontWeight() != QFont::Bold);
    QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

void PlatformTest::keyCodesAndShiftStates() {
    // F1 to F12 run 112 to 123, letters and digits keep their character codes, and Escape gives 0.
    QCOMPARE(VirtualKeyCode(Qt::Key_F1), 112);
    QCOMPARE(VirtualKeyCode(Qt::Key_F12), 123);
    QCOMPARE(VirtualKeyCode(Qt::Key_A), 65);
    QCOMPARE(VirtualKeyCode(Qt::Key_7), 55);
    QCOMPARE(VirtualKeyCode(Qt::Key_Escape), 0);
    // Control gives 1 and Shift with Alt 6; all three give 7, the sum of the two.
    QCOMPARE(ShiftState(Qt::NoModifier), 0);
    QCOMPARE(ShiftState(Qt::ControlModifier), 1);
    QCOMPARE(ShiftState(Qt::ShiftModifier | Qt::AltModifier), 6);
    QCOMPARE(ShiftState(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier), 7);
}

QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
