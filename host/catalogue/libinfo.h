// The catalogue entries the host hands to modules by pointer. The base classes TLibInfo and
// TCateInfo, with the entry-point table, are the plug-in contract shared with the modules
// (common/contracts/plugincontract.h); what is the host's alone is here.
#pragma once

#include "common/contracts/plugincontract.h"
#include "platform/core/exceptions.h"

#include <string>

// A module entry point that threw: names the entry point and the module file.
class EModuleError : public Exception {
public:
    EModuleError(const std::string& caughtMessage, const std::string& entryPoint, const std::string& fileName);
    ~EModuleError() override;
};
