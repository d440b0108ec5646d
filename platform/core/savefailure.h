// Where a failed save of a settings file is told. The program installs its reporter (the host
// names the file and the reason to the user, or collects them for the close's one box), so a
// module's failed save is told the way the host's own are and never ends what called it.
#pragma once

#include "platform/core/export.h"

#include <functional>
#include <string>

namespace plat {

using SaveFailureReporter = std::function<void(const std::string& file, int errorCode)>;

// Installs the reporter (an empty one: standard error only); GUI thread.
PLAT_API void SetSaveFailureReporter(SaveFailureReporter reporter);

// Tells the reporter that file could not be saved (errorCode: errno).
PLAT_API void ReportSaveFailure(const std::string& file, int errorCode);

// Runs save, which writes file; a file or stream error it throws is told for file (the error's
// own file when it names one) instead; false then.
PLAT_API bool SaveOrReport(const std::string& file, const std::function<void()>& save);

} // namespace plat
