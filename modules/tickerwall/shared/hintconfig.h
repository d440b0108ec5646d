// Wrappers over one hint settings record of a group head: THintConfigDef reads the server's
// default settings and changes nothing; THintConfig changes the user's settings, marking them
// changed only when a value really changes.
#pragma once

#include "common/base/attendant.h"

#include <cstdint>
#include <string>

namespace records {
struct THintCfg;
} // namespace records

class THintConfigDef : public TAttendant {
public:
    explicit THintConfigDef(records::THintCfg* settings = nullptr) : TAttendant(settings) { }

    virtual void SetQuoteDef(const std::string& text);
    virtual void SetColor(std::int32_t color);
    virtual void SetChecked(std::uint8_t checked);

    // Empty, 0 or false without settings.
    std::string GetQuoteDef() const;
    std::int32_t GetColor() const;
    bool GetChecked() const;
    bool IsChanged() const;

protected:
    records::THintCfg* Settings() const { return static_cast<records::THintCfg*>(FRecord); }
};

class THintConfig : public THintConfigDef {
public:
    explicit THintConfig(records::THintCfg* settings = nullptr) : THintConfigDef(settings) { }

    void SetQuoteDef(const std::string& text) override;
    void SetColor(std::int32_t color) override;
    void SetChecked(std::uint8_t checked) override;
};
