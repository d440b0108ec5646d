// The region script editor: the script as an indented list of readable lines, new lines built
// through the line dialogs, operations and blocks inserted at the chosen line, lines edited and
// deleted (a brace takes its whole block, after asking), the script saved to and loaded from a
// text file and copied to the clipboard as text or as a string constant.
#pragma once

#include "host/shapes/regionlines.h"

#include "platform/ui/form.h"

#include <string>
#include <vector>

class QAction;
class QFileDialog;
class QListWidget;
class QMenu;
class QPushButton;

class TRgnEditDlg : public TForm {
public:
    explicit TRgnEditDlg(TComponent* owner);
    ~TRgnEditDlg() override;

    QListWidget* LBox = nullptr;
    QPushButton* BtnRect = nullptr;
    QPushButton* BtnEll = nullptr;
    QPushButton* BtnRRect = nullptr;
    QPushButton* BtnPoly = nullptr;
    QPushButton* BtnExt = nullptr;
    QPushButton* BtnOR = nullptr;
    QPushButton* BtnAND = nullptr;
    QPushButton* BtnXOR = nullptr;
    QPushButton* BtnDiff = nullptr;
    QPushButton* BtnBra = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnLoad = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QFileDialog* SDialog = nullptr;
    QFileDialog* ODialog = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* ItemText = nullptr;
    QAction* ItemString = nullptr;
    QAction* ItemSave = nullptr;
    QAction* ItemOpen = nullptr;
    QAction* ItemRect = nullptr;
    QAction* ItemEllipse = nullptr;
    QAction* ItemRound = nullptr;
    QAction* ItemPolygon = nullptr;
    QAction* OpeartionOR1 = nullptr;
    QAction* OperationAND1 = nullptr;
    QAction* OperationXOR1 = nullptr;
    QAction* OperationDiff1 = nullptr;
    QAction* ItemExt = nullptr;
    QAction* ItemBlock = nullptr;

    // One expression of the script grammar and nothing else.
    static bool Check(const std::string& text);
    static std::string Mnemonic(const std::string& line) { return RegionLineMnemonic(line); }

    // The names of the form's outside shapes, offered by the shape dialog (kept by the caller).
    void SetNames(const std::vector<std::string>* names) { names_ = names; }
    void SetRgnString(const std::string& script);
    std::string GetRgnString() const { return lines_.GetRgnString(); }
    const TRgnLines& Lines() const { return lines_; }
    // Chooses a list item (-1: none), as a click on it does.
    void SelectItem(int index);

    void BtnRectClick(int tag);
    void BtnORClick() { InsCommand("O"); }
    void BtnANDClick() { InsCommand("A"); }
    void BtnXORClick() { InsCommand("X"); }
    void BtnDiffClick() { InsCommand("D"); }
    void BtnBraClick();
    void BtnEditClick();
    void BtnDelClick();
    void BtnSaveClick();
    void BtnLoadClick();
    void ItemTextClick();
    void ItemStringClick();
    // Writes and reads the script as a text file; a file error is shown.
    bool SaveToFile(const std::string& path);
    bool LoadFromFile(const std::string& path);

private:
    class Delegate;
    class KeyFilter;

    void InsCommand(const std::string& line);
    void Sync();
    std::vector<std::string> Names() const;

    TRgnLines lines_;
    const std::vector<std::string>* names_ = nullptr;
};
