// The open and save file dialogs every window shows: the toolkit's own dialog with its labels,
// buttons and menus in Traditional Chinese (no translation of the toolkit is installed). A test
// answers them instead of a person through SetFileDialogAnswerer.
#pragma once

#include "platform/core/export.h"

#include <QtCore/QString>
#include <QtWidgets/QFileDialog>

#include <functional>

namespace plat {

// The toolkit's own texts (file dialog, file list, standard buttons) in Chinese, for every dialog
// of the process: the application object installs them as it starts; once is enough.
PLAT_API void InstallToolkitTexts();

// Puts the dialog's texts in Chinese and keeps it the toolkit's own (non-native) dialog, so that
// they show.
PLAT_API void PrepareFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode);

// The chosen file, or an empty text when the user cancels. `filter` as the toolkit writes it
// ("音效檔 (*.wav)"), filters apart by ";;".
PLAT_API QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                                 QFileDialog::Options options = {});
PLAT_API QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& file, const QString& filter,
                                 QFileDialog::Options options = {});
PLAT_API QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& folder);

// Answers every file dialog from now on (save, caption, folder or file, filter) instead of
// showing it; an empty function shows them again.
using FileDialogAnswerer = std::function<QString(bool save, const QString&, const QString&, const QString&)>;
PLAT_API void SetFileDialogAnswerer(FileDialogAnswerer answerer);

} // namespace plat
