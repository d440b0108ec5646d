// TChildSlot: one window of another module hosted inside a composite window (StrikeGrid,
// TwinStrike, StrikeMatrix, TwinCert, CertMatrix). The composite window knows the hosted window
// only by its form class: it asks the host for the library entry of the class, creates the form
// through that library's ChildCreate with itself as owner (mode 0, a pop-up form), places the
// form's window inside its own (SetDLLParent) and from then on drives it only through the same
// library's entry points. The slot keeps the hosted form's saved state as a stream, which the
// composite window stores inside its own saved state.
//
// A slot may be empty: the host does not know the class, or the library yields no form. Such a
// slot is skipped by layout, routing and keys, and its stream is kept as it was read, so that
// saving a view gives back the hosted state untouched even while its module is missing.
//
// The hosted form is freed through its own library's ChildDestroy when the slot goes (the
// composite window frees its slots before itself), so the module frees what it made while it
// is surely still loaded. A form that is already gone (freed by its own close) is left alone.
//
// Beside the slot, the helpers the INI-text composite windows share: a stream as a hexadecimal
// INI value, and the slots' streams read from and written to sections named by class.
#pragma once

#include "platform/core/wintypes.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TForm;
class TLibInfo;
class TMemIniFile;
class TMemoryStream;
class TStream;
class TSyncList;
struct TLibFunctions;
struct TSyncLinkRecord;
struct TWMKey;

class TChildSlot {
public:
    // Looks the class up and creates its form when the host knows it and a shell is given.
    TChildSlot(TForm* shell, const std::string& className);
    ~TChildSlot();
    TChildSlot(const TChildSlot&) = delete;
    TChildSlot& operator=(const TChildSlot&) = delete;

    TForm* Shell() const { return shell_; }
    const std::string& ClassName() const { return className_; }
    // The hosted form; null when none was made or it is gone.
    TForm* Form() const { return form_.data(); }
    TLibInfo* Library() const { return library_; }
    TMemoryStream* Param() const { return param_.get(); }
    // Both a form and its library: the slot takes part in layout, routing and keys.
    bool Live() const { return Form() && library_; }

    // The hosted form's state from the slot's stream (from its start); nothing for an empty slot.
    void Import();
    // The slot's stream replaced by the hosted form's state; an empty slot keeps its stream.
    void Export();
    // The rest of the plug-in entry points, each skipped when the slot or its library has none.
    void ShortCut(TWMKey* key, bool* handled);
    void Sleep();
    void Wake();
    // Places the hosted form in the shell's client area; nothing for an empty slot.
    void Place(int left, int top, int width, int height);
    // Sends a message to the hosted form; 0 for an empty slot.
    LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) const;
    // Frees the hosted form through its library now (the slot stays, empty).
    void DestroyForm();

private:
    TLibFunctions* Functions() const;

    TForm* shell_;
    std::string className_;
    QPointer<TForm> form_;
    TLibInfo* library_ = nullptr;
    std::unique_ptr<TMemoryStream> param_;
};

using TChildSlots = std::vector<std::unique_ptr<TChildSlot>>;

namespace childslot {

// A stream's bytes as an INI value: two upper-case hexadecimal digits a byte.
std::string HexText(const void* data, std::size_t size);
std::string HexText(const TMemoryStream& stream);
// The bytes of such a value, upper or lower case; nothing for an odd length or any character
// that is no hexadecimal digit, or when it holds more than maxBytes bytes.
std::optional<std::string> HexBytes(std::string_view text, std::size_t maxBytes);

// A hosted state is a few kilobytes; a view file's value beyond this is no state of ours.
inline constexpr std::size_t MaxChildStateBytes = 4u << 20;

// Every slot's stream from the "Param" value of the section named by its class (empty when
// absent or not a hexadecimal value: a bad entry empties only its own slot).
void ReadParams(const TMemIniFile& ini, TChildSlots& list);
// Every live slot's state collected (Export), then every slot's stream written as "Param" of
// its class's section.
void WriteParams(TMemIniFile& ini, TChildSlots& list);
// The message sent to every hosted form but `except`.
void Forward(const TChildSlots& list, UINT msg, WPARAM wParam, LPARAM lParam, const TForm* except);
// Frees the hosted forms through their libraries, last first, and empties the list.
void Clear(TChildSlots& list);
// Whether the form is one of the hosted windows or lies inside one.
bool HostsForm(const TChildSlots& list, const TForm* form);

} // namespace childslot

// Window links among the hosted windows of one composite window. A hosted window's sync
// controller hands its list to the composite (VNTR_SYNCHOSTED) before the frame: the composite
// tells every other hosted window, which pulls the items from the composite's own mailbox as it
// would from a frame. So a composite's windows work together as shipped, linked in the frame or
// not; a frame's notice whose sender is one of them has reached the others already and is not
// passed on again. A receiver may send in answer (the strategy board explains the strategy its
// buttons picked): that relay nests with a mailbox of its own, and a chain deeper than a few
// relays is taken for a loop and goes no further.
class TShellLinks {
public:
    TShellLinks();
    ~TShellLinks();
    TShellLinks(const TShellLinks&) = delete;
    TShellLinks& operator=(const TShellLinks&) = delete;

    // Relays the record of a hosted window to the others; false when its sender is none of them.
    bool Relay(const TForm* shell, const TChildSlots& list, const TSyncLinkRecord* record);
    // A hosted window's pull (VNTR_SYNCPULL): the count or an item of the mailbox the notice named.
    LRESULT Pull(WPARAM request, LPARAM index) const;
    // The link messages of a composite window: a hosted window's record, a pull, and a frame's
    // notice, which goes on to every hosted window but its sender unless one of them sent it.
    // False for any other message.
    bool Handle(const TForm* shell, const TChildSlots& list, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    static constexpr int MaxDepth = 4;

private:
    std::vector<std::unique_ptr<TSyncList>> mailboxes_;
    int depth_ = 0;
};
