// Grid layouts written to GRIDFIELD.ini and rebuilt from their defaults, the column-list parser,
// and the query text of the web pages opened with account data, each read back by Python.
#include "order/bookkeep/gridconfig.h"
#include "order/bookkeep/tests/reportfixture.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/exceptions.h"
#include "platform/core/list.h"
#include "components/controls/canvastools.h"
#include "testsupport/pythonini.h"
#include "common/base/urlscrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gridlayouts_test {

using reporttest::ReportTexts;

namespace {

class GridLayouts : public ReportTexts {
protected:
    std::string Ini() const { return receiver->SettingsFolder() + "/GRIDFIELD.ini"; }
    // The section's keys as Python's configparser reads them (names kept as written).
    std::vector<std::string> ReadBack(const std::string& section) const
    {
        std::vector<std::string> lines;
        for (const auto& [key, value] : plat::test::PythonIni(Ini()).ItemsOf(section))
            lines.push_back(key + "=" + value);
        return lines;
    }
    std::vector<std::pair<int, int>> Columns(TList* list) const
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; list && i < list->Count(); ++i) {
            const auto* c = static_cast<const COLUMNCFG*>(list->Items(i));
            out.emplace_back(c->FieldId, c->Alignment);
        }
        return out;
    }
};

class UrlParameters : public ReportTexts { };

TURLParam Param(const char* name, const char* value)
{
    TURLParam p{};
    std::strncpy(p.Name, name, sizeof p.Name - 1);
    std::strncpy(p.Value, value, sizeof p.Value - 1);
    return p;
}

} // namespace

TEST_F(GridLayouts, SavedSectionsReadByConfigParser)
{
    TAG_CGRIDCFG* grid = receiver->Grids()->Grid(5);
    ASSERT_NE(grid, nullptr);
    records::PutField(grid->Font.FontName, plat::Utf8ToCp950("細明體"));
    grid->Font.Size = 12;
    grid->Font.Bold = 1;
    TList columns;
    COLUMNCFG right{8, 1}, centred{4, 2};
    columns.Add(&right);
    columns.Add(&centred);
    receiver->SaveGridField2File(5, &columns, ",");
    EXPECT_EQ(ReadBack("5"),
              (std::vector<std::string>{"GridField=8,4", "Alignment=1,2", "FontName=細明體", "Charset=0", "Color=0",
                                        "Size=12", "Bold=1", "Italic=0", "StrikeOut=0", "Underline=0"}));
    // An empty list writes empty values and still the font keys.
    TList none;
    receiver->SaveGridField2File(5, &none, ",");
    const std::vector<std::string> empty = ReadBack("5");
    ASSERT_EQ(empty.size(), 10u);
    EXPECT_EQ(empty[0], "GridField=");
    EXPECT_EQ(empty[1], "Alignment=");
    EXPECT_EQ(empty[2], "FontName=細明體");
    // Without a list, or for a grid number that is none, nothing is written.
    const std::string before = store.root.Read("CommonLib/OrderInitialSetup/GRIDFIELD.ini");
    receiver->SaveGridField2File(6, nullptr, ",");
    receiver->SaveGridField2File(-1, &columns, ",");
    receiver->SaveGridField2File(31, &columns, ",");
    EXPECT_EQ(store.root.Read("CommonLib/OrderInitialSetup/GRIDFIELD.ini"), before);
}

TEST_F(GridLayouts, DefaultColumnsAreAppended)
{
    TGridConfig* grids = receiver->Grids();
    for (int g = 0; g < TGridConfig::GridCount; ++g)
        ReleaseColumns(grids->Grid(g)->Columns);
    receiver->vLoadDefaultGrid(1);
    EXPECT_EQ(Columns(grids->Grid(1)->Columns),
              (std::vector<std::pair<int, int>>{
                  {8, 2}, {4, 2}, {30, 1}, {9, 1}, {10, 2}, {11, 2}, {17, 1}, {16, 1}, {21, 2}}));
    // Appended after what the list holds.
    receiver->vLoadDefaultGrid(1);
    EXPECT_EQ(grids->Grid(1)->Columns->Count(), 18);
    receiver->vLoadDefaultGrid(5);
    EXPECT_EQ(grids->Grid(5)->Columns->Count(), 0);
    // Grid 17: number, caption and font only.
    grids->Grid(17)->GridNo = 0;
    records::PutField(grids->Grid(17)->Font.FontName, "Sans");
    grids->Grid(17)->Font.Size = 14;
    receiver->vLoadDefaultGrid(17);
    EXPECT_EQ(grids->Grid(17)->GridNo, 17);
    EXPECT_EQ(grids->Grid(17)->Columns->Count(), 0);
    EXPECT_EQ(grids->Grid(17)->FontObj->Name(), "Sans");
    EXPECT_EQ(grids->Grid(17)->FontObj->Size(), 14);
    receiver->vLoadDefaultGrid(31); // nothing happens
    receiver->vLoadDefaultGrid(-1);
    EXPECT_EQ(grids->Grid(0)->Columns->Count(), 0);
    receiver->vLoadDefaultGrid(20);
    EXPECT_EQ(grids->Grid(20)->Columns->Count(), 15);
}

TEST_F(GridLayouts, FieldListsParser)
{
    TList list;
    ParseGridFieldLists("0,1,2", "2,2", &list, ",");
    EXPECT_EQ(Columns(&list), (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 0}}));
    ReleaseColumns(&list);
    // A trailing delimiter adds nothing; a two-character delimiter works as one.
    ParseGridFieldLists("4;;5;;", "1", &list, ";;");
    EXPECT_EQ(Columns(&list), (std::vector<std::pair<int, int>>{{4, 1}, {5, 0}}));
    ReleaseColumns(&list);
    EXPECT_THROW(ParseGridFieldLists("1,x", "", &list, ","), EConvertError);
    ReleaseColumns(&list);
    EXPECT_THROW(ParseGridFieldLists("1", "0,1", &list, ","), EListError);
    ReleaseColumns(&list);

    // A malformed section is skipped by the layout reader: that grid takes its defaults, the
    // others their saved columns.
    std::filesystem::create_directories(receiver->SettingsFolder());
    std::ofstream(Ini()) << "[0]\nGridField=8,x\nAlignment=1,1\n[1]\nGridField=4,9\nAlignment=0,1\n";
    std::ofstream(receiver->SettingsFolder() + "/DEFGRIDFIELD.ini") << "[0]\n[1]\n";
    TGridConfig* grids = receiver->Grids();
    for (int g = 0; g < TGridConfig::GridCount; ++g)
        ReleaseColumns(grids->Grid(g)->Columns);
    grids->vLoadGridOption(Ini(), TGridConfig::AllGrids);
    EXPECT_EQ(grids->Grid(0)->Columns->Count(), 15);
    EXPECT_EQ(Columns(grids->Grid(1)->Columns), (std::vector<std::pair<int, int>>{{4, 0}, {9, 1}}));
}

TEST_F(UrlParameters, QueryTextParsedStrictly)
{
    records::AccountRecord account{};
    std::strcpy(account.BranchCode, "9A95");
    std::strcpy(account.AccountNo, "1234567");
    std::strcpy(account.LoginSecret, "secret");
    std::vector<TURLParam> params = {Param("Encode", "KVT"), Param("key", "K1"), Param("id", "$5"),
                                     Param("note", "a&b=c#d"), Param("chksum", "0")};
    TList list;
    for (TURLParam& p : params)
        list.Add(&p);
    std::strcpy(buffer, "https://broker.example/page");
    receiver->AppendURLParamString(&account, &list, buffer);
    const std::string url = buffer;
    ASSERT_EQ(url.rfind("https://broker.example/page?", 0), 0u) << url;
    EXPECT_NE(url.back(), '&');
    const std::vector<std::string> pairs = plat::test::RunPythonScript(
        store.root.Path(),
        "import sys, urllib.parse\n"
        "for k, v in urllib.parse.parse_qsl(urllib.parse.urlsplit(sys.argv[1]).query, strict_parsing=True):\n"
        "    print(k + '=' + v)\n",
        {url});
    std::string scrambled = "1234567";
    ScrambleIdText("K1", scrambled.data(), receiver->ScrambleKey());
    EXPECT_EQ(pairs,
              (std::vector<std::string>{"key=K1", "id=" + scrambled, "note=a&b=c#d",
                                        "chksum=" + std::to_string(TextCheckSum("1234567"))}));
    EXPECT_EQ(url.find("secret"), std::string::npos);

    // The checksum before any account field is 0.
    std::rotate(params.begin(), params.begin() + 4, params.end());
    list.Clear();
    for (TURLParam& p : params)
        list.Add(&p);
    std::strcpy(buffer, "");
    receiver->AppendURLParamString(&account, &list, buffer);
    EXPECT_EQ(std::string(buffer).rfind("?chksum=0&", 0), 0u) << buffer;

    // An empty list leaves the text as it was.
    TList none;
    std::strcpy(buffer, "https://x/");
    receiver->AppendURLParamString(&account, &none, buffer);
    EXPECT_STREQ(buffer, "https://x/");
}

} // namespace gridlayouts_test
