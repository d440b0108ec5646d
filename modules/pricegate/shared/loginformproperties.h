// The log-in dialogs' design properties of the plain Qt kinds, which the form builder has no
// setters for: a label's and a group box's caption, an editable list, and an edit's echo mode,
// text, length and state (the platform's own edits and controls take theirs from the builder).
#pragma once

#include "components/forms/formbuilder.h"
#include "platform/ui/edit.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <string_view>
#include <type_traits>

namespace logingate {

struct TQtProperties {
    template <class T>
    bool operator()(T* control, std::string_view key, std::string_view value) const
    {
        const auto text = [value] { return QString::fromUtf8(value.data(), qsizetype(value.size())); };
        if constexpr (std::is_base_of_v<QLabel, T>) {
            if (key == "Caption") {
                control->setText(text());
                return true;
            }
        }
        if constexpr (std::is_base_of_v<QGroupBox, T>) {
            if (key == "Caption") {
                control->setTitle(text());
                return true;
            }
        }
        if constexpr (std::is_base_of_v<QComboBox, T>) {
            if (key == "Editable") {
                control->setEditable(value == "True");
                return true;
            }
        }
        if constexpr (std::is_base_of_v<QLineEdit, T>) {
            if (key == "EchoMode") {
                control->setEchoMode(value == "Password" ? QLineEdit::Password : QLineEdit::Normal);
                return true;
            }
            if (key == "Text" && !std::is_base_of_v<TEdit, T>) {
                control->setText(text());
                return true;
            }
            if (key == "MaxLength" && !std::is_base_of_v<TEdit, T>) {
                control->setMaxLength(formbuilder::Number(value));
                return true;
            }
            if (key == "Enabled" && !std::is_base_of_v<TComponent, T>) {
                control->setEnabled(value == "True");
                return true;
            }
        }
        return false;
    }
};

} // namespace logingate
