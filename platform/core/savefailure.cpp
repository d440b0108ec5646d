/*
 * Passes failed saves of settings files to the installed reporter, or to standard error when none
 * is set; SaveOrReport wraps a save and turns its file and stream exceptions into such a report.
 */
#include "platform/core/savefailure.h"

#include "platform/core/exceptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace plat {

namespace {

SaveFailureReporter g_reporter;

} // namespace

void SetSaveFailureReporter(SaveFailureReporter reporter)
{
    g_reporter = std::move(reporter);
}

void ReportSaveFailure(const std::string& file, int errorCode)
{
    if (g_reporter) {
        g_reporter(file, errorCode);
        return;
    }
    std::fprintf(stderr, "cannot save %s: %s\n", file.c_str(), std::strerror(errorCode));
}

bool SaveOrReport(const std::string& file, const std::function<void()>& save)
{
    try {
        save();
        return true;
    } catch (const EFOpenError& e) {
        // An error without a file name is told for file, one without a code as EIO.
        ReportSaveFailure(e.FileName().empty() ? file : e.FileName(), e.ErrorCode() ? e.ErrorCode() : EIO);
    } catch (const EStreamError&) {
        ReportSaveFailure(file, EIO);
    }
    return false;
}

} // namespace plat
