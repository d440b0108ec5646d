// Asking the modules for their windows' state before a view is written, and the crash record a
// failing module call leaves beside the views. The TChildForms members CollectChildParam and
// WriteCrashRecord live in childstate.cpp; this header names the failing steps and the guard
// every module call of the frames goes through.
#pragma once

#include <string>

class TLibInfo;

namespace crashstep {
inline constexpr const char* NoWindow = "<CollectChildParam><cfi->Form>";
inline constexpr const char* ExportParam = "<CollectChildParam><lif->Functions.ExportParam(cfi->Form, cfi->Param)>";
inline constexpr const char* ChildCreate = "<<LoadChildForm>><<ChildCreate>>";
inline constexpr const char* ImportParam = "<<SetChildFormParam>><<ImportParam>>";
} // namespace crashstep

// The crash record's file name for a view file name at the present local time:
// "<name>.yyyymmddhhnnss".
std::string CrashRecordName(const std::string& viewFileName);

// The module file a catalogue entry names, for error texts; empty without entry.
std::string ModuleFileOf(const TLibInfo* entry);
