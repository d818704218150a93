#include "platform/control_progress.h"

#include "platform/box_text.h"
#include "platform/controls.h"

namespace tulvarine::platform {

ControlProgress::ControlProgress(QWidget* control, std::chrono::milliseconds interval, std::function<bool()> wanted)
    : control_(control), wanted_(std::move(wanted)), delivery_(interval) {}

void ControlProgress::SetText(const std::string& text) {
    // Only what the control shows of the text waits for the window.
    delivery_.Set([control = control_, wanted = wanted_, text = ShownBytes(text)] {
        if (control && (!wanted || wanted())) SetControlText(control, text);
    });
}

}  // namespace tulvarine::platform
