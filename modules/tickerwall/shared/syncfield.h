// TSyncField: the quote fields that depend on a column's field (when LAST changes, so do NET,
// NETPCT, AVGPRC, AMPLITUDE and the position profit), so that an update of one field repaints
// every column showing a field computed from it. TSyncOptionField adds the option model fields.
// FindSymbolFieldByName looks a field definition up by its exact name.
#pragma once

#include <cstdint>
#include <vector>

namespace records {
struct TSymbolFieldDef;
} // namespace records

class TSyncField {
public:
    explicit TSyncField(int id);
    virtual ~TSyncField() = default;

    // Sets the field and rebuilds its dependents; the same id changes nothing.
    virtual void SetField(int id);

    std::int16_t FieldId() const { return FFieldId; }
    std::int32_t Count() const { return static_cast<std::int32_t>(FDependents.size()); }
    const std::vector<std::int16_t>& Dependents() const { return FDependents; }

protected:
    std::int16_t FFieldId = -1;
    std::vector<std::int16_t> FDependents;
};

class TSyncOptionField : public TSyncField {
public:
    explicit TSyncOptionField(int id);

    void SetField(int id) override;
    void AddOptionFields();
};

// The dictionary entry whose name equals the text (case-sensitive), or null.
const records::TSymbolFieldDef* FindSymbolFieldByName(const char* name);
