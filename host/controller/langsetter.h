// The host's binding of the language library: the common binding plus the four entry points
// only the host uses, in program-wide pointers (null when not exported).
#pragma once

#include "common/bindings/tongueboxinterface.h"

namespace langsetter {
using CreateTongueBox_fn = BOOL (*)(HINSTANCE instance, std::int32_t reserved, WORD localeId);
using SetLangInstance_fn = void (*)(HINSTANCE instance);
using SetLangFileName_fn = BOOL (*)(const char* fileName);
using SetLanguageID_fn = BOOL (*)(WORD languageId);
extern CreateTongueBox_fn CreateTongueBox;
extern SetLangInstance_fn SetLangInstance;
extern SetLangFileName_fn SetLangFileName;
extern SetLanguageID_fn SetLanguageID;
} // namespace langsetter

class TLangSetterInterface : public TTongueBoxInterface {
public:
    explicit TLangSetterInterface(const std::string& folder);
    ~TLangSetterInterface() override;

    void SetPath(const std::string& folder) override;
    void BindSetter();
};
