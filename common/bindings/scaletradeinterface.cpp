/*
 * Loads TierFill and fills the module's shared pointers, then uses two of them to open and close a
 * form's scale notices. The notice methods are static and depend on those pointers alone, so they
 * do nothing unless some wrapper object has the library loaded.
 */
#include "common/bindings/scaletradeinterface.h"

#include "common/bindings/vantoroplatform.h"
#include "platform/core/library.h"

#define VN_LIST "common/bindings/tierfill_exports.def"
namespace tierfill {
#include "common/bindings/bindingtable.inc"
} // namespace tierfill
#undef VN_LIST

// The base constructor only stores the folder; SetPath then replaces it and loads. If
// ProgramSubfolder answered an empty string, StorePath would keep the given folder and Load would
// use that.
TScaleTradeInterface::TScaleTradeInterface(const std::string& folder) : TLibraryInterface(folder, &tierfill::Table)
{
    // Whatever folder it is given, TierFill is loaded from the program's CustomLib folder.
    SetPath(TVantoroPlatform::ProgramSubfolder("CustomLib"));
}

void TScaleTradeInterface::SetPath(const std::string& folder)
{
    TLibraryInterface::SetPath(folder);
    Load(LibraryFile);
}

void TScaleTradeInterface::Load(const std::string& name)
{
    TLibraryInterface::Load(name);
    if (Handle())
        tierfill::ResolveAll(Handle());
}

// The answer tells only that OpenScaleNotice was called; data is handed through untouched.
bool TScaleTradeInterface::OpenNotice(TComponent* form, TScaleNoticeProc callback, void* data)
{
    if (!tierfill::OpenScaleNotice)
        return false;
    tierfill::OpenScaleNotice(form, callback, data);
    return true;
}

void TScaleTradeInterface::CloseNotice(TComponent* form)
{
    if (tierfill::CloseScaleNotice)
        tierfill::CloseScaleNotice(form);
}
