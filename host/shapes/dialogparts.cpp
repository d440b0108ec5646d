#include "host/shapes/dialogparts.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>

RadioChoice::RadioChoice(const QString& caption, const std::vector<QString>& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent)
{
    const int count = static_cast<int>(items.size());
    const int rows = (count + columns - 1) / columns;
    QLayout* layout = nullptr;
    auto* grid = rows > 1 ? new QGridLayout(this) : nullptr;
    auto* row = rows > 1 ? nullptr : new QHBoxLayout(this);
    layout = grid ? static_cast<QLayout*>(grid) : static_cast<QLayout*>(row);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(4);
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(items[static_cast<std::size_t>(i)], this);
        // One row: each button as wide as its text.
        if (grid)
            grid->addWidget(button, i % rows, i / rows);
        else
            row->addWidget(button);
        buttons_.push_back(button);
    }
    if (row)
        row->addStretch(1);
}

int RadioChoice::ItemIndex() const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void RadioChoice::SetItemIndex(int index)
{
    if (QRadioButton* button = Button(index))
        button->setChecked(true);
}

QRadioButton* RadioChoice::Button(int index) const
{
    return index >= 0 && index < Count() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

void ShowEditorMessage(const TForm* owner, const std::string& text)
{
    MessageBox(owner ? owner->Handle() : 0, text.c_str(), Application->Title().c_str(), MB_OK);
}

bool AskEditorYesNo(const TForm* owner, const std::string& text, const std::string& caption)
{
    return MessageBox(owner ? owner->Handle() : 0, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CenterOnScreen(QWidget* dialog)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
}
