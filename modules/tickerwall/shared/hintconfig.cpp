#include "modules/tickerwall/shared/hintconfig.h"

#include "common/records/boardrecords.h"

void THintConfigDef::SetQuoteDef(const std::string&) { }
void THintConfigDef::SetColor(std::int32_t) { }
void THintConfigDef::SetChecked(std::uint8_t) { }

std::string THintConfigDef::GetQuoteDef() const
{
    return Settings() ? Settings()->QuoteDef : std::string();
}
std::int32_t THintConfigDef::GetColor() const
{
    return Settings() ? Settings()->Color : 0;
}
bool THintConfigDef::GetChecked() const
{
    return Settings() && Settings()->Checked;
}
bool THintConfigDef::IsChanged() const
{
    return Settings() && Settings()->Modified;
}

void THintConfig::SetQuoteDef(const std::string& text)
{
    if (Settings())
        Settings()->SetQuoteDef(text);
}
void THintConfig::SetColor(std::int32_t color)
{
    if (Settings())
        Settings()->SetColor(color);
}
void THintConfig::SetChecked(std::uint8_t checked)
{
    if (Settings())
        Settings()->SetChecked(checked != 0);
}
