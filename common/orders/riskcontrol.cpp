/*
 * Loads and saves the risk options of the order form in an INI file, and reads risk hint texts
 * from an attached record. TRiskCtrlSetup keeps one current record: Load fills it, GetOption
 * copies it out, and Save writes a caller's values to the file without touching it. The section
 * name remembered by Load decides where Save writes, so Load should come first. TRiskControl is
 * independent of this and converts a text on every call.
 */
#include "common/orders/riskcontrol.h"

#include "common/base/charsetconverter.h"
#include "common/base/userfiles.h"
#include "common/records/orderrecords.h"

#include "platform/core/atomicfile.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

void TRCOption::Assign(const TRCOption* other)
{
    if (!other)
        return;
    // Key is left alone, so the target still names its own section after the copy.
    Enabled = other->Enabled;
    MarginPieces = other->MarginPieces;
    ShortPieces = other->ShortPieces;
}

// Nothing is read here. Until Load runs, the mask is 0, both limits are empty and the key is
// "None".
TRiskCtrlSetup::TRiskCtrlSetup(const std::string& rootFolder)
    : rootFolder_(rootFolder.empty() ? plat::AppFolder(plat::kFolderCommonLib) : rootFolder)
{
}

std::string TRiskCtrlSetup::UserPath() const
{
    // Dropping a trailing delimiter first lets a root with or without one give the same path.
    return ExcludeTrailingPathDelimiter(rootFolder_) + "/OrderInitialSetup/" + UserFile;
}

std::string TRiskCtrlSetup::DefaultPath() const
{
    return ExcludeTrailingPathDelimiter(rootFolder_) + "/OrderInitialSetup/" + DefaultFile;
}

bool TRiskCtrlSetup::Load()
{
    const std::string user = UserPath();
    // A settings file that exists but cannot be opened reads as empty: tell it apart here.
    if (!EnsureUserFile(DefaultPath(), user, MergeIniDefaults, nullptr) ||
        !plat::ReadWholeFile(plat::ResolvePath(user))) {
        OutputDebugString(("[TRiskCtrlSetup] risk settings cannot be read: " + user).c_str());
        return false;
    }
    const TMemIniFile ini(user);
    TStringList sections;
    ini.ReadSections(&sections);
    // With sections A and B, the values of B remain, and a key missing in B reads as 0 rather than
    // as A's value. A file without sections leaves the record as it was, and the result is still
    // true.
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        current_.SetKey(section);
        current_.Enabled = ini.ReadInteger(section, "Enabled", 0);
        current_.MarginPieces = std::to_string(ini.ReadInteger(section, "MarginPiece", 0));
        current_.ShortPieces = std::to_string(ini.ReadInteger(section, "ShortPiece", 0));
    }
    return true;
}

void TRiskCtrlSetup::GetOption(TRCOption* option) const
{
    if (option)
        option->Assign(&current_);
}

void TRiskCtrlSetup::SetRoot(const std::string& rootFolder)
{
    // Passing the root given to the constructor therefore loads nothing; the first read then needs
    // a direct Load.
    if (rootFolder == rootFolder_)
        return;
    rootFolder_ = rootFolder;
    Load();
}

bool TRiskCtrlSetup::Save(const TRCOption* option)
{
    if (!option)
        return false;
    TMemIniFile ini(UserPath());
    // The section comes from current_, not from option->Key. As Load leaves the last section's
    // name there, the saved values are the ones in force at the next Load.
    ini.WriteInteger(current_.Key, "Enabled", option->Enabled);
    ini.WriteString(current_.Key, "MarginPiece", option->MarginPieces);
    ini.WriteString(current_.Key, "ShortPiece", option->ShortPieces);
    try {
        // The writes above change only the copy in memory; this call puts them on disk, and it is
        // the step whose failure is reported.
        ini.UpdateFile();
    } catch (const Exception& e) {
        OutputDebugString(("[TRiskCtrlSetup] " + UserPath() + ": " + e.Message()).c_str());
        return false;
    }
    return true;
}

// ---- hints ----

const records::RiskHintRecord* TRiskControl::Rec() const
{
    return static_cast<const records::RiskHintRecord*>(FRecord);
}

// Defines one whole getter from a method name and a record field. The record test comes first
// because the field is read through the pointer.
#define VN_RISK_HINT_GETTER(name, field)                                                                               \
    records::CodePageText TRiskControl::name() const                                                                   \
    {                                                                                                                  \
        return Rec() ? ConvertOrderText(records::FieldText(Rec()->field)) : records::CodePageText();                   \
    }

// Each line pairs a method declared in the class with its field by name, so the order of these
// lines does not matter.
VN_RISK_HINT_GETTER(GetTitle, Title)
VN_RISK_HINT_GETTER(GetCashHint1, CashHint1)
VN_RISK_HINT_GETTER(GetCashHint2, CashHint2)
VN_RISK_HINT_GETTER(GetCashHint3, CashHint3)
VN_RISK_HINT_GETTER(GetMarginHint1, MarginHint1)
VN_RISK_HINT_GETTER(GetShortHint1, ShortHint1)
VN_RISK_HINT_GETTER(GetMarginHint2, MarginHint2)
VN_RISK_HINT_GETTER(GetShortHint2, ShortHint2)
VN_RISK_HINT_GETTER(GetShortHint3, ShortHint3)

#undef VN_RISK_HINT_GETTER
