// TFormCateView's saved state: the param stream the host keeps per window in its view file, and
// the settings files read beside it. The stream is a stored format that old view files still
// hold, so every key, its default and its quirks (the doubled PageControl2BeShow, the old
// Version's page index, the misspelt "CoboBox" keys) stay as they are.
#include "modules/tickerwall/formcateview.h"

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/boardpagecontrol.h"
#include "modules/tickerwall/formcatedata.h"

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/records/codepagetext.h"
#include "platform/core/fileutils.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/core/utf8.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The Version from which the page is found by its board name instead of its tab index.
constexpr int kNamedPageVersion = 20110627;
// A board never has more columns than this; a stream's larger count is read as this.
constexpr int kMaxStateColumns = 100;
// A view file's state is a few kilobytes; anything beyond a few megabytes is no state of ours.
constexpr std::int64_t kMaxStateBytes = 8 << 20;

// ExportState and ImportState both walk this list. Each name is a stored section header and also
// the selector passed to the grid, so changing one cuts old view files off from their lines.
constexpr const char* kContentSections[] = {"Future2018", "FutStk2018", "Option2018", "OptStk2018"};

// A root that is empty or already ends in a slash is joined as it is. Otherwise one slash goes
// between, so "/app" and "System/System.ini" give "/app/System/System.ini".
std::string Join(const std::string& root, const char* relative)
{
    if (root.empty() || root.back() == '/')
        return root + relative;
    return root + "/" + relative;
}

// The test relies on how far the decoder moves i. Any character beyond ASCII takes at least two
// bytes in UTF-8, so a byte of 0x80 or more that was consumed alone means the text is in another
// encoding. Empty and pure ASCII texts pass.
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        plat::DecodeUtf8(text, i);
        if (i == at + 1 && static_cast<unsigned char>(text[at]) >= 0x80)
            return false;
    }
    return true;
}

bool SameText(const std::string& a, const std::string& b)
{
    // The length check comes first because this form of std::equal reads as many characters from b
    // as a has. The casts matter too: tolower is undefined for a negative char, which the bytes of
    // Chinese text can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The param stream's writer: sections in the order of their first key, keys grouped under
// them. Write replaces a key's value in place; Append adds a second line of the same key,
// which old readers expect for PageControl2BeShow.
class StateWriter {
public:
    // Only the first line with this key is replaced, and it keeps its place. After an Append of
    // the same key, a further Write would leave the second line at its old value.
    void Write(const std::string& section, const std::string& key, const std::string& value)
    {
        auto& lines = Section(section);
        for (auto& line : lines)
            if (SameText(line.first, key)) {
                line.second = value;
                return;
            }
        lines.emplace_back(key, value);
    }
    void Append(const std::string& section, const std::string& key, const std::string& value)
    {
        Section(section).emplace_back(key, value);
    }
    void WriteInt(const std::string& section, const std::string& key, int value)
    {
        Write(section, key, std::to_string(value));
    }
    void WriteBool(const std::string& section, const std::string& key, bool value)
    {
        Write(section, key, value ? "1" : "0");
    }
    void EraseSection(const std::string& section)
    {
        sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                       [&](const auto& s) { return SameText(s.first, section); }),
                        sections_.end());
    }
    std::string Text() const
    {
        std::string text;
        for (const auto& [name, lines] : sections_) {
            text += "[" + name + "]\r\n";
            for (const auto& [key, value] : lines)
                text += key + "=" + value + "\r\n";
            text += "\r\n";
        }
        return text;
    }

private:
    // Finds the section without regard to case and creates it at the end when it is new, keeping
    // the first spelling. Adding a section can move the others in memory, so the returned
    // reference is good only until the next new section; the callers use it at once.
    std::vector<std::pair<std::string, std::string>>& Section(const std::string& name)
    {
        for (auto& s : sections_)
            if (SameText(s.first, name))
                return s.second;
        sections_.emplace_back(name, std::vector<std::pair<std::string, std::string>>{});
        return sections_.back().second;
    }
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections_;
};

// Turns arbitrary bytes into two upper-case digits each, so binary data fits on one line of the
// text stream: byte 0x7F becomes "7F". The loop variable is unsigned because a negative char would
// give a negative index into digits.
std::string HexText(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes of a hex block; a block of odd length or with any other character is dropped whole.
std::string HexBytes(const std::string& text)
{
    if (text.size() % 2 != 0)
        return {};
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        // One bad pair discards the bytes gathered so far as well, so the caller gets the whole
        // block or nothing.
        if (high < 0 || low < 0)
            return {};
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// A null, empty or oversized stream yields an empty text, with which ImportState runs on its
// defaults.
std::string StreamBytes(TStream* stream)
{
    std::string bytes;
    if (!stream || stream->Size() <= 0 || stream->Size() > kMaxStateBytes)
        return bytes;
    bytes.resize(static_cast<std::size_t>(stream->Size()));
    stream->SetPosition(0);
    // The second resize cuts the buffer to what Read delivered. After a short read the rest would
    // otherwise stay behind as zero bytes and end up in the ini text.
    bytes.resize(static_cast<std::size_t>(stream->Read(bytes.data(), static_cast<int>(bytes.size()))));
    return bytes;
}

// Pads the position to three digits, so 7 gives "YItem007". Export and import both build their
// keys here, which keeps them matching.
std::string ItemKey(int position)
{
    char key[16];
    std::snprintf(key, sizeof key, "YItem%03d", position);
    return key;
}

// The boards whose restored columns get the stock-information column in front.
bool TakesStockInfo(const std::string& boardName)
{
    // The match is case-sensitive and finds the word anywhere in the name, so a board called
    // "INDUSTRY2" would count as well as "INDUSTRY".
    for (const char* part : {"POSITION", "INDUSTRY", "POTENIALITY", "PROFILE"})
        if (boardName.find(part) != std::string::npos)
            return true;
    return false;
}

// Writes the ini and keeps the old file when that fails: a settings file is never left half
// written (the atomic rewrite), and a read-only folder costs only the new value.
void SaveSettings(TMemIniFile& ini)
{
    try {
        ini.UpdateFile();
    } catch (...) {
    }
}

} // namespace

// Collects the state in a StateWriter and replaces the stream's content only at the end. Two
// things happen beside that: the double-click setting goes to UserDefine.ini, and techLineParam_
// is refilled from the chart board. Without a stream or a grid nothing is touched.
void TFormCateView::ExportState(TStream* params)
{
    if (!params || !grid_)
        return;
    TFormCateData& grid = *grid_;
    StateWriter state;
    TMemIniFile user(Join(rootFolder_, "ChildForms/TickerWall/UserDefine.ini"));

    // This setting is shared by the windows of the installation, so it is kept in UserDefine.ini
    // and not in the stream; ImportState reads it back from there.
    user.WriteBool("QBDBCLICKSET", "DBCLICK", grid.DblClickSet);
    SaveSettings(user);

    if (grid.DataMode == 1)
        state.WriteBool("System", "FirstImport20090825", false);
    // ImportState takes a missing FirstIn as true and may then apply the large font preset.
    // Writing false keeps that from happening again for a saved window.
    state.WriteBool("System", "FirstIn", false);

    state.Write("CateView", "Title", Caption());
    // This number makes ImportState look the page up by BoardName. PageControl2Index below is then
    // ignored and serves only readers that go by the index.
    state.WriteInt("ClassDefine", "Version", kNamedPageVersion);
    state.Write("ClassDefine", "ClassName", "TICKERWALL");
    const bool tabsShown = !Panel2->isHidden();
    state.WriteBool("CateView", "PageControl2BeShow", tabsShown);
    std::string boardName;
    // The page's Tag holds its title record as an integer. With no active page the first title's
    // name is stored instead; with an active page that has no title, the name stays empty and the
    // import falls back to page 0.
    if (TBoardTabSheet* active = PageControl2->ActivePage()) {
        if (auto* title = reinterpret_cast<TBoardTitle*>(active->Tag()))
            boardName = records::FieldString(title->BoardName);
    } else if (titles_->Count() > 0) {
        boardName = records::FieldString(static_cast<TBoardTitle*>(titles_->Items(0))->BoardName);
    }
    state.Write("CateView", "BoardName", boardName);
    state.WriteInt("CateView", "PageControl2Index", PageControl2->ActivePage() ? PageControl2->ActivePageIndex() : -1);
    // Append is needed here, since Write would find the line made above and leave the stream with
    // a single one.
    state.Append("CateView", "PageControl2BeShow", tabsShown ? "1" : "0");
    // A box without a selection reports -1 and is stored as 0, so the next import selects its
    // first entry if it has one.
    state.WriteInt("CateData", "ComboBox1ItemIndex", std::max(grid.ComboBox1->ItemIndex(), 0));
    state.WriteInt("CateData", "ComboBox2ItemIndex", std::max(grid.ComboBox2->ItemIndex(), 0));

    for (int i = 0; i < titles_->Count(); ++i) {
        const auto* title = static_cast<const TBoardTitle*>(titles_->Items(i));
        const std::string name = records::FieldString(title->BoardName);
        // Two different indexes are in use. Combo indexes and columns are filed under the title's
        // own iIndex, clamped to the array, while FloatZero goes by the position in titles_. A
        // title at position 2 with iIndex 5 uses Combo1Index[5] but FloatZero[2]. ImportState does
        // the same, so change both together.
        const std::size_t page = static_cast<std::size_t>(std::clamp(title->iIndex, 0, MaxBoardPages - 1));
        if (title->iComboBoxCount >= 1)
            state.WriteInt(name, name + "_CoboBox1Index", grid.Combo1Index[page]);
        if (title->iComboBoxCount >= 2)
            state.WriteInt(name, name + "_CoboBox2Index", grid.Combo2Index[page]);
        state.WriteBool(name, "FFloatZero", i < MaxBoardPages && grid.FloatZero[std::size_t(i)] != 0);
        // Records which default column set was current at saving time. ImportState compares this
        // with the value then in UserDefine.ini to tell whether a newer set has been stored since.
        state.WriteInt(name, "FieldIndex", user.ReadInteger("SETDEFUALT", "Set_" + name, 0));
        int written = 0;
        if (TList* columns = grid.Columns[page]) {
            for (void* item : columns->Items()) {
                const auto* column = static_cast<const TBoardColumn*>(item);
                if (column->Index < 0)
                    continue;
                // The key comes from the column's Index, not from its place in the list.
                // ImportState reads positions 0 to YItemCount - 1, so the indexes written must run
                // from 0 without gaps: 0, 1 and 2 give YItem000 to YItem002 and a count of 3.
                state.Write(name, ItemKey(column->Index), records::FieldString(column->FieldKey));
                ++written;
            }
        }
        state.WriteInt(name, "YItemCount", written);
    }

    state.Write("Option", "ComboBox1", grid.OptionCombo1);
    state.Write("Option", "ComboBox2", grid.OptionCombo2);
    state.WriteBool("CateView", "GridHint", grid.GridHintOn);
    // The stored 0 overrides the company default at the next import. A stock-information column
    // added earlier is saved among the board's columns, and a stored 1 would put another one in
    // front of it.
    state.WriteBool("Option", "VRQSTOCKINFO", false);

    for (const char* section : kContentSections) {
        // Drops whatever the title loop may have written under the same name, so the section holds
        // only the grid's lines. When the grid has nothing to export, the section is missing from
        // the stream.
        state.EraseSection(section);
        TStringList lines;
        if (!grid.Export2018Underlyings(section, lines, std::max(MaxBoardItemCount, 1)))
            continue;
        for (int i = 0; i < lines.Count(); ++i)
            state.Write(section, lines.Names(i), lines.ValueFromIndex(i));
    }

    techLineParam_->Clear();
    grid.SaveChartState(*techLineParam_);
    if (techLineParam_->Size() > 0) {
        std::string bytes(static_cast<std::size_t>(techLineParam_->Size()), '\0');
        // Writing has left the position at the end, so it must go back to 0 before the bytes can
        // be read.
        techLineParam_->SetPosition(0);
        techLineParam_->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
        state.Write("ChildParam", "TechLine", HexText(bytes));
    }

    const std::string text = state.Text();
    // The old content is cut off first; a shorter new state would otherwise be followed by the
    // tail of the previous one.
    params->SetSize(0);
    params->SetPosition(0);
    params->WriteBuffer(text.data(), static_cast<int>(text.size()));
}

// Restores in a fixed order: settings first, then each title's arrays in the grid, then the page,
// because ReloadPages shows a board from what was filled in before. The category boxes and the
// chart come last, as they belong to the board then shown. A null stream is no reason to stop:
// every value then takes its default.
void TFormCateView::ImportState(TStream* params)
{
    if (!grid_)
        return;
    TFormCateData& grid = *grid_;

    // 1. The tab strip shows; the stream's text into an in-memory ini. Written as UTF-8; a
    // stream that is not UTF-8 comes from an older view file in code page 950.
    Panel2->Show();
    std::string bytes = StreamBytes(params);
    // The byte order mark has to go before parsing, or it would become part of the first line. Its
    // presence also settles the encoding, so the code page check is skipped.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    else if (!IsUtf8(bytes))
        bytes = plat::Cp950ToUtf8(bytes);
    TMemIniFile state{std::string{}};
    {
        TStringList lines;
        lines.SetText(bytes);
        state.SetStrings(&lines);
    }

    // 2.-4. Caption, cell hints, the stock-information switch.
    SetCaption(state.ReadString("CateView", "Title", "報價"));
    grid.GridHintOn = state.ReadBool("CateView", "GridHint", true);
    TMemIniFile settings(Join(rootFolder_, "System/TickerWall.ini"));
    {
        const std::string company =
            TMemIniFile(Join(rootFolder_, "System/System.ini")).ReadString("Application", "CompanyID", "");
        const std::string stockInfoCompany = settings.ReadString("System", "StockInfoCompanyID", "");
        // An empty code names no company.
        const bool stockInfoDefault = !stockInfoCompany.empty() && company == stockInfoCompany;
        // A value in the stream wins. The company comparison decides only for a stream that lacks
        // the key.
        grid.StockInfoColumn = state.ReadBool("Option", "VRQSTOCKINFO", stockInfoDefault);
    }

    // 5. The grid's settings, the zoom button, its panel and the board item count.
    grid.DataMode = settings.ReadInteger("System", "DataMode", 0);
    grid.Global2 = settings.ReadInteger("System", "Global2", 0);
    grid.PotenialityTime = settings.ReadInteger("System", "PotenialityTime", 0);
    grid.SystemManager = settings.ReadBool("System", "SystemManager", false);
    grid.UseChordDeal = settings.ReadBool("System", "UseChordDeal", false);
    grid.FastOrderUse = settings.ReadBool("System", "FastOrderUse", true);
    grid.N11Visible = settings.ReadBool("System", "N11Visible", true);
    grid.MaxRegSymCount = settings.ReadInteger("System", "MaxRegSymCount", 250);
    grid.WatchRegSym = settings.ReadInteger("System", "WatchRegSym", 0);
    grid.DblClickOrder = settings.ReadInteger("System", "DblClickOrder", 0);
    grid.SignalKBar = settings.ReadBool("System", "SignalKBar", false);
    grid.SetChartEnabled(grid.SignalKBar);
    BitBtn1->SetVisible(settings.ReadBool("system", "BitBtnShow", true));
    Panel1->SetVisible(settings.ReadBool("system", "BitBtnShow", true));
    // A missing setting gives 5, and a stored 0 or negative number is raised to 1.
    MaxBoardItemCount = std::max(settings.ReadInteger("System", "MaxBoardItemCount", 5), 1);

    // 6. The first import of this installation.
    bool firstImport = true;
    {
        TMemIniFile config(Join(rootFolder_, "Config/TickerWall.ini"));
        // The flag is read before it is set to false, so only the first import sees true. If the
        // file cannot be written, the next import counts as the first again.
        firstImport = config.ReadBool("System", "FirstImport", true);
        config.WriteBool("System", "FirstImport", false);
        SaveSettings(config);
    }

    // 7.-9.
    if (grid.DataMode == 1 && state.ReadBool("System", "FirstIn", true) &&
        !FileExists(Join(rootFolder_, "ChildForms/TickerWall/Font.cfg")))
        grid.ApplyLargeFontPreset();
    grid.StateRestored = 1;
    const TMemIniFile user(Join(rootFolder_, "ChildForms/TickerWall/UserDefine.ini"));
    grid.DblClickSet = user.ReadBool("QBDBCLICKSET", "DBCLICK", false);
    // The stream carries this key twice, but ExportState gives both lines the same value, so it
    // does not matter which one the ini returns.
    Panel2->SetVisible(state.ReadBool("CateView", "PageControl2BeShow", true));
    PageControl2Resize();

    // 10. Each title's combo indexes, fixed decimals and columns.
    const bool defaultColumns = firstImport && !FileExists(Join(rootFolder_, "MultiFrame/Palvenor/ChildForm01.ini"));
    for (int i = 0; i < titles_->Count(); ++i) {
        const auto* title = static_cast<const TBoardTitle*>(titles_->Items(i));
        const std::string name = records::FieldString(title->BoardName);
        const std::size_t page = static_cast<std::size_t>(std::clamp(title->iIndex, 0, MaxBoardPages - 1));
        if (title->iComboBoxCount > 0)
            grid.Combo1Index[page] = state.ReadInteger(name, name + "_CoboBox1Index", -1);
        if (title->iComboBoxCount > 1)
            grid.Combo2Index[page] = state.ReadInteger(name, name + "_CoboBox2Index", -1);
        if (i < MaxBoardPages)
            grid.FloatZero[std::size_t(i)] = state.ReadBool(name, "FFloatZero", false) ? 1 : 0;
        const int defaultSet = user.ReadInteger("SETDEFUALT", "Set_" + name, -1);
        const int fieldIndex = state.ReadInteger(name, "FieldIndex", -1);

        // A reference to the grid's slot, so that a list created here is stored in the grid and
        // not just in a local pointer.
        TList*& columns = grid.Columns[page];
        if (!columns)
            columns = new TList;
        // The list is emptied before it is filled, so repeated imports do not pile up columns.
        // Where two titles clamp to the same slot, the later one's columns remain.
        grid.ClearColumnList(static_cast<int>(page), nullptr);
        // On a first import the columns saved in the stream are passed over in favour of the field
        // definitions. Without FieldDefine.ini the list stays empty.
        if (defaultColumns) {
            if (FileExists(Join(rootFolder_, "CustomLib/FieldDefine.ini")))
                grid.LoadFieldDefine(records::FieldString(title->cWhichKind), columns);
            continue;
        }
        // The user's default set wins only if it is newer than the one known when the view was
        // saved. With FieldIndex 3 in the stream, a Set_ value of 4 takes the columns from
        // UserDefine.ini, while 3 keeps the stream's. If both are missing, -1 is not greater than
        // -1 and the stream is used.
        const TMemIniFile& from = defaultSet > fieldIndex ? user : state;
        const int count = std::clamp(from.ReadInteger(name, "YItemCount", 0), 0, kMaxStateColumns);
        std::vector<std::string> keys;
        for (int c = 0; c < count; ++c)
            keys.push_back(from.ReadString(name, ItemKey(c), ""));
        // Only columns from the stream get the extra one; a set from UserDefine.ini is taken as
        // stored, and an empty list stays empty.
        if (&from == &state && !keys.empty() && grid.StockInfoColumn && TakesStockInfo(name))
            keys.insert(keys.begin(), "TRADEINFO");
        // Positions are given after the insertion, so two stored keys behind TRADEINFO become
        // columns 1 and 2.
        for (std::size_t c = 0; c < keys.size(); ++c)
            columns->Add(NewBoardColumn(name.c_str(), keys[c].c_str(), static_cast<std::int32_t>(c)));
    }

    // 11. The page to show.
    int pending = 0;
    // A stream without a Version reads as 0 and takes this older path too.
    if (state.ReadInteger("ClassDefine", "Version", 0) < kNamedPageVersion) {
        pending = state.ReadInteger("CateView", "PageControl2Index", 0);
        // The host functions are pointers that may be unset, so each is tested before its call. If
        // any link in the chain is missing, the stored tab index stands.
        TForm* parent = deskapi::GetMDIParent ? deskapi::GetMDIParent(this) : nullptr;
        void* group = deskapi::GetMultiView && parent ? deskapi::GetMultiView(parent) : nullptr;
        void* item = deskapi::GetNowViewItem && parent ? deskapi::GetNowViewItem(parent) : nullptr;
        // In the host's "Option" group the view's name decides instead of the tab index:
        // "ChildForm04" leads to the page of OPTION2, or to page 0 if there is none. A view not in
        // the table keeps its index.
        if (group && item && deskapi::ViewGroupName(group) == "Option") {
            static const std::pair<const char*, const char*> optionViews[] = {{"ChildForm01", "OPTION1"},
                                                                              {"ChildForm04", "OPTION2"},
                                                                              {"ChildForm05", "OPTION3"},
                                                                              {"ChildForm06", "OPTIONCHANGE1"}};
            const std::string view = deskapi::ViewItemName(item);
            for (const auto& [viewName, board] : optionViews)
                if (view == viewName)
                    pending = FindPageIndex(board);
        }
    } else {
        pending = FindPageIndex(state.ReadString("CateView", "BoardName", ""));
    }

    // 12.-14.
    grid.OptionCombo1 = state.ReadString("Option", "ComboBox1", "");
    grid.OptionCombo2 = state.ReadString("Option", "ComboBox2", "");
    // An older stream can hold -1 for "no page active". Passed on, it would tell the rebuild to
    // keep the page whose caption was active.
    if (pending < 0)
        pending = 0;
    // The grid is called for absent sections as well, with an empty list.
    for (const char* section : kContentSections) {
        TStringList lines;
        state.ReadSectionValues(section, &lines);
        grid.Import2018Underlyings(section, lines);
    }
    // The index is set only for this one reload. Back at -1, later rebuilds stay on the page the
    // user has active.
    PendingPageIndex = pending;
    ReloadPages();
    PendingPageIndex = -1;

    // 15. The category boxes of the board shown (the option boards find theirs by text).
    const int kind = grid.BoardKind;
    // The kind is taken after ReloadPages, so it is that of the restored page and not of the board
    // shown before.
    if (kind != boardkind::OPTION && kind != boardkind::OPTION2018 && kind != boardkind::OPTSTK2018) {
        const int first = state.ReadInteger("CateData", "ComboBox1ItemIndex", 0);
        // The list may be shorter now than when the state was saved. With 4 items a stored index
        // of 6 becomes -1, which leaves the box unselected and skips its change handler.
        grid.ComboBox1->SetItemIndex(first < grid.ComboBox1->ItemCount() ? first : -1);
        if (grid.ComboBox1->ItemIndex() >= 0)
            grid.ComboBox1Change();
        // The second box is set after the first one's handler has run, so its item count is the
        // one that handler left behind.
        const int second = state.ReadInteger("CateData", "ComboBox2ItemIndex", 0);
        grid.ComboBox2->SetItemIndex(second < grid.ComboBox2->ItemCount() ? second : -1);
        if (grid.ComboBox2->ItemIndex() >= 0)
            grid.ComboBox2Change();
    }

    // 16. The chart board's embedded form.
    techLineParam_->Clear();
    const std::string chart = HexBytes(state.ReadString("ChildParam", "TechLine", ""));
    if (!chart.empty())
        techLineParam_->WriteBuffer(chart.data(), static_cast<int>(chart.size()));
    // Back to the start, so the grid reads from the first byte. A missing or invalid hex block
    // leaves the stream empty, and the restore is still called with it.
    techLineParam_->SetPosition(0);
    grid.RestoreChartState(*techLineParam_);
}
