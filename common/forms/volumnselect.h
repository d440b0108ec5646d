// TVolumnSelect: the quantity picker that drops down under a quantity box of the order form: a
// grid of twenty common quantities. Choosing a cell writes its number into the box; closing the
// picker any other way (the close box, Escape, losing the focus) leaves the box as it was.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QPointer>

class QLineEdit;
class QTableWidget;

class TVolumnSelect : public TForm {
public:
    static constexpr int Columns = 5;
    static constexpr int Rows = 4;
    static const int Quantities[Rows][Columns];

    explicit TVolumnSelect(TComponent* owner);
    ~TVolumnSelect() override;

    // Keeps the box and the screen position it drops from, and shows the picker.
    void ShowFor(QLineEdit* target, const TPoint& position);

    // The chosen quantity (1 until a cell is chosen) and whether one was.
    int Value() const { return value_; }
    bool Chosen() const { return chosen_; }

    void StringGrid1Click(int row, int column);
    void FormShow();
    void FormClose(TCloseAction& action);
    void FormDeactivate();
    void FormCreate();

    QTableWidget* StringGrid1 = nullptr;

protected:
    void DoShow() override;

private:
    // Under the box, or above it when it would run past the screen's foot.
    void Place();

    QPointer<QLineEdit> target_;
    TPoint position_;
    int value_ = 1;
    bool chosen_ = false;
};
