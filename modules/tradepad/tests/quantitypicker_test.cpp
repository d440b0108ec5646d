// The quantity picker a double click on a quantity box opens, and the symbol-list buttons.
#include "modules/tradepad/tests/orderpadhost.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/volumnselect.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableWidget>

#include <cstring>
#include <string>

namespace quantitypicker_test {

namespace {

TVolumnSelect* OpenPicker(TTAccountForm* form)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* picker = dynamic_cast<TVolumnSelect*>(top); picker && picker->isVisible())
            return picker;
    return nullptr;
}

class TradePadQuantityPicker : public padtest::OrderPadHost { };

TEST_F(TradePadQuantityPicker, ADoubleClickOpensThePickerUnderTheBox)
{
    TTAccountForm* form = Open(true);
    padtest::EnablePanels(form);
    form->PageControl1->SetActivePageIndex(0);
    form->PageControl1Change(form->PageControl1);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->Edit001->SetText("12");
    QTest::mouseDClick(form->Edit001, Qt::LeftButton);
    TVolumnSelect* picker = nullptr;
    ASSERT_TRUE(plat::test::PumpUntil([&] { return (picker = OpenPicker(form)) != nullptr; }));
    for (int i = 0; i < 20; ++i) { QCoreApplication::processEvents(); QTest::qWait(10); }
    ASSERT_TRUE(OpenPicker(form) != nullptr) << "closed again";
    const QPoint under = form->Edit001->mapToGlobal(QPoint(0, form->Edit001->height()));
    EXPECT_EQ(picker->frameGeometry().topLeft(), under);
}

} // namespace

} // namespace quantitypicker_test
