// The log-in dialogs' edits that the host's hints attach to: a line edit that is also a
// component, so DeskApi's PopupHint and CancelHint can name it.
#pragma once

#include "platform/ui/component.h"

#include <QtWidgets/QLineEdit>

class TLoginEdit : public QLineEdit, public TComponent {
public:
    explicit TLoginEdit(QWidget* parent) : QLineEdit(parent) { }
};
