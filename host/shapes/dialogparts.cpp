#include "host/shapes/dialogparts.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QRadioButton>

RadioChoice::RadioChoice(const QString& caption, const std::vector<QString>& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setVerticalSpacing(2);
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        const int index = static_cast<int>(i);
        layout->addWidget(button, index % rows, index / rows);
        buttons_.push_back(button);
    }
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
