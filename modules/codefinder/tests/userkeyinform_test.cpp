// The symbol search dialog driven by keys as the host opens it: the export called with a typed
// character's message for a target window, the search from the second character on, the rows,
// the choice handed to the target (CustomNotice through DeskApi) and to the linked windows (the
// host's link relay), the add mode of a board window, the alias and scope rules, and the options
// file read back by Python. The quote store is a fixture list behind PriceLink's SymbolBoard
// entry, searched as the store searches (code prefix, else name prefix, by code).
#include "modules/codefinder/userkeyinform.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace userkeyinform_test {

extern "C" {
extern TUserKeyInForm* _UserKeyInForm;
void CodeFinder(HWND target, void* messageRecord);
void SymbolBoard(WPARAM first, LPARAM second);
}

namespace {

using plat::test::PumpUntil;

struct FixtureRecord {
    const char* code;
    const char* name; // UTF-8
    std::uint16_t exc;
    std::uint16_t sexc;
};

// The store: stocks of the listed and OTC markets, a special share, an odd lot, an emerging
// stock, futures, an option and a foreign product.
const FixtureRecord kStore[] = {
    {"2330", "台積電", 1, 0},        {"2317", "鴻海", 1, 0},        {"2303", "聯電", 1, 0},
    {"_2330", "台積電(零股)", 1, 0}, {"23456", "特別股甲", 1, 0},   {"2399", "映泰", 1, 1},
    {"2321", "東訊", 1, 4},          {"1101", "台灣水泥", 1, 0},    {"1301", "台灣塑膠", 1, 0},
    {"3045", "台灣大", 1, 0},        {"FITXH", "臺股期貨03", 2, 2}, {"TXO23000C6", "臺指選擇權", 2, 3},
    {"23AAPL", "蘋果", 11, 0},
};

std::deque<records::TQuoteSymbolRecord>& Store()
{
    static std::deque<records::TQuoteSymbolRecord> store;
    return store;
}

void FillStore()
{
    Store().clear();
    for (const FixtureRecord& f : kStore) {
        records::TQuoteSymbolRecord r{};
        auto* bytes = reinterpret_cast<unsigned char*>(&r);
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        r.Key.exc = f.exc;
        r.Key.sexc = f.sexc;
        std::strcpy(r.Key.sno, f.code);
        records::PutField(r.name, plat::Utf8ToCp950(f.name));
        r.flag = 1;
        Store().push_back(r);
    }
}

std::vector<std::string> g_searched;

BYTE FixtureSymbolBoard(TItemCallback callback, const char* text, void* data)
{
    if (!callback || !text)
        return 0;
    g_searched.push_back(text);
    const std::string prefix = text;
    std::vector<records::TQuoteSymbolRecord*> found;
    for (auto& r : Store())
        if (std::string(r.Key.sno).compare(0, prefix.size(), prefix) == 0)
            found.push_back(&r);
    if (found.empty())
        for (auto& r : Store())
            if (std::string(r.name).compare(0, prefix.size(), prefix) == 0)
                found.push_back(&r);
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return std::strcmp(a->Key.sno, b->Key.sno) < 0; });
    for (auto* r : found)
        callback(r, data);
    return 1;
}

BYTE g_enableOtc = 0;
BYTE FixtureEnableOTC()
{
    return g_enableOtc;
}

// A window of the class the add mode looks for, which records what the host hands it.
class TFormCateData : public TForm {
public:
    using TForm::TForm;
    std::vector<std::pair<WPARAM, LPARAM>> notices;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == deskapi::VNTR_CUSTOMNOTICE) {
            notices.push_back({wParam, lParam});
            return 1;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }
};
class TOtherForm : public TFormCateData {
public:
    using TFormCateData::TFormCateData;
};

// The 16-byte message record the host hands the export.
struct MessageRecord {
    std::uint32_t message;
    std::uint32_t wParam;
    std::int32_t lParam;
    std::int32_t result;
};

class CodeFinderDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillStore();
        g_searched.clear();
        g_enableOtc = 0;
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg == deskapi::VNTR_ROOTFOLDER)
                return reinterpret_cast<LRESULT>(root.Path().c_str());
            if (msg == deskapi::VNTR_FOLDER) {
                folder = plat::AppFolder(static_cast<int>(l));
                if (!folder.empty() && folder.back() == '/')
                    folder.pop_back();
                return reinterpret_cast<LRESULT>(folder.c_str());
            }
            return 0;
        });
        deskApi = LoadLibrary((root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, deskApi);
        registerHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(deskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, registerHost);
        registerHost(host);
        main = CreateForm<TForm>();
        main->SetName("FormController");
        Application->SetMainForm(main);
        main->HookWindowProc([this](UINT msg, WPARAM, LPARAM l, LRESULT& result) {
            if (msg != VNTR_SYNCLINK)
                return false;
            const auto* link = reinterpret_cast<const TSyncLinkRecord*>(l);
            linked.push_back({link->Source, {}});
            for (int i = 0; i < link->List->Count(); ++i) {
                const TSyncItem* item = link->List->GetItem(i);
                linked.back().second.push_back(
                    {item->Id,
                     std::string(static_cast<const char*>(item->Data), static_cast<std::size_t>(item->Size))});
            }
            result = 0;
            return true;
        });
        target = CreateForm<TFormCateData>();
        target->SetName("FormCateData");
        target->resize(600, 400);
        target->Show();
    }

    void TearDown() override
    {
        if (_UserKeyInForm)
            _UserKeyInForm->Free();
        plat::test::PumpEvents();
        target->Free();
        moduleframe::Detach();
        Application->SetMainForm(nullptr);
        main->Free();
        registerHost(0);
        FreeLibrary(deskApi);
        DestroyWindow(host);
    }

    // Opens the dialog as the host does for a character typed into a frame (or with another
    // message), and binds the fixture store once the module is attached.
    TUserKeyInForm* Open(TForm* window, std::uint32_t message, char16_t ch = 0)
    {
        moduleframe::Attach();
        pricelink::SymbolBoard = &FixtureSymbolBoard;
        pricelink::EnableOTC = &FixtureEnableOTC;
        MessageRecord record{message, ch, 1, 0};
        CodeFinder(window->Handle(), &record);
        return _UserKeyInForm;
    }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < _UserKeyInForm->ListBox1->count(); ++i)
            rows.push_back(_UserKeyInForm->ListBox1->item(i)->text().toStdString());
        return rows;
    }

    // On its box, where a click toggles it.
    static void ClickBox(TCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2)); }

    // One key press a character, as typing (Chinese included) reaches the edit.
    static void Type(TUserKeyInForm* dialog, const char* text)
    {
        for (const QChar ch : QString::fromUtf8(text)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(dialog->Edit1, &press);
        }
    }

    plat::test::TempAppRoot root;
    HWND host = 0;
    HMODULE deskApi = 0;
    HWND (*registerHost)(HWND) = nullptr;
    std::string folder;
    TForm* main = nullptr;
    TFormCateData* target = nullptr;
    std::vector<std::pair<TForm*, std::vector<std::pair<int, std::string>>>> linked;
};

TEST_F(CodeFinderDialog, TypedCharactersSearchFromTheSecondOnAndTheChoiceReachesTargetAndLinks)
{
    // Not a board window of the add mode: a typed character opens the normal mode.
    TOtherForm* frameChild = CreateForm<TOtherForm>();
    frameChild->Show();
    TUserKeyInForm* dialog = Open(frameChild, 0x102, u'2');
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("輸入代號/名稱", dialog->Caption());
    EXPECT_FALSE(dialog->AddMode());
    ASSERT_TRUE(PumpUntil([&] { return dialog->Edit1->Text() == "2"; }));
    EXPECT_TRUE(g_searched.empty()) << "one character never searches";
    EXPECT_TRUE(dialog->ListBox1->isHidden());
    EXPECT_EQ("符合商品數 :", dialog->Label1->Caption());

    Type(dialog, "3");
    ASSERT_EQ(std::vector<std::string>{"23"}, g_searched);
    // By code, without the odd lot and the emerging stock (the flag is off); without an options
    // file every scope is ticked.
    EXPECT_EQ((std::vector<std::string>{"01) 2303 聯電", "02) 2317 鴻海", "03) 2330 台積電", "04) 23456 特別股甲",
                                        "05) 2399 映泰", "06) 23AAPL 蘋果"}),
              Rows());
    EXPECT_EQ(0, dialog->ListBox1->currentRow());
    EXPECT_EQ("符合商品數 : 6", dialog->Label1->Caption());
    EXPECT_FALSE(dialog->ListBox1->isHidden());
    modulewindows::Shot(dialog, "codefinder-dialog.png");

    // Down highlights the second row and shows its code; Enter hands that row over.
    QTest::keyClick(dialog->Edit1, Qt::Key_Down);
    EXPECT_EQ(1, dialog->ListBox1->currentRow());
    EXPECT_EQ("2317", dialog->Edit1->Text());
    dialog->ListBox1->setCurrentRow(2);
    QTest::keyClick(dialog->ListBox1, Qt::Key_Return);
    ASSERT_EQ(1u, frameChild->notices.size());
    EXPECT_EQ(1u, frameChild->notices[0].first);
    auto* chosen = reinterpret_cast<records::TQuoteSymbolRecord*>(frameChild->notices[0].second);
    ASSERT_NE(nullptr, chosen);
    EXPECT_STREQ("2330", chosen->Key.sno);
    ASSERT_EQ(1u, linked.size());
    EXPECT_EQ(frameChild, linked[0].first);
    ASSERT_EQ(1u, linked[0].second.size());
    EXPECT_EQ(0, linked[0].second[0].first);
    ASSERT_EQ(24u, linked[0].second[0].second.size());
    EXPECT_EQ(0, std::memcmp(&chosen->Key, linked[0].second[0].second.data(), 24));
    // Closed and freed; the next call makes a new one.
    ASSERT_TRUE(PumpUntil([] { return _UserKeyInForm == nullptr; }));
    EXPECT_EQ(std::vector<std::string>{}, formbuilder::UnboundHandlers(Open(frameChild, 0)));
    frameChild->Free();
}

TEST_F(CodeFinderDialog, AddModeOfABoardWindowDeliversWithoutBroadcasting)
{
    TUserKeyInForm* dialog = Open(target, 0x400);
    EXPECT_EQ("新增自選商品 - 輸入代號/名稱", dialog->Caption());
    EXPECT_TRUE(dialog->AddMode());
    Type(dialog, "2330");
    ASSERT_EQ((std::vector<std::string>{"01) 2330 台積電"}), Rows());
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    ASSERT_EQ(1u, target->notices.size());
    EXPECT_STREQ("2330", reinterpret_cast<records::TQuoteSymbolRecord*>(target->notices[0].second)->Key.sno);
    EXPECT_TRUE(linked.empty());

    // Another message opens the normal mode with the plain caption; Esc closes.
    dialog = Open(target, 17);
    EXPECT_EQ("輸入代號/名稱", dialog->Caption());
    EXPECT_FALSE(dialog->AddMode());
    Type(dialog, "zz");
    EXPECT_EQ("未找到符合商品", dialog->Label1->Caption());
    EXPECT_EQ(clRed, dialog->Label1->FontColor());
    QTest::keyClick(dialog->Edit1, Qt::Key_Escape);
    ASSERT_TRUE(PumpUntil([] { return _UserKeyInForm == nullptr; }));
    EXPECT_EQ(1u, target->notices.size());
}

// A window's request for a symbol, as the host passes DeskApi's SpecifySymbol on: the asking
// form's pointer and its request record {WM_USER, key code, key data, 0} (pointer-sized key data
// as the board packs it). The dialog opens in add mode for that form's window and hands the
// choice to it; a value that is no live form opens nothing.
TEST_F(CodeFinderDialog, ASymbolRequestOfABoardFormOpensTheAddModeForItsWindow)
{
    moduleframe::Attach();
    pricelink::SymbolBoard = &FixtureSymbolBoard;
    pricelink::EnableOTC = &FixtureEnableOTC;
    struct Request {
        std::int32_t Kind;
        std::int32_t KeyCode;
        std::intptr_t KeyData;
        std::int32_t Reserved;
    } request{0x400, 107, 0x4E0001, 0};
    const auto asked = [&](const void* form) {
        SymbolBoard(reinterpret_cast<WPARAM>(form), reinterpret_cast<LPARAM>(&request));
    };

    int notAForm = 0;
    asked(&notAForm);
    asked(reinterpret_cast<void*>(target->Handle()));
    EXPECT_TRUE(_UserKeyInForm == nullptr || !_UserKeyInForm->isVisible()) << "no live form asked";

    asked(static_cast<TComponent*>(target));
    TUserKeyInForm* dialog = _UserKeyInForm;
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ("新增自選商品 - 輸入代號/名稱", dialog->Caption());
    EXPECT_TRUE(dialog->AddMode());
    EXPECT_EQ("", dialog->Edit1->Text()) << "the key that asked types nothing";
    Type(dialog, "2317");
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    ASSERT_EQ(1u, target->notices.size());
    EXPECT_EQ(1u, target->notices[0].first);
    EXPECT_STREQ("2317", reinterpret_cast<records::TQuoteSymbolRecord*>(target->notices[0].second)->Key.sno);
    EXPECT_TRUE(linked.empty());
}

TEST_F(CodeFinderDialog, ChineseNamesSortByNameAndCodesByCode)
{
    TUserKeyInForm* dialog = Open(target, 0);
    Type(dialog, "台灣");
    EXPECT_EQ((std::vector<std::string>{"01) 1301 台灣塑膠", "02) 3045 台灣大", "03) 1101 台灣水泥"}), Rows());
    dialog->Edit1->Clear();
    Type(dialog, "13");
    EXPECT_EQ((std::vector<std::string>{"01) 1301 台灣塑膠"}), Rows());
    EXPECT_EQ(0, dialog->ListBox1->currentRow());
}

TEST_F(CodeFinderDialog, ScopesFromTheOptionsFileAndTheirBoxes)
{
    // SPC and OTC off, Other's box hidden (so not ticked); written back on destruction.
    root.Write("Config/CodeFinder.Ini", "[Options]\nSPC=0\nOTC=0\nOtherVisible=0\n");
    g_enableOtc = 1;
    TUserKeyInForm* dialog = Open(target, 0);
    EXPECT_FALSE(dialog->SPCCheckBox->Checked());
    EXPECT_TRUE(dialog->OtherCheckBox->isHidden());
    EXPECT_FALSE(dialog->OtherCheckBox->Checked());
    EXPECT_EQ(93, dialog->SPCCheckBox->Top());
    EXPECT_EQ(275, dialog->width()) << "futures are ticked";
    Type(dialog, "23");
    // The emerging stock shows with the flag on; the special share, the OTC stock and the
    // foreign product do not.
    EXPECT_EQ((std::vector<std::string>{"01) 2303 聯電", "02) 2317 鴻海", "03) 2321 東訊", "04) 2330 台積電"}), Rows());

    // The scope box, shown by 設定, searches again on every click.
    const int before = dialog->height();
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    EXPECT_EQ(before + 135, dialog->height());
    ClickBox(dialog->SPCCheckBox);
    EXPECT_TRUE(dialog->SPCCheckBox->Checked());
    EXPECT_EQ(5, dialog->ListBox1->count());
    ClickBox(dialog->FTCCheckBox);
    ClickBox(dialog->OPTCheckBox);
    EXPECT_EQ(200, dialog->width()) << "neither futures, options nor foreign products";
    modulewindows::Shot(dialog, "codefinder-scopes.png");
    dialog->Free();
    plat::test::PumpEvents();

    const std::string read = plat::test::RunPythonText(root.Path(), R"(
import configparser, sys
c = configparser.ConfigParser()
c.optionxform = str
c.read(sys.argv[1], encoding="utf-8")
o = c["Options"]
print(",".join(k + "=" + o[k] for k in ["TSE", "OTC", "FTC", "OPT", "SPC", "Other", "OtherVisible", "SPCVisible"]))
)",
                                                       {root.Path() + "Config/CodeFinder.Ini"});
    EXPECT_EQ("TSE=1,OTC=0,FTC=0,OPT=0,SPC=1,Other=0,OtherVisible=0,SPCVisible=1\n", read);
}

TEST_F(CodeFinderDialog, AliasesOfTheMappingFileWithMonthLetters)
{
    root.Write("Dialogs/CodeFinder_Mapping.Ini", "[TXF]\nSymbol=FITX\nCode=FITX\nName=臺股期貨\n[mxf]\nCode=FIMTX\n");
    TUserKeyInForm* dialog = Open(target, 0);
    ASSERT_EQ(2u, dialog->Mappings().size());
    Type(dialog, "txf03");
    EXPECT_EQ("FITXH", g_searched.back());
    EXPECT_EQ((std::vector<std::string>{"01) FITXH 臺股期貨03"}), Rows());
    EXPECT_EQ(0, dialog->ListBox1->currentRow());

    // At most ten characters typed.
    dialog->Edit1->Clear();
    Type(dialog, "ABCDEFGHIJKL");
    EXPECT_EQ("ABCDEFGHIJ", dialog->Edit1->Text());

    const auto& m = dialog->Mappings();
    const struct {
        const char* typed;
        const char* searched;
    } cases[] = {
        {"TXF", "FITX"},    {"TXF1", "FITX"},   {"TXF01", "FITXF"}, {"TXF12", "FITXZ"},
        {"TXF13", "TXF13"}, {"TXF0A", "TXF0A"}, {"MXF", "MXF"},     {"MXF07", "FIMTXN"},
        {"ABCDE", "ABCDE"}, {"2330", "2330"},   {"TX", "TX"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.searched, CodeFinderSearchText(c.typed, m)) << c.typed;
    // Without mappings the text in upper case; never more than 27 bytes.
    EXPECT_EQ("TXF03", CodeFinderSearchText("txf03", {}));
    const std::vector<TStringMapping> longer{{"LNG", std::string(40, 'X'), "", ""}};
    EXPECT_EQ(std::string(27, 'X'), CodeFinderSearchText("LNG", longer));
}

TEST(CodeFinderScope, RulesByExchangeSubExchangeAndCode)
{
    const struct {
        std::uint16_t exc, sexc;
        const char* code;
        int off; // the box not ticked (-1 none)
        bool otc;
        bool shows;
    } cases[] = {
        {1, 0, "2330", -1, false, true},        {1, 0, "2330", csTSE, false, false},
        {1, 1, "6488", csOTC, false, false},    {1, 1, "6488", csTSE, false, true},
        {2, 2, "TXFC6", csFTC, false, false},   {2, 5, "X", csFTC, false, false},
        {2, 6, "X", csFTC, false, false},       {2, 3, "TXO", csFTC, false, true},
        {2, 3, "TXO", csOPT, false, false},     {1, 0, "28801", csSPC, false, false},
        {1, 1, "28801", csSPC, false, false},   {1, 0, "28801", -1, false, true},
        {1, 0, "288150", csSPC, false, false},  {1, 0, "288151", csSPC, false, true},
        {1, 0, "288100", csSPC, false, true},   {1, 0, "2330", csSPC, false, true},
        {11, 0, "AAPL", csOther, false, false}, {2, 2, "TXF", csOther, false, true},
        {1, 4, "2321", -1, false, false},       {1, 4, "2321", -1, true, true},
    };
    for (const auto& c : cases) {
        bool ticked[csScopeCount] = {true, true, true, true, true, true};
        if (c.off >= 0)
            ticked[c.off] = false;
        records::TSymbolKey key{c.exc, c.sexc, {}};
        std::strcpy(key.sno, c.code);
        EXPECT_EQ(c.shows, CodeFinderScopeShows(key, ticked, c.otc)) << c.exc << "/" << c.sexc << " " << c.code;
    }
}

} // namespace

} // namespace userkeyinform_test
