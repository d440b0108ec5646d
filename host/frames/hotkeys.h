// Hot keys: the host's table of key combinations that stand for frame functions (Hotkey.ini),
// and the receiver lists through which windows preview keys by priority level.
#pragma once

#include "common/bindings/bindingtypes.h"
#include "components/message.h"
#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QKeyEvent;
class TComponent;

// The key message record (TWMKey) handed to receivers and to the modules' ShortCutEvent; its
// key data carries the shift state (KeyDataAlt, KeyDataShift, KeyDataCtrl in components/message.h).
LPARAM KeyDataFromShiftState(TShiftState shift);
TShiftState KeyDataToShiftState(LPARAM keyData);
TWMKey MakeKeyMessage(UINT msg, WORD virtualKey, TShiftState shift);
// The record of a Qt key press; false when the key has no virtual-key code.
bool KeyMessageFromEvent(const QKeyEvent& event, TWMKey& key);

// Modifier bits of a hot key.
inline constexpr std::uint8_t HotkeyAlt = 4;
inline constexpr std::uint8_t HotkeyCtrl = 2;
inline constexpr std::uint8_t HotkeyShift = 1;
// The key code of a section name without a leading number: no key has it.
inline constexpr std::uint32_t HotkeyNoKey = 0xFFFFFFFFu;

class THotkeyItem {
public:
    THotkeyItem(const std::string& sectionName, int funcID);

    bool Matches(std::uint32_t keyCode, std::uint8_t modifiers) const;

    int FuncID = 0;
    std::uint32_t Key = HotkeyNoKey;
    bool MaskMode = false;
    std::uint8_t Modifiers = 0;
    std::string Description;
};

class THotkeyList {
public:
    THotkeyList();
    ~THotkeyList();
    THotkeyList(const THotkeyList&) = delete;
    THotkeyList& operator=(const THotkeyList&) = delete;

    // Adds the keys of root/Config/Hotkey.ini, else of root/System/Hotkey.ini. Only the Config
    // copy is written back (with each key's Description).
    void LoadHotkeys(const std::string& rootFolder);
    // The function of the first key that matches; -1 when none.
    int FindFunction(std::uint32_t keyCode, TShiftState shift) const;

    int Count() const { return static_cast<int>(FItems.size()); }
    const THotkeyItem* Item(int index) const;

    // The modifier bits of a shift state (Shift, Ctrl and Alt only).
    static std::uint8_t ModifiersOf(TShiftState shift);

private:
    std::vector<std::unique_ptr<THotkeyItem>> FItems;
};

struct THotkeyNoticeItem {
    TComponent* Receiver = nullptr;
    int Level = 0;
    THotkeyNoticeProc Callback = nullptr;
    void* Data = nullptr;
    std::string Name;
};

class THotkeyPreviewer {
public:
    THotkeyPreviewer();
    ~THotkeyPreviewer();
    THotkeyPreviewer(const THotkeyPreviewer&) = delete;
    THotkeyPreviewer& operator=(const THotkeyPreviewer&) = delete;

    // Level kinds: 1 the lowest level, 2 the highest, 3 a new lowest, 4 a new highest, other 0.
    int AddReceiver(TComponent* receiver, int levelKind, THotkeyNoticeProc callback, void* data);
    // The index the receiver had, -1 when it was not registered.
    int RemoveReceiver(TComponent* receiver);
    // Offers the key from the highest level down; stops once a receiver sets handled.
    void PreviewKey(TWMKey* key, bool* handled);

    int HighestLevel() const { return FHighest; }
    int LowestLevel() const { return FLowest; }
    int Count() const { return static_cast<int>(FReceivers.size()); }
    const THotkeyNoticeItem* Receiver(int index) const;

private:
    void Notify(THotkeyNoticeItem& item, TWMKey* key, bool* handled);

    int FHighest = 0;
    int FLowest = 0;
    std::vector<std::unique_ptr<THotkeyNoticeItem>> FReceivers;
};
