// LayoutKit's group editor: the symbols of one self-edited group of the boards (LAYOUTKIT_INDEX,
// from 0), as the board-exchange library TileBank lists them, deleted or reordered and handed
// back to it, which writes the boards' file and has every board read it again. Symbols come into
// a group from a board's 加入自選股 (TileBank) or 匯出自選.
#include "common/records/boardnotice.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using InquiryFn = bool (*)(std::int32_t, TList*);
using SaveFn = std::int32_t (*)(std::int32_t, void*);

// Moves the current row by step, keeping it current.
void MoveRow(QListWidget* list, int step)
{
    const int row = list->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= list->count())
        return;
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(to, item);
    list->setCurrentRow(to);
}

// The editor over one group; true when the user kept the change (確定).
bool RunEditor(TBoardNotice& group)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName("LayoutKitGroupEditor");
    dialog.setWindowTitle(
        QString::fromStdString("自選股設定 - " + plat::Cp950ToUtf8(records::FieldString(group.SourceTag))));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("ListSymbols");
    for (void* item : group.List->Items()) {
        const auto* record = static_cast<const records::TQuoteSymbolRecord*>(item);
        auto* row = new QListWidgetItem(QString::fromStdString(records::FieldString(record->Key.sno)), list);
        row->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
    auto* hint = new QLabel(QString::fromUtf8("新增商品：在看盤視窗的商品上按滑鼠右鍵，選「加入自選股」。"), &dialog);
    hint->setWordWrap(true);
    auto* edits = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption, QBoxLayout* into) {
        auto* b = new QPushButton(QString::fromUtf8(caption), &dialog);
        b->setObjectName(name);
        into->addWidget(b);
        return b;
    };
    QObject::connect(button("ButtonDelete", "刪除", edits), &QPushButton::clicked, &dialog,
                     [list] { delete list->takeItem(list->currentRow()); });
    QObject::connect(button("ButtonUp", "上移", edits), &QPushButton::clicked, &dialog, [list] { MoveRow(list, -1); });
    QObject::connect(button("ButtonDown", "下移", edits), &QPushButton::clicked, &dialog, [list] { MoveRow(list, 1); });
    auto* answers = new QHBoxLayout;
    answers->addStretch(1);
    QObject::connect(button("ButtonOK", "確定", answers), &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(button("ButtonCancel", "取消", answers), &QPushButton::clicked, &dialog, &QDialog::reject);
    layout->addWidget(list);
    layout->addLayout(edits);
    layout->addWidget(hint);
    layout->addLayout(answers);
    dialog.resize(320, 420);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    group.List->Clear();
    for (int i = 0; i < list->count(); ++i)
        group.List->Add(reinterpret_cast<void*>(list->item(i)->data(Qt::UserRole).value<quintptr>()));
    return true;
}

} // namespace

bool EditSelfBoardGroup(const std::string& launch)
{
    int index = -1;
    const auto at = launch.find("LAYOUTKIT_INDEX=");
    if (at == std::string::npos || std::sscanf(launch.c_str() + at + 16, "%d", &index) != 1 || index < 0)
        return false;
    // The board-exchange library the boards have loaded already (its load count keeps it).
    HMODULE bank = LoadLibrary((plat::AppRoot() + "CommonLib/TileBank.dll").c_str());
    if (!bank)
        return false;
    const auto inquiry = reinterpret_cast<InquiryFn>(GetProcAddress(bank, "InquirySonBoard"));
    const auto save = reinterpret_cast<SaveFn>(GetProcAddress(bank, "SaveBoardToFile"));
    bool edited = false;
    TList groups;
    if (inquiry && save && inquiry(6, &groups)) {
        for (void* item : groups.Items()) {
            auto* group = static_cast<TBoardNotice*>(item);
            if (group->BoardNo == index && group->List && !edited)
                edited = RunEditor(*group) && save(6, group) != 0;
        }
    }
    for (void* item : groups.Items()) {
        auto* group = static_cast<TBoardNotice*>(item);
        delete group->List;
        delete group;
    }
    FreeLibrary(bank);
    return edited;
}
