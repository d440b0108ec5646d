#include "components/forms/formbuilder.h"

#include <QtCore/QDebug>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <algorithm>
#include <set>
#include <utility>

namespace formbuilder {

namespace {

constexpr const char* kUnboundProperty = "unboundHandlers";

} // namespace

std::vector<std::string> UnboundHandlers(const QObject* form)
{
    std::vector<std::string> names;
    if (!form)
        return names;
    for (const QString& name : form->property(kUnboundProperty).toStringList())
        names.push_back(name.toStdString());
    return names;
}

std::vector<std::string> SplitItems(std::string_view text)
{
    std::vector<std::string> items;
    while (true) {
        const std::size_t bar = text.find('|');
        items.emplace_back(text.substr(0, bar));
        if (bar == std::string_view::npos)
            return items;
        text.remove_prefix(bar + 1);
    }
}

TColor ColorNamed(std::string_view name)
{
    static const std::pair<std::string_view, TColor> colors[] = {
        {"clBlack", clBlack},     {"clMaroon", clMaroon},   {"clGreen", clGreen},
        {"clOlive", clOlive},     {"clNavy", clNavy},       {"clPurple", clPurple},
        {"clTeal", clTeal},       {"clGray", clGray},       {"clSilver", clSilver},
        {"clRed", clRed},         {"clLime", clLime},       {"clYellow", clYellow},
        {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
        {"clWhite", clWhite},     {"clSkyBlue", clSkyBlue}, {"clCream", clCream},
        {"clBtnFace", clBtnFace}, {"clWindow", clWindow},   {"clWindowText", clWindowText},
        {"clBtnText", clBtnText},
    };
    for (const auto& [n, c] : colors)
        if (n == name)
            return c;
    return clDefault;
}

TAlign AlignNamed(std::string_view name)
{
    static const std::pair<std::string_view, TAlign> aligns[] = {
        {"alTop", alTop},     {"alBottom", alBottom}, {"alLeft", alLeft},
        {"alRight", alRight}, {"alClient", alClient}, {"alCustom", alCustom},
    };
    for (const auto& [n, a] : aligns)
        if (n == name)
            return a;
    return alNone;
}

TComboBoxStyle ComboStyleNamed(std::string_view name)
{
    if (name == "csDropDownList")
        return csDropDownList;
    if (name == "csOwnerDrawFixed")
        return csOwnerDrawFixed;
    if (name == "csOwnerDrawVariable")
        return csOwnerDrawVariable;
    if (name == "csSimple")
        return csSimple;
    return csDropDown;
}

TPanelBevel BevelNamed(std::string_view name)
{
    if (name == "bvLowered")
        return bvPanelLowered;
    if (name == "bvRaised")
        return bvPanelRaised;
    return bvPanelNone;
}

int Number(std::string_view text)
{
    return std::stoi(std::string(text));
}

namespace detail {

void RecordUnbound(QObject* form, std::string_view formName, std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    form->setProperty(kUnboundProperty, list);
#ifndef NDEBUG
    // Once per form class, so a developer sees what still waits for its handler.
    static std::set<std::string, std::less<>> told;
    if (!names.empty() && told.emplace(formName).second)
        qDebug().noquote() << QString::fromUtf8(formName.data(), static_cast<qsizetype>(formName.size())) << "has"
                           << list.size() << "unbound handlers:" << list.join(QStringLiteral(", "));
#else
    (void)formName;
#endif
}

QWidget* WidgetNamed(QWidget* form, std::string_view formName, std::string_view name)
{
    if (name == formName)
        return form;
    QWidget* widget = dynamic_cast<QWidget*>(::FindComponent(dynamic_cast<TComponent*>(form), std::string(name)));
    if (!widget)
        qWarning().noquote() << "form" << QString::fromUtf8(formName.data(), static_cast<qsizetype>(formName.size()))
                             << "has no control" << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return widget;
}

} // namespace detail

} // namespace formbuilder
