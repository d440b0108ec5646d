// Our stand-in for the hot-key configuration library ChordBook, which the order settings dialog
// loads from ChildForms: Execute builds a labelled panel inside the page it is given, ExportParam
// (the dialog's Apply) only notes that it was called. ChordBookCallLog lists the calls so far,
// one a line, for the tests.
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <string>

#define CHORDBOOK_API extern "C" __attribute__((visibility("default")))

namespace {

std::string g_log;

} // namespace

CHORDBOOK_API void* Execute(QWidget* panel, void* owner, std::intptr_t, std::intptr_t)
{
    g_log += std::string("Execute ") + (panel ? "panel" : "none") + (owner ? " owner" : "") + "\n";
    if (!panel)
        return nullptr;
    auto* label = new QLabel(QString::fromUtf8("國際期貨快速鍵設定"), panel);
    label->setObjectName(QStringLiteral("ChordBookPanel"));
    label->setGeometry(16, 16, 320, 24);
    label->show();
    return label;
}

CHORDBOOK_API void ExportParam()
{
    g_log += "ExportParam\n";
}

CHORDBOOK_API const char* ChordBookCallLog()
{
    return g_log.c_str();
}
