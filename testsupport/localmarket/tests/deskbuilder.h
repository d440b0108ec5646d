// Saved desks for the end-to-end runs, written the way the terminal reads them: a test says which
// windows stand where (class, rectangle, link group) and what state each saved, as values; the
// builder writes the view file, each window's param stream in its hexadecimal form, and the desk's
// entry in the views list. The same header reads a window's param stream back out of a view the
// terminal wrote.
#pragma once

#include "platform/core/meminifile.h"

#include <QtCore/QRect>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// A param stream's bytes as a view file holds them: two upper-case hexadecimal digits a byte.
inline std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The bytes of such a text; an odd last digit is dropped.
inline std::string Unhex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    return bytes;
}

// The param stream the terminal keeps for the window of this section in a view file.
inline std::string ViewParam(const std::string& viewFile, const std::string& section)
{
    return Unhex(TMemIniFile(viewFile).ReadString(section, "Param", ""));
}

// A window's saved state in the INI shape the modules keep in their param streams: sections of
// keys in the order given, each line ending in CR LF.
class IniState {
public:
    IniState& Section(const std::string& name)
    {
        sections_.push_back({name, {}});
        return *this;
    }
    // A key of the last section.
    IniState& Key(const std::string& key, const std::string& value)
    {
        sections_.back().second.emplace_back(key, value);
        return *this;
    }
    IniState& Key(const std::string& key, long long value) { return Key(key, std::to_string(value)); }
    // A hosted window's own state under its class, as the composite windows keep theirs.
    IniState& Hosted(const std::string& className, const std::string& state)
    {
        return Section(className).Key("Param", Hex(state));
    }

    std::string Bytes() const
    {
        std::string text;
        for (const auto& [name, keys] : sections_) {
            text += "[" + name + "]\r\n";
            for (const auto& [key, value] : keys)
                text += key + "=" + value + "\r\n";
        }
        return text;
    }
    operator std::string() const { return Bytes(); }

private:
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections_;
};

// A record of fixed-width text fields, the shape a few windows keep their state in: each text cut
// to leave room for its terminating NUL and padded with NULs to its width.
class FieldRecord {
public:
    FieldRecord& Field(const std::string& text, std::size_t width)
    {
        std::string field = text.substr(0, width - 1);
        field.resize(width, '\0');
        bytes_ += field;
        return *this;
    }
    operator std::string() const { return bytes_; }

private:
    std::string bytes_;
};

// A ladder window's saved state on a symbol: its class, the state's version, and the symbol with
// its exchange key.
inline IniState LadderState(const std::string& className, std::uint32_t exchange, const std::string& symbol)
{
    char key[16];
    std::snprintf(key, sizeof key, "0x%08X", static_cast<unsigned>(exchange));
    return IniState()
        .Section("System")
        .Key("ClassName", className)
        .Key("ConfigVersion", 20130527)
        .Section("LastSymbol")
        .Key("Exchange", key)
        .Key("Symbol", symbol);
}

// One window of a saved desk.
struct DeskWindow {
    DeskWindow(std::string className, const QRect& place, int linkGroup = 0, std::string state = {})
        : className(std::move(className)), place(place), linkGroup(linkGroup), state(std::move(state))
    {
    }

    std::string className;
    QRect place; // in the frame's client area
    int linkGroup = 0; // the link group (1 the first) it sends and takes symbols in; 0: none
    std::string state; // its param stream; empty: none
};

// A saved desk's view: its windows, free-standing with their captions in a client area of 1280 by
// 960 unless told otherwise.
class Desk {
public:
    Desk(std::initializer_list<DeskWindow> windows = {}) : windows_(windows) { }

    Desk& Add(DeskWindow window)
    {
        windows_.push_back(std::move(window));
        return *this;
    }
    Desk& ClientSize(int width, int height)
    {
        width_ = width;
        height_ = height;
        return *this;
    }
    // The windows in the tiles of a split panel, without captions or borders.
    Desk& Tiled()
    {
        tiled_ = true;
        return *this;
    }

    // The view file's text. A window's section is named as the window names itself, numbered
    // within its class.
    std::string ViewText() const
    {
        std::string text = "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=" + std::to_string(width_) +
            "\nClientHeight=" + std::to_string(height_) + "\n[Children.Property]\n" +
            (tiled_ ? "Pattern=1\nBorderStyle=0\n" : "BorderStyle=2\n");
        int groups = 0;
        for (const DeskWindow& w : windows_)
            groups = std::max(groups, w.linkGroup);
        if (groups > 0)
            text += "GroupCount=" + std::to_string(groups) + "\n";
        std::map<std::string, int> counts;
        for (const DeskWindow& w : windows_) {
            text += "[" + WindowName(w.className) + "_" + std::to_string(++counts[w.className]) +
                "]\nClassName=" + w.className + "\nLeft=" + std::to_string(w.place.left()) +
                "\nTop=" + std::to_string(w.place.top()) + "\nWidth=" + std::to_string(w.place.width()) +
                "\nHeight=" + std::to_string(w.place.height()) + "\n";
            if (w.linkGroup > 0)
                text += "GroupIndex=" + std::to_string(1u << (w.linkGroup - 1)) + "\nActionType=3\n";
            if (!w.state.empty())
                text += "Param=" + Hex(w.state) + "\n";
        }
        return text;
    }

    // The desk "Palvenor" in the root's views list, with this as its view file (0.ini the first
    // view of the first frame).
    void Write(const std::string& root, const std::string& viewFile = "0.ini") const
    {
        std::filesystem::create_directories(root + "MultiFrame/Palvenor");
        std::ofstream(root + "MultiFrame/ViewsGroup.ini") << "[Palvenor]\nCaption=Desk\nViewPath=Palvenor\n";
        std::ofstream(root + "MultiFrame/Palvenor/" + viewFile) << ViewText();
    }

private:
    // The name a window of the class goes by: the class without its T, but for the report window.
    static std::string WindowName(const std::string& className)
    {
        if (className == "TTReportForm")
            return "ReportForm";
        return className.rfind('T', 0) == 0 ? className.substr(1) : className;
    }

    std::vector<DeskWindow> windows_;
    int width_ = 1280;
    int height_ = 960;
    bool tiled_ = false;
};

// The desk most runs start from: a quote board above an order form.
inline Desk BoardAboveOrderForm(int linkGroup = 0)
{
    return Desk{{"TFormCateView", {0, 0, 1260, 560}, linkGroup}, {"TTAccountForm", {0, 570, 1260, 300}, linkGroup}};
}

// The captions of the desk's views, in the order of their files (0.ini, 1.ini, ...): the view
// buttons of the frame's band.
inline void WriteViewCaptions(const std::string& root, const std::vector<std::string>& captions)
{
    std::filesystem::create_directories(root + "MultiFrame/Palvenor");
    std::ofstream file(root + "MultiFrame/Palvenor/MultiView.ini");
    for (std::size_t i = 0; i < captions.size(); ++i)
        file << "[" << i << "]\nCaption=" << captions[i] << "\n";
}

// A window the frame opens as a pop-up view of its own beside the frame: the module that makes it
// and where it stands on the screen.
struct PopUpView {
    std::string name;
    std::string module; // below the application root, "ChildForms/TradePad.so"
    QRect place;
};

inline void WritePopUpViews(const std::string& root, const std::vector<PopUpView>& views)
{
    std::ofstream file(root + "MultiFrame/PopupViews.ini");
    for (const PopUpView& v : views)
        file << "[" << v.name << "]\nFileName=" << v.module << "\nLeft=" << v.place.left() << "\nTop=" << v.place.top()
             << "\nWidth=" << v.place.width() << "\nHeight=" << v.place.height() << "\n";
}

} // namespace e2e
