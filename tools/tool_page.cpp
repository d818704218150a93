/*
 * Runs each page's work on a worker thread while its controls stay disabled on the GUI thread.
 * Launch disables a run's controls and starts the routine; an end step is posted back to the GUI
 * thread however the routine ends, and it enables the controls again through EndRun. Runs started
 * in turn share two pieces of state: runInTurn_, which stays set from StartRunInTurn until that
 * run's EndRun, and startAfterTurn_, the one request waiting for its turn. The file helpers point
 * the shared file dialog at the program folder before showing it.
 */
#include "tools/tool_page.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

#include "model/file_bytes.h"
#include "platform/controls.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/gui_thread.h"
#include "platform/status_bar.h"
#include "platform/worker.h"
#include "tools/run_report.h"

namespace tulvarine {

ToolPage::ToolPage(const ToolPageContext& context, QWidget* tab)
    : ui_(context.ui), window_(context.window), fileDialog_(context.fileDialog), tab_(tab) {}

void ToolPage::StartRun(const RunControls& controls, std::function<void()> routine, std::function<void()> afterRun) {
    Launch(controls, std::move(routine), std::move(afterRun), false);
}

void ToolPage::Launch(const RunControls& controls, std::function<void()> routine, std::function<void()> afterRun,
                      bool inTurn) {
    // A corrected run must never show its "Done!" beside the error of the last one.
    if (controls.clearsStatus) platform::ShowStatusMessage("");
    std::vector<QPointer<QWidget>> disabled{controls.run};
    disabled.insert(disabled.end(), controls.held.begin(), controls.held.end());
    // Disabling the focused button moves the focus on: it comes back at the end.
    QPointer<QWidget> focus;
    if (std::find(disabled.begin(), disabled.end(), QApplication::focusWidget()) != disabled.end())
        focus = QApplication::focusWidget();
    for (const QPointer<QWidget>& control : disabled) control->setEnabled(false);
    // The page is held by QPointer, so an end arriving after the page is gone does nothing. The
    // controls and focus are QPointers too, so EndRun skips any control deleted meanwhile.
    std::function<void()> end = [page = QPointer<ToolPage>(this), disabled, focus, inTurn, afterRun = std::move(afterRun)] {
        if (page) page->EndRun(disabled, focus, inTurn, afterRun);
    };
    const platform::WorkerStart start = platform::StartWorker([routine = std::move(routine), end]() mutable {
        // Posted however routine ends; dropped once the program ends.
        struct PostEnd {
            std::function<void()>& end;
            ~PostEnd() { platform::PostToGuiThread(std::move(end)); }
        } postEnd{end};
        routine();
    });
    switch (start) {
    case platform::WorkerStart::kStarted: return;
    case platform::WorkerStart::kProgramEnding: return;  // the controls go with the window
    // Here end runs before Launch returns. For a run in turn, EndRun therefore clears runInTurn_
    // and may start a waiting request before StartRunInTurn returns true.
    case platform::WorkerStart::kNoThread: end(); return;  // told as an "Error:": the controls come back at once
    }
}

void StartJob(std::function<void()> job, std::function<void()> giveBack) {
    // giveBack runs only for kNoThread; on kProgramEnding it is skipped as well.
    if (platform::StartWorker(std::move(job)) == platform::WorkerStart::kNoThread && giveBack) giveBack();
}

bool ToolPage::StartRunInTurn(const RunControls& controls, std::function<void()> routine,
                              std::function<void()> afterRun) {
    if (runInTurn_) return false;
    // Set before Launch, so a request made meanwhile waits its turn; only EndRun clears it.
    runInTurn_ = true;
    Launch(controls, std::move(routine), std::move(afterRun), true);
    return true;
}

void ToolPage::RequestRunInTurn(std::function<void()> start) {
    if (runInTurn_) {
        // A later request overwrites this one, and the replaced request never runs.
        startAfterTurn_ = std::move(start);
        return;
    }
    start();
}

void ToolPage::EndRun(const std::vector<QPointer<QWidget>>& controls, const QPointer<QWidget>& focus, bool inTurn,
                      const std::function<void()>& afterRun) {
    for (const QPointer<QWidget>& control : controls)
        if (control) control->setEnabled(true);
    if (focus) focus->setFocus();
    // afterRun runs while runInTurn_ is still set, so a RequestRunInTurn made from it is stored
    // and then started just below.
    if (afterRun) afterRun();
    if (!inTurn) return;
    runInTurn_ = false;
    // exchange empties startAfterTurn_ before start runs, so a request that start itself makes is
    // kept rather than wiped afterwards.
    if (std::function<void()> start = std::exchange(startAfterTurn_, nullptr)) start();
}

std::optional<std::string> ToolPage::ChooseFileToOpen(std::string_view filter) {
    fileDialog_.SetFilter(std::string(filter));
    fileDialog_.SetInitialFolder(platform::ProgramFolder());
    return fileDialog_.ShowOpen(window_);
}

std::optional<std::string> ToolPage::ChooseFileInto(QWidget* box, std::string_view filter) {
    std::optional<std::string> path = ChooseFileToOpen(filter);
    if (path) platform::SetControlText(box, *path);
    return path;
}

std::optional<std::string> ToolPage::ChooseFileToSave(std::string_view filterWhenUnset) {
    // Only an empty filter is replaced, so the kind of file last offered by any page stays in
    // place.
    if (fileDialog_.Filter().empty() && !filterWhenUnset.empty()) fileDialog_.SetFilter(std::string(filterWhenUnset));
    fileDialog_.SetInitialFolder(platform::ProgramFolder());
    return fileDialog_.ShowSave(window_);
}

std::optional<std::string> ToolPage::ChooseFileToSaveAs(std::string_view filter) {
    fileDialog_.SetFilter(std::string(filter));
    fileDialog_.SetInitialFolder(platform::ProgramFolder());
    return fileDialog_.ShowSave(window_);
}

void ToolPage::ChooseFolderInto(QWidget* box, const std::string& title) {
    platform::SetControlText(box, platform::BrowseForFolder(window_, title));
}

void ToolPage::SaveBoxToChosenFile(QWidget* button, QWidget* box, std::string_view filterWhenUnset,
                                   const SaveMessages& messages) {
    const std::optional<std::string> path = ChooseFileToSave(filterWhenUnset);
    if (!path) return;
    // The path is copied into the routine because the optional it came from ends with this call.
    // The status message is chosen on the worker once the save has ended.
    StartRun(button, [box, path = *path, messages] {
        std::string error;
        const bool saved = platform::SaveControlTextToFile(box, path, &error);
        platform::ShowStatusMessage(saved ? messages.saved : messages.failed + " (" + error + ")");
    });
}

void ToolPage::ReadFileIntoBox(QWidget* button, QWidget* box, const std::string& path,
                               bool (*read)(const std::string& path, std::string& text), std::function<void()> shown) {
    StartRun(
        {button, {}},
        [box, path, read] {
            std::string text;
            // On failure box keeps its text, and shown still runs as the run's afterRun.
            if (!read(path, text)) {
                platform::ShowStatusMessage(ErrorMessage(CannotReadText(path)));
                return;
            }
            platform::SetControlText(box, text);
        },
        std::move(shown));
}

}  // namespace tulvarine
