// TListBox: a list of text rows (a QListWidget), each row able to carry an object. OnClick fires
// for a click on a row, OnDblClick for a double click; setting ItemIndex from code fires nothing.
// TGroupBox: a framed box with a caption (a QGroupBox) that holds other controls.
// Header-only: neither crosses a library boundary.
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>

#include <string>

class TListBox : public TWinControlOf<QListWidget> {
public:
    explicit TListBox(TComponent* owner = nullptr, QWidget* parent = nullptr)
        : TWinControlOf<QListWidget>(owner, parent)
    {
        QObject::connect(this, &QListWidget::itemClicked, this, [this] {
            if (OnClick)
                OnClick(this);
        });
    }

    int Count() const { return count(); }
    void Clear() { clear(); }
    void AddItem(const std::string& text, void* object = nullptr)
    {
        auto* row = new QListWidgetItem(QString::fromStdString(text));
        row->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
        addItem(row);
    }
    std::string Item(int index) const
    {
        const QListWidgetItem* row = index >= 0 ? item(index) : nullptr;
        return row ? row->text().toStdString() : std::string();
    }
    void* ItemObject(int index) const
    {
        const QListWidgetItem* row = index >= 0 ? item(index) : nullptr;
        return row ? reinterpret_cast<void*>(row->data(Qt::UserRole).value<quintptr>()) : nullptr;
    }
    // -1 when no row is highlighted.
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index) { setCurrentRow(index); }
    void SetItemHeight(int height) { setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(height)); }
};

class TGroupBox : public TWinControlOf<QGroupBox> {
public:
    explicit TGroupBox(TComponent* owner = nullptr, QWidget* parent = nullptr) : TWinControlOf<QGroupBox>(owner, parent)
    {
    }
    std::string Caption() const { return title().toStdString(); }
    void SetCaption(const std::string& caption) { setTitle(QString::fromStdString(caption)); }
};
