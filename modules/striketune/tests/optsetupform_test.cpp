// The option parameters dialog as a real window under the offscreen platform, over a quote store
// of three relations and StrikePrefs' entry points answering from this file (the library itself
// is driven end to end through the local market).
#include "modules/striketune/optsetupform.h"
#include "modules/striketune/striketunemodule.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/strikeprefsinterface.h"
#include "common/contracts/strikeprefs.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace optsetupform_test {

namespace {

// A relation record with its own empty member list. Members points into the same object, so a
// copied Relation would still point at the first one's list; the tests pass pointers to the
// globals instead.
struct Relation {
    records::TRelInfoRecord rec{};
    records::TRecordList list{};
    Relation(std::int16_t id, const char* code, const char* name, std::uint8_t kind)
    {
        rec.Exchange = id;
        // rec starts zeroed and its last byte is left alone, so a text too long for the field is
        // cut but still terminated.
        std::strncpy(rec.Code, code, sizeof rec.Code - 1);
        std::strncpy(rec.Name, name, sizeof rec.Name - 1);
        rec.K4 = kind;
        rec.UnderlyingKey = 0xFFFFFFFFu;
        rec.Members = &list;
    }
};

Relation g_txf(2, "TXF", "TXF", 1);
Relation g_txo(2, "TXO", "TXO", 2);
Relation g_stock(3, "2330", "2330", 3); // neither futures nor options: not listed
std::vector<Relation*> g_relations;
// The one record GetPrefs answers with, whichever relation is asked for; SetUp refills it for each
// test.
TStrikePrefsItem g_stored{};
std::vector<TStrikePrefsItem> g_sets;
// The volatility requests in call order, as (sampling days, trade days).
std::vector<std::pair<int, int>> g_asked;

BYTE ListRelations(TItemCallback callback, void* data)
{
    for (Relation* r : g_relations)
        callback(&r->rec, data);
    return 1;
}
bool GetPrefs(records::TRelInfoRecord* handle, TStrikePrefsItem* record)
{
    *record = g_stored;
    // The handle is the one part that differs by product, so a stored record tells which relation
    // was selected.
    record->RelationHandle = handle;
    return true;
}
long double Calculate(records::TRelInfoRecord*, std::int32_t days, std::int32_t tradeDays)
{
    g_asked.emplace_back(days, tradeDays);
    // A ratio, not a percentage: 0.253417 shows as 25.34% and leaves 2534 in the label's tag.
    return 0.253417L;
}
void Store(TStrikePrefsItem* record)
{
    g_sets.push_back(*record);
}

class StrikeTuneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the stubs are assigned, so whatever the first call binds cannot replace
        // them.
        striketune::Attach();
        g_relations = {&g_txf, &g_txo, &g_stock};
        g_stored = {};
        g_stored.TradeDays = 245;
        g_stored.RisklessInterestRatio = 1.25;
        g_stored.CustomSwingMeter = 22.5;
        g_stored.CustomHVSamplingDays = 30;
        g_sets.clear();
        g_asked.clear();
        pricelink::GetSymbolRelation = &ListRelations;
        strikeprefs::GetStrikePrefsByHandle = &GetPrefs;
        strikeprefs::CalculatingSV = &Calculate;
        strikeprefs::SetStrikePrefs = &Store;
    }
    void TearDown() override
    {
        pricelink::GetSymbolRelation = nullptr;
        strikeprefs::GetStrikePrefsByHandle = nullptr;
        strikeprefs::CalculatingSV = nullptr;
        strikeprefs::SetStrikePrefs = nullptr;
    }
    TOptSetupForm* Open()
    {
        auto* form = CreateForm<TOptSetupForm>(nullptr);
        form->Show();
        return form;
    }
    // Replaces the text one key at a time, so the change handler also sees the texts in between:
    // "367" passes through "3" and "36", which are in range, and brings up one message at its last
    // digit.
    static void Type(TEdit* edit, const char* text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    plat::test::TempAppRoot root_;
    plat::test::MessageBoxRecorder boxes_{IDOK};
};

} // namespace

using StrikeTuneDialog = StrikeTuneFixture;

// TXF is listed first, yet the dialog opens on TXO; the stock relation of kind 3 is left out of
// the box.
TEST_F(StrikeTuneDialog, OpensOnTXOWithItsRecordAndTheVolatility)
{
    TOptSetupForm* form = Open();
    EXPECT_EQ("選擇權參數設定", form->Caption());
    ASSERT_EQ(2, form->ComboBox1->ItemCount()) << "relations of kinds 1 and 2 only";
    EXPECT_EQ("TXO", form->ComboBox1->ItemText(form->ComboBox1->ItemIndex()));
    EXPECT_EQ("245", form->LabeledEditTD->Text());
    EXPECT_EQ("1.25", form->LabeledEditNR->Text());
    EXPECT_EQ("22.5", form->LabeledEditSR->Text());
    EXPECT_TRUE(form->RadioButtonSR->Checked());
    EXPECT_EQ("30SV=25.34%", form->Label2->Caption());
    EXPECT_EQ(2534, form->VolatilityTag());
    EXPECT_TRUE(formbuilder::UnboundHandlers(form).empty());
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    const std::filesystem::path shot =
        std::filesystem::path(libs ? libs : "libs").parent_path() / "striketune-form.png";
    EXPECT_TRUE(form->grab().save(QString::fromStdString(shot.string())));
    form->Free();
}

TEST_F(StrikeTuneDialog, RangesFilterAndEmptyDays)
{
    TOptSetupForm* form = Open();
    Type(form->LabeledEditTD, "367");
    ASSERT_EQ(1, boxes_.Count());
    EXPECT_EQ("TXO 數字超過範圍 (1 ~ 366)!", boxes_.Last().text);
    EXPECT_EQ("245", form->LabeledEditTD->Text()) << "the loaded value comes back";
    Type(form->LabeledEditTD, "0");
    EXPECT_EQ(1, boxes_.Count()) << "0 passes";
    // The second number of a request is the trade days: the 0 typed above reached the calculation
    // unchanged.
    EXPECT_EQ(0, g_asked.back().second);

    Type(form->LabeledEditRD, "1a2");
    EXPECT_EQ("12", form->LabeledEditRD->Text()) << "letters are dropped";
    form->LabeledEditRD->selectAll();
    // Deletes the selected "12" in one key, so no shorter number is computed in between.
    QTest::keyClick(form->LabeledEditRD, Qt::Key_Backspace);
    EXPECT_EQ("", form->LabeledEditRD->Text());
    EXPECT_EQ("20SV=25.34%", form->Label2->Caption()) << "an empty days edit computes over 20";
    EXPECT_EQ(20, g_asked.back().first);
    form->Free();
}

// Two dialogs in turn: the first shows that the defaults change the edits alone, the second that
// the OK button stores the record once and writes the file.
TEST_F(StrikeTuneDialog, OkStoresAndWritesTheSectionAndDefaultsStoreNothing)
{
    TOptSetupForm* form = Open();
    form->BitBtnDefault->click();
    EXPECT_EQ("250", form->LabeledEditTD->Text());
    EXPECT_EQ("1.5", form->LabeledEditNR->Text());
    form->Free();
    EXPECT_TRUE(g_sets.empty());
    EXPECT_FALSE(std::filesystem::exists(root_.Path() + "Config/StrikePrefs.ini"));

    // A new dialog reads g_stored again, which is why 245 trade days are stored below and not the
    // default 250.
    form = Open();
    form->RadioButtonRD->SetChecked(true);
    form->BitBtnOk->click();
    ASSERT_EQ(1u, g_sets.size());
    EXPECT_EQ(&g_txo.rec, g_sets[0].RelationHandle);
    EXPECT_EQ(1, g_sets[0].UsedMode);
    // With RadioButtonRD checked the computed volatility is stored, as rounded on the label, in
    // place of the record's 22.5.
    EXPECT_DOUBLE_EQ(25.34, g_sets[0].CustomSwingMeter);
    EXPECT_EQ(245, g_sets[0].TradeDays);
    EXPECT_EQ("TXO 參數已存檔", boxes_.Last().text);
    const std::string text = root_.Read("Config/StrikePrefs.ini");
    EXPECT_NE(std::string::npos, text.find("[2.TXO]"));
    EXPECT_NE(std::string::npos, text.find("UsedMode=1"));
    EXPECT_NE(std::string::npos, text.find("Name=TXO"));
    form->Free();
}

TEST_F(StrikeTuneDialog, NoRelationsKeepTheDesignTexts)
{
    // SetUp has filled the list, so it is emptied before the dialog opens and looks for products.
    g_relations.clear();
    TOptSetupForm* form = Open();
    EXPECT_EQ(0, form->ComboBox1->ItemCount());
    EXPECT_EQ("252", form->LabeledEditTD->Text());
    EXPECT_EQ("30.00%", form->Label2->Caption());
    // Without a selected product the button neither stores a record nor shows a message.
    form->BitBtnOk->click();
    EXPECT_TRUE(g_sets.empty());
    EXPECT_EQ(0, boxes_.Count());
    form->Free();
}

} // namespace optsetupform_test
