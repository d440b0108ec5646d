// The library viewer: lists the module catalogue and binds or frees single module libraries by
// hand (a support window of the tray menu).
#pragma once

#include "platform/ui/form.h"

class QLabel;
class QListWidget;
class QPushButton;
class TLibInfo;

class TFormLibraryViewer : public TForm {
public:
    explicit TFormLibraryViewer(TComponent* owner);

    void FormCreate();
    void ListBox1Click();
    void Button1Click(); // Close
    void Button2Click(); // Free Library
    void Button3Click(); // Load Library

    QListWidget* ListBox1 = nullptr;
    QLabel* LabelChildName = nullptr;
    QLabel* LabelClassName = nullptr;
    QLabel* LabelFileName = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

private:
    TLibInfo* SelectedEntry() const;
};
