// What a worker routine tells the user while and after it runs, without
// knowing about windows: status messages, and the text of the page's progress
// label (SetText, from ProgressSink). A page implements it over its controls
// (tools/page_report.h); tests record it. No Qt here: routines over it run
// under GoogleTest without a window.
#pragma once

#include <string>
#include <string_view>

#include "model/progress.h"
#include "platform/messages.h"

namespace tulvarine {

// The usual prefixes of status messages (platform/messages.h).
using platform::ErrorMessage;
using platform::InfoMessage;
using platform::kErrorPrefix;
using platform::kInfoPrefix;

class RunReport : public ProgressSink {
public:
    // Replaces the status message (the whole text, prefix included).
    virtual void Status(const std::string& text) = 0;

    void Info(std::string_view text) { Status(InfoMessage(text)); }
    void Error(std::string_view text) { Status(ErrorMessage(text)); }
};

}  // namespace tulvarine
