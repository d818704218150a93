#include "platform/box_log.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include <mutex>
#include <string>

#include "platform/box_text.h"
#include "platform/failure.h"
#include "platform/gui_thread.h"

namespace tulvarine::platform {

namespace {
// What one turn of the event loop adds to the box: a few milliseconds' work.
constexpr qsizetype kPieceCharacters = 32 * 1024;
// Between two pieces the event loop runs: a zero timer would run the next
// piece before the window's own timers and input.
constexpr std::chrono::milliseconds kPieceGap(5);
}  // namespace

// Shared with the deliveries queued on the GUI thread, which may run after the
// log is gone.
struct BoxLog::State {
    QPointer<QPlainTextEdit> box;
    std::function<bool()> wanted;  // GUI thread
    std::mutex mutex;
    QString pending;      // guarded by mutex, as are the two below
    qsizetype shown = 0;  // characters of pending already in the box
    bool deliveryQueued = false;
};

namespace {
// GUI thread: adds the next piece of whole lines to the box; true when more is left.
bool ShowPiece(BoxLog::State& state) {
    QString piece;
    {
        std::lock_guard lock(state.mutex);
        const QStringView left = QStringView(state.pending).mid(state.shown);
        qsizetype take = left.size();
        if (take > kPieceCharacters) {
            // Whole lines only, so that a piece never splits a character.
            qsizetype lf = left.lastIndexOf(u'\n', kPieceCharacters - 1);
            if (lf < 0) lf = left.indexOf(u'\n');
            take = lf < 0 ? left.size() : lf + 1;
        }
        piece = left.first(take).toString();
        state.shown += take;
        // Shown text is dropped now and then, not per piece: appending stays linear.
        if (state.shown == state.pending.size() || state.shown > 4 * kPieceCharacters) {
            state.pending.remove(0, state.shown);
            state.shown = 0;
        }
    }
    if (!piece.isEmpty() && state.box && (!state.wanted || state.wanted())) {
        QTextCursor end(state.box->document());
        end.movePosition(QTextCursor::End);
        end.insertText(piece);
        state.box->verticalScrollBar()->setValue(state.box->verticalScrollBar()->maximum());
    }
    std::lock_guard lock(state.mutex);
    return state.shown < state.pending.size();
}

// GUI thread: shows one piece, and comes back a moment later while more is left.
void Deliver(const std::shared_ptr<BoxLog::State>& state) {
    bool more = false;
    ShowingFailure([&] { more = ShowPiece(*state); });
    if (more) {
        QTimer::singleShot(kPieceGap, QCoreApplication::instance(), [state] { Deliver(state); });
        return;
    }
    std::lock_guard lock(state->mutex);
    state->deliveryQueued = false;
}
}  // namespace

BoxLog::BoxLog(QPlainTextEdit* box, std::function<bool()> wanted, BoxLines lines)
    : lines_(lines), state_(std::make_shared<State>()) {
    state_->box = box;
    state_->wanted = std::move(wanted);
}

BoxLog::~BoxLog() { Flush(); }

void BoxLog::Clear() {
    {
        std::lock_guard lock(state_->mutex);
        state_->pending.clear();
        state_->shown = 0;
    }
    CallOnGuiThread([state = state_] {
        if (state->box && (!state->wanted || state->wanted())) state->box->clear();
    });
}

void BoxLog::Append(std::string_view bytes) {
    const QString text = lines_ == BoxLines::kCut ? ShownBoxText(bytes) : BytesToBoxText(bytes);
    {
        std::lock_guard lock(state_->mutex);
        state_->pending.append(text);
        if (state_->deliveryQueued) return;
        state_->deliveryQueued = true;
    }
    PostToGuiThread([state = state_] { Deliver(state); });
}

void BoxLog::Flush() noexcept {
    // One piece per call: the window answers between them.
    ShowingFailure([this] {
        bool more = true;
        while (more && CallOnGuiThread([&] { more = ShowPiece(*state_); })) {
        }
    });
}

}  // namespace tulvarine::platform
