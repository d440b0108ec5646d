// Small parts of the region editor's dialogs: a captioned group of radio buttons with one
// chosen item, and the plain message and Yes/No boxes the editor shows.
#pragma once

#include <QtWidgets/QGroupBox>

#include <string>
#include <vector>

class QRadioButton;
class TForm;

class RadioChoice : public QGroupBox {
public:
    RadioChoice(const QString& caption, const std::vector<QString>& items, int columns, QWidget* parent);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;
    int Count() const { return static_cast<int>(buttons_.size()); }

private:
    std::vector<QRadioButton*> buttons_;
};

// A message box with an OK button, captioned with the application's title.
void ShowEditorMessage(const TForm* owner, const std::string& text);
// A Yes/No box; true for Yes.
bool AskEditorYesNo(const TForm* owner, const std::string& text, const std::string& caption);
// Places a dialog in the middle of the screen.
void CenterOnScreen(QWidget* dialog);
