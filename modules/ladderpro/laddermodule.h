// What every ladder window of the module shares: the strategy logs' root folder, made at attach
// from the order link's log folder, and the small module functions the windows name their log
// folders and log numbers with.
#pragma once

#include <string>

namespace records {
struct TOrderLoginRecord;
} // namespace records

namespace ladderpro {

// Attaches the module frame, then finds and creates the log root (once).
void Attach();
// The strategy logs' root: the order link's log folder (GetOrderPath 7) and "LadderPro", or
// Order/Log/LadderPro under the application root when the order link gives no usable folder.
std::string LogRoot();
// The root for an answer of GetOrderPath(7): an empty, relative or "PathError" answer would put
// the logs in the working folder or at "/LadderPro", so the application root's folder is taken.
std::string LogRootFor(const char* orderLogFolder, const std::string& appRoot);
// Recomputes the root (tests that move the application root or swap BrokerLink).
void ResetLogRoot();

// The log-in's folder name: "ID_" and the log-in id for a log-in by id, "%c_%s_%s" of kind,
// branch and account for an account log-in of kind 'F', 'M' or 'T', empty otherwise. It names one
// folder: separators, control characters and ".." are replaced, so it never leaves the root.
std::string LoginFolderName(const records::TOrderLoginRecord* login);
// The same for BrokerLink's current log-in.
std::string LoginFolderName();
// The log root, or its subfolder of the log-in (created, owner only); login takes the name.
std::string LogFolderForLogin(std::string& login);

// The number shown for a day log: the text after the first "_" between the component name and
// ".log", plus 1; empty when the name has not both.
std::string LogFileNumber(const std::string& name, const std::string& componentName);

} // namespace ladderpro
