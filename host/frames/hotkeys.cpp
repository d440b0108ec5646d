/*
 * Turns key presses into TWMKey records, keeps the table that maps key combinations to function
 * numbers, and offers keys to registered receivers by level. LoadHotkeys builds one THotkeyItem
 * per usable ini section, and FindFunction searches them in file order. THotkeyPreviewer is
 * independent of that table: it holds receivers between FLowest and FHighest and walks them
 * downwards until one sets handled. Receivers may register or unregister during a callback, which
 * shapes both Notify and PreviewKey.
 */
#include "host/frames/hotkeys.h"

#include "host/base/componentname.h"
#include "host/base/damagednotice.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/winmessages.h"
#include "platform/ui/component.h"
#include "platform/ui/vkeys.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <limits>

// Packs Alt, Shift and Ctrl into the key data flags that KeyDataToShiftState reads back; other
// members of the shift state are dropped.
LPARAM KeyDataFromShiftState(TShiftState shift)
{
    LPARAM data = 0;
    if (shift.Contains(ssAlt))
        data |= KeyDataAlt;
    if (shift.Contains(ssShift))
        data |= KeyDataShift;
    if (shift.Contains(ssCtrl))
        data |= KeyDataCtrl;
    return data;
}

TShiftState KeyDataToShiftState(LPARAM keyData)
{
    TShiftState shift;
    if (keyData & KeyDataAlt)
        shift << ssAlt;
    if (keyData & KeyDataShift)
        shift << ssShift;
    if (keyData & KeyDataCtrl)
        shift << ssCtrl;
    return shift;
}

// Result starts at 0 because a positive value later marks the key as consumed.
TWMKey MakeKeyMessage(UINT msg, WORD virtualKey, TShiftState shift)
{
    TWMKey key;
    key.Msg = msg;
    key.CharCode = virtualKey;
    key.KeyData = KeyDataFromShiftState(shift);
    key.Result = 0;
    return key;
}

// A key without a virtual-key code leaves the caller's record untouched. With Alt held the message
// is WM_SYSKEYDOWN, as Windows itself sends it, so receivers must expect both messages.
bool KeyMessageFromEvent(const QKeyEvent& event, TWMKey& key)
{
    const WORD vk = plat::VirtualKeyFromEvent(event);
    if (vk == 0)
        return false;
    const TShiftState shift = plat::ShiftStateFromQt(static_cast<unsigned>(event.modifiers()));
    key = MakeKeyMessage(shift.Contains(ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, shift);
    return true;
}

// ---- the table ----

THotkeyItem::THotkeyItem(const std::string& sectionName, int funcID) : FuncID(funcID)
{
    // Names longer than 127 characters are read as their first 127.
    const std::string name = sectionName.substr(0, 127);
    // The leading digits of the section name are the key code: "116C" gives key 116 with Ctrl,
    // while "C116" has no leading number and gets HotkeyNoKey.
    std::size_t digits = 0;
    std::uint64_t code = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
        code = code * 10 + static_cast<std::uint64_t>(name[digits] - '0');
        // Stopping here bounds code well inside 64 bits. As digits is not advanced, it still
        // points at a digit, so numberEnded becomes false: "4294967295" reaches HotkeyNoKey at its
        // tenth digit and ends up without a key.
        if (code >= HotkeyNoKey)
            break;
        ++digits;
    }
    const bool numberEnded = digits == name.size() || name[digits] < '0' || name[digits] > '9';
    Key = digits > 0 && numberEnded && code < HotkeyNoKey ? static_cast<std::uint32_t>(code) : HotkeyNoKey;
    // The letters M, A, C and S count wherever they stand in the name, in upper case only.
    MaskMode = name.find('M') != std::string::npos;
    if (name.find('A') != std::string::npos)
        Modifiers |= HotkeyAlt;
    if (name.find('C') != std::string::npos)
        Modifiers |= HotkeyCtrl;
    if (name.find('S') != std::string::npos)
        Modifiers |= HotkeyShift;

    TShiftState shift;
    if (Modifiers & HotkeyShift)
        shift << ssShift;
    if (Modifiers & HotkeyCtrl)
        shift << ssCtrl;
    if (Modifiers & HotkeyAlt)
        shift << ssAlt;
    // ShortCut takes a WORD, so a code above 0xFF, HotkeyNoKey included, gets no key text rather
    // than that of a truncated code.
    const std::string keyText = Key <= 0xFF ? ShortCutToText(ShortCut(static_cast<WORD>(Key), shift)) : std::string();
    Description = (MaskMode ? " Mask " : " Press ") + keyText;
}

// Without mask mode the modifiers must be exactly equal; with it, extra ones are allowed. For an
// item with Ctrl (2), pressing Shift+Ctrl (3) matches only in mask mode, since 3 & 2 is 2. A mask
// item with no modifiers matches its key under any combination.
bool THotkeyItem::Matches(std::uint32_t keyCode, std::uint8_t modifiers) const
{
    if (keyCode != Key || Key == HotkeyNoKey)
        return false;
    if (!MaskMode)
        return modifiers == Modifiers;
    return (modifiers & Modifiers) == Modifiers;
}

THotkeyList::THotkeyList() = default;
THotkeyList::~THotkeyList() = default;

const THotkeyItem* THotkeyList::Item(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FItems[static_cast<std::size_t>(index)].get();
}

std::uint8_t THotkeyList::ModifiersOf(TShiftState shift)
{
    std::uint8_t m = 0;
    if (shift.Contains(ssShift))
        m |= HotkeyShift;
    if (shift.Contains(ssAlt))
        m |= HotkeyAlt;
    if (shift.Contains(ssCtrl))
        m |= HotkeyCtrl;
    return m;
}

// Appends to the items already held. With no key file in either folder the list stays as it was,
// and FindFunction goes on answering from that.
void THotkeyList::LoadHotkeys(const std::string& rootFolder)
{
    const std::string root = IncludeTrailingPathDelimiter(rootFolder);
    std::string file = root + "Config/Hotkey.ini";
    bool writable = true;
    if (!FileExists(file)) {
        file = root + "System/Hotkey.ini";
        writable = false; // the shipped copy is never rewritten
    }
    if (!FileExists(file))
        return;
    const std::string shipped = root + "System/Hotkey.ini";
    std::unique_ptr<TMemIniFile> read;
    try {
        read = std::make_unique<TMemIniFile>(plat::ResolvePath(file));
    } catch (const EFOpenError& e) {
        // The user's own keys cannot be read: the shipped ones, and the user's file left alone.
        ReportUnreadable(file, e.ErrorCode(), "改用預設的快速鍵", false);
        writable = false;
        if (file != shipped && FileExists(shipped))
            read = std::make_unique<TMemIniFile>(plat::ResolvePath(shipped));
        else
            return;
    }
    // The host never writes an empty key file: an empty one is a copy or a restore cut short.
    const bool damaged = read->Damaged() || EmptyFile(plat::ResolvePath(file));
    if (damaged && writable && FileExists(shipped)) {
        // The user's keys are damaged: the shipped ones take their place in the user's file.
        ReportDamagedFile(file, "改用預設的快速鍵");
        read = std::make_unique<TMemIniFile>(plat::ResolvePath(shipped));
        // The shipped keys in memory take the user file's name without reloading from it, so
        // UpdateFile below replaces the user's file and leaves the shipped one alone.
        read->Rename(plat::ResolvePath(file), false);
    } else if (damaged) {
        ReportDamagedFile(file, "沒有可用的快速鍵");
        // Sections that could still be read are loaded, but the damaged file is not written over.
        writable = false;
    }
    TMemIniFile& ini = *read;
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        const int funcID = ini.ReadInteger(section, "FuncID", -1);
        // A missing or negative FuncID is skipped, which keeps -1 free to mean "no match" in
        // FindFunction.
        if (funcID < 0)
            continue;
        auto item = std::make_unique<THotkeyItem>(section, funcID);
        // Changes only the copy in memory; it reaches the disk through UpdateFile, and only when
        // writable is still true.
        ini.WriteString(section, "Description", item->Description);
        FItems.push_back(std::move(item));
    }
    if (writable) {
        try {
            ini.UpdateFile();
        } catch (const std::exception&) {
            // A read-only Config folder keeps its file as it is; the table is loaded anyway.
        }
    }
}

// When several items match, the earlier section wins, so a mask item placed first can hide a more
// exact one after it.
int THotkeyList::FindFunction(std::uint32_t keyCode, TShiftState shift) const
{
    const std::uint8_t modifiers = ModifiersOf(shift);
    for (const auto& item : FItems)
        if (item->Matches(keyCode, modifiers))
            return item->FuncID;
    return -1;
}

// ---- the receivers ----

namespace {

std::string ReceiverName(TComponent* receiver)
{
    if (dynamic_cast<QWidget*>(receiver)) {
        if (!receiver->Name().empty())
            return receiver->Name();
        return ComponentClassName(receiver);
    }
    // The prefix takes 14 characters and a 64-bit address at most 16 hex digits, so the name fits
    // in 40.
    char text[40];
    std::snprintf(text, sizeof text, "NonVclControl_%08llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(receiver)));
    return text;
}

// A null key is traced with zeros, and text beyond the buffer is cut off.
void Trace(const THotkeyNoticeItem& item, const TWMKey* key, bool handled, const char* end)
{
    if (!plat::DebugOutputEnabled())
        return;
    char text[512];
    std::snprintf(text, sizeof text,
                  "<DeskHost><HotkeyNotice><%s><Handled:%d><Result:%d><Msg:0x%04X><CharCode:%u><KeyData:%d><%s>",
                  item.Name.c_str(), handled ? 1 : 0, static_cast<int>(key ? key->Result : 0), key ? key->Msg : 0u,
                  key ? static_cast<unsigned>(key->CharCode) : 0u, key ? static_cast<int>(key->KeyData) : 0, end);
    ::OutputDebugString(text);
}

} // namespace

THotkeyPreviewer::THotkeyPreviewer() = default;
THotkeyPreviewer::~THotkeyPreviewer() = default;

const THotkeyNoticeItem* THotkeyPreviewer::Receiver(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FReceivers[static_cast<std::size_t>(index)].get();
}

// A receiver is registered once: adding it again returns its index and keeps its old level,
// callback and data. Kinds 1 and 2 share the current outermost level, while 3 and 4 open a new
// one. From an empty list, kinds 2, 4, 2 give levels 1, 2, 2.
int THotkeyPreviewer::AddReceiver(TComponent* receiver, int levelKind, THotkeyNoticeProc callback, void* data)
{
    for (int i = 0; i < Count(); ++i)
        if (FReceivers[static_cast<std::size_t>(i)]->Receiver == receiver)
            return i;
    int level = 0;
    switch (levelKind) {
    case 1:
        if (FLowest == 0)
            FLowest = -1;
        level = FLowest;
        break;
    case 2:
        if (FHighest == 0)
            FHighest = 1;
        level = FHighest;
        break;
    case 3:
        level = --FLowest;
        break;
    case 4:
        level = ++FHighest;
        break;
    default:
        level = 0;
        break;
    }
    auto item = std::make_unique<THotkeyNoticeItem>();
    item->Receiver = receiver;
    item->Level = level;
    item->Callback = callback;
    item->Data = data;
    item->Name = ReceiverName(receiver);
    FReceivers.push_back(std::move(item));
    return Count() - 1;
}

// Keeps FLowest <= 0 <= FHighest. When the removed receiver stood on an outer level, that bound is
// recomputed from those left, starting at 0: with levels 1 and 3, removing 3 brings FHighest to 1.
int THotkeyPreviewer::RemoveReceiver(TComponent* receiver)
{
    for (int i = 0; i < Count(); ++i) {
        if (FReceivers[static_cast<std::size_t>(i)]->Receiver != receiver)
            continue;
        const int level = FReceivers[static_cast<std::size_t>(i)]->Level;
        FReceivers.erase(FReceivers.begin() + i);
        if (level != 0 && level == FHighest) {
            int highest = 0;
            for (const auto& r : FReceivers)
                highest = std::max(highest, r->Level);
            FHighest = highest;
        }
        if (level != 0 && level == FLowest) {
            int lowest = 0;
            for (const auto& r : FReceivers)
                lowest = std::min(lowest, r->Level);
            FLowest = lowest;
        }
        return i;
    }
    return -1;
}

void THotkeyPreviewer::Notify(THotkeyNoticeItem& item, TWMKey* key, bool* handled)
{
    // The callback may unregister its receiver: keep what the traces need.
    const THotkeyNoticeItem entry = item;
    if (!entry.Callback) {
        const std::string text = "<DeskHost><HotkeyNotice><Exception><No Callback Func.><" + entry.Name + ">";
        ::OutputDebugString(text.c_str());
        // handled is left as it was, so an entry without a callback does not stop the key from
        // reaching the next receiver.
        return;
    }
    Trace(entry, key, *handled, "BGN");
    try {
        // An exception ends here, so one failing receiver does not keep the key from the others;
        // handled keeps whatever the callback had set before it threw.
        entry.Callback(key, handled, entry.Data);
    } catch (...) {
        const std::string text = "<DeskHost><HotkeyNotice><Exception><Callback Error><" + entry.Name + ">";
        ::OutputDebugString(text.c_str());
    }
    Trace(entry, key, *handled, "END");
}

// Within a level, receivers are asked in order of registration. With FHighest 1 and FLowest -1 the
// levels go 1, 0, -1. The starting level is read once, so a higher level opened by a callback
// first counts for the next key, whereas FLowest is read again at each step.
void THotkeyPreviewer::PreviewKey(TWMKey* key, bool* handled)
{
    if (!handled)
        return;
    for (int level = FHighest; level >= FLowest; --level) {
        // A callback may register or remove receivers: walk by index and re-check the bounds.
        for (std::size_t i = 0; i < FReceivers.size(); ++i) {
            THotkeyNoticeItem& item = *FReceivers[i];
            if (item.Level != level)
                continue;
            Notify(item, key, handled);
            if (*handled)
                return;
        }
    }
}
