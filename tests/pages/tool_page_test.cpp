// The page kit's runs on the real main window: what a run holds and gives
// back however it ends, runs that take turns, and the program's end.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

#include "model/ordered_batches.h"
#include "model/program_end.h"
#include "platform/controls.h"
#include "platform/gui_thread.h"
#include "platform/status_bar.h"
#include "platform/worker.h"
#include "support/event_waits.h"
#include "support/no_thread_starts.h"
#include "support/page_window.h"
#include "tools/tool_page.h"
#include "ui_main_window.h"

using namespace tulvarine;
using tulvarine::testing::PageWindow;

namespace {

// Tests the ToolPage run machinery on a real main window by reaching its protected members through
// ProbePage, built on the get-ORF page and using two of its buttons. StartRun takes a main button
// and other controls and disables them while the routine runs on a worker. Afterwards it
// re-enables them, returns focus, calls the after-run callback and sends any exception's message
// to the status pane. Gate holds a routine on its worker until the test opens it, which keeps a
// run busy while turn-taking requests are made. Other tests cover running out of memory inside a
// batch, a thread that cannot be started, and stopping all workers at the program's end.
class ProbePage : public ToolPage {
public:
    explicit ProbePage(const ToolPageContext& context) : ToolPage(context, context.ui.page_get_orf) {}
    using ToolPage::RequestRunInTurn;
    using ToolPage::RunControls;
    using ToolPage::StartRun;
    using ToolPage::StartRunInTurn;
};

// A routine that runs until the test lets it go.
class Gate {
public:
    // The predicate makes the wait immune to spurious wake-ups, and it returns at once if Open
    // came first.
    void Wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
    }
    // The flag is set under the lock and the notify happens after it is released, so no waiter can
    // miss the change.
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace

class ToolPageTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        page_ = std::make_unique<PageWindow>();
        probe_ = std::make_unique<ProbePage>(
            ToolPageContext{&page_->Window(), page_->Ui(), page_->Window().FileDialog()});
        page_->ShowPage(page_->Ui().page_get_orf);
        page_->Window().activateWindow();
        // The window must be active for the focus checks on Run() to mean anything.
        QVERIFY(QTest::qWaitForWindowActive(&page_->Window(), testing::kWaitLimitMs));
    }
    void cleanup() {
        // The probe is destroyed before the window whose UI and file dialog its context refers to.
        probe_.reset();
        page_.reset();
    }
    void aRunGivesBackWhatItHeldHoweverItEnds();
    void aRunWithoutMemoryEndsWithAnErrorNotTheProgram();
    void aRunOrJobWithoutAThreadGivesBackAtOnceWhatItHeld();
    void runsInTurnWaitAndOnlyTheLatestRequestStarts();
    void theEndStopsARunAndNothingFollowsIt();

private:
    QPushButton* Run() { return page_->Ui().按钮_getorf_run; }
    QPushButton* Other() { return page_->Ui().按钮_getorf_scan_cdna; }

    std::unique_ptr<PageWindow> page_;
    std::unique_ptr<ProbePage> probe_;
};

void ToolPageTest::aRunGivesBackWhatItHeldHoweverItEnds() {
    Run()->setFocus();
    bool heldWhileRunning = false;
    int afterRuns = 0;
    probe_->StartRun(
        {Run(), {Other()}},
        [&] {
            // The enabled state is read on the GUI thread while the routine is still running, to
            // show both controls are held during the run.
            platform::CallOnGuiThread([&] { heldWhileRunning = !Run()->isEnabled() && !Other()->isEnabled(); });
            // The exception's message becomes an "Error:" status line, and the after-run callback
            // still runs exactly once.
            throw std::runtime_error("cannot read in.fas");
        },
        [&] { ++afterRuns; });
    QVERIFY(PageWindow::WaitForWorkers());
    QVERIFY(heldWhileRunning);
    QVERIFY(Run()->isEnabled() && Other()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), Run());
    QCOMPARE(afterRuns, 1);
    QCOMPARE(platform::StatusPaneText(1), std::string("Error:        cannot read in.fas"));
}

void ToolPageTest::aRunWithoutMemoryEndsWithAnErrorNotTheProgram() {
    // The memory runs out in a batch on one of the run's own threads.
    probe_->StartRun(Run(), [] {
        // The bad_alloc comes from a batch run by RunOrderedBatches rather than from the routine
        // itself. It is reported as a memory error, and the "Done!" message is never shown.
        RunOrderedBatches<int>(
            1000, 1, [](std::size_t first, std::size_t, int&) { if (first == 500) throw std::bad_alloc(); },
            [](std::size_t, std::size_t, int&) {});
        platform::ShowStatusMessage("Info:        Done!");
    });
    QVERIFY(PageWindow::WaitForWorkers());
    QCOMPARE(platform::StatusPaneText(1), std::string("Error:        Not enough memory for this run"));
    QVERIFY(Run()->isEnabled());
}

void ToolPageTest::aRunOrJobWithoutAThreadGivesBackAtOnceWhatItHeld() {
    Run()->setFocus();
    bool ran = false;
    int afterRuns = 0, givenBack = 0;
    {
        // Thread starts fail only while this object is in scope. Both StartRun and StartJob must
        // then give back their controls and call their callbacks at once, without running the
        // routine.
        const testing::NoThreadStarts noThread;
        probe_->StartRun({Run(), {Other()}}, [&] { ran = true; }, [&] { ++afterRuns; });
        StartJob([&] { ran = true; }, [&] { ++givenBack; });
    }
    QVERIFY(Run()->isEnabled() && Other()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), Run());
    QCOMPARE(afterRuns, 1);
    QCOMPARE(givenBack, 1);
    QVERIFY(!ran);
    const std::string status = platform::StatusPaneText(1);
    QVERIFY2(status.starts_with("Error:        Cannot start a thread: "), status.c_str());
    QCOMPARE(platform::RunningWorkerCount(), 0);
}

void ToolPageTest::runsInTurnWaitAndOnlyTheLatestRequestStarts() {
    Gate gate;
    // StartRunInTurn returns whether it started. The second call fails while the gated run is busy
    // and leaves Other() enabled.
    QVERIFY(probe_->StartRunInTurn({Run(), {}}, [&] { gate.Wait(); }));
    QVERIFY(!probe_->StartRunInTurn({Other(), {}}, [] {}));  // its turn has not come
    QVERIFY(Other()->isEnabled());
    int first = 0, latest = 0;
    // Both requests are made while the run is busy. Only the later one runs when the turn frees,
    // and its own StartRunInTurn succeeds because the earlier run has ended.
    probe_->RequestRunInTurn([&] { ++first; });
    probe_->RequestRunInTurn([&] {
        ++latest;
        QVERIFY(probe_->StartRunInTurn({Other(), {}}, [] {}));
    });
    QCOMPARE(latest, 0);
    gate.Open();
    QVERIFY(PageWindow::WaitForWorkers());
    TRY_COMPARE(latest, 1);
    // The second wait covers the run started from inside the latest request.
    QVERIFY(PageWindow::WaitForWorkers());
    QCOMPARE(first, 0);
    probe_->RequestRunInTurn([&] { ++first; });  // no run goes on: at once
    QCOMPARE(first, 1);
}

void ToolPageTest::theEndStopsARunAndNothingFollowsIt() {
    bool stopSeen = false, afterRun = false;
    probe_->StartRun({Run(), {}}, [&] {
        while (!StopRequested()) QTest::qSleep(1);
        stopSeen = true;
        platform::SetControlText(page_->Ui().编辑框_getorf_folder_1, "written after the end");  // dropped
    }, [&] { afterRun = true; });
    QVERIFY(platform::StopWorkers(std::chrono::minutes(5)));
    QVERIFY(stopSeen);
    // Processing events gives any queued after-run callback or text update the chance to run, so
    // the checks below show both were dropped.
    QCoreApplication::processEvents();
    QVERIFY(!afterRun);
    QVERIFY(page_->Ui().编辑框_getorf_folder_1->text().isEmpty());
    bool started = false;
    // Once workers are stopped, new starts are refused with kProgramEnding and their routines
    // never run.
    QCOMPARE(platform::StartWorker([&] { started = true; }), platform::WorkerStart::kProgramEnding);
    QCOMPARE(platform::RunningWorkerCount(), 0);
    QVERIFY(!started);
    platform::AcceptWorkers();
}

QTEST_MAIN(ToolPageTest)
#include "tool_page_test.moc"
