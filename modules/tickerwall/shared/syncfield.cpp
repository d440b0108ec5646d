/*
 * Maps a field id to the ids of the fields computed from it, using two fixed id tables. SetField
 * rebuilds FDependents from BaseDependents when the id changes, and TSyncOptionField then appends
 * the OptionDependents: id 4 gives 5 entries, or 20 with the option ones. FindSymbolFieldByName
 * stands apart and scans the definition table.
 */
#include "modules/tickerwall/shared/syncfield.h"

#include "common/quotes/symbolfields.h"

#include <cstring>

namespace {

std::vector<std::int16_t> BaseDependents(int id)
{
    if (id == 2 || id == 3) // HIGH, LOW
        return {334};
    if (id == 4) // LAST
        return {18, 19, 29, 334, 380};
    if (id == 5) // PREV
        return {18, 19};
    if (id == 8 || id == 10 || id == 48) // VOLUME, SIZE, PVOL
        return {335};
    if (id == 15) // TTIME
        return {348, 342};
    if (id == 25 || id == 52) // halt and resume times, WARN
        return {0};
    if (id == 40 || id == 41) // BTRADE, ATRADE
        return {336};
    if ((id >= 261 && id <= 265) || (id >= 282 && id <= 286)) // bid sizes 1-10
        return {337};
    if ((id >= 271 && id <= 275) || (id >= 292 && id <= 296)) // ask sizes 1-10
        return {338};
    return {};
}

std::vector<std::int16_t> OptionDependents(int id)
{
    if (id == 4) // LAST: the model fields, REMAINDAYS and DUEDATE left out
        return {481, 482, 483, 484, 485, 486, 487, 488, 489, 490, 491, 493, 494, 495, 497};
    if (id == 6) // BID
        return {490};
    if (id == 7) // ASK
        return {497};
    return {};
}

} // namespace

TSyncField::TSyncField(int id)
{
    SetField(id);
}

void TSyncField::SetField(int id)
{
    if (id == FFieldId)
        return;
    FFieldId = static_cast<std::int16_t>(id);
    FDependents = BaseDependents(id);
    FDependents.shrink_to_fit();
}

TSyncOptionField::TSyncOptionField(int id) : TSyncField(id)
{
    // The base constructor's call of SetField runs the TSyncField version, as this class is not
    // built yet, so the option ids must be added here.
    AddOptionFields();
}

void TSyncOptionField::SetField(int id)
{
    // Read before the base call overwrites FFieldId. Appending without a change would double the
    // option ids.
    const bool changed = id != FFieldId;
    TSyncField::SetField(id);
    if (changed)
        AddOptionFields();
}

void TSyncOptionField::AddOptionFields()
{
    const std::vector<std::int16_t> added = OptionDependents(FFieldId);
    FDependents.insert(FDependents.end(), added.begin(), added.end());
}

const records::TSymbolFieldDef* FindSymbolFieldByName(const char* name)
{
    if (!name)
        return nullptr;
    // The length check rejects a longer name that agrees only in its first sizeof Name characters.
    for (const records::TSymbolFieldDef* def = TSymbolFields::Definitions(); def->Id < kSymbolFieldSlots; ++def)
        if (std::strncmp(def->Name, name, sizeof def->Name) == 0 && std::strlen(name) < sizeof def->Name)
            return def;
    return nullptr;
}
