// The symbol shortcuts of the saved state: the symbol sets text ("exchange.code,...") turned into
// quote records and back, the shortcut buttons with their names fitted to the button.
#include "modules/ladderpro/pointexpertform.h"

#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "components/colorbutton.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/panel.h"

#include <QtGui/QFontMetrics>

#include <algorithm>
#include <cstring>
#include <sstream>

// Measures the text in the given font and keeps 12 pixels back: a client width of 80 leaves 68 for
// the text. Text that fits comes back unchanged; otherwise characters go from the end until the
// rest fits.
std::string FitText(const QFont& font, int clientWidth, const std::string& text)
{
    const QFontMetrics metrics(font);
    const int limit = clientWidth - 12;
    // Characters, not bytes: a cut never splits a character.
    std::u32string chars = QString::fromStdString(text).toStdU32String();
    const auto width = [&](const std::u32string& s) { return metrics.horizontalAdvance(QString::fromStdU32String(s)); };
    if (width(chars) <= limit)
        return text;
    static const std::u32string ellipsis = U" ...";
    // The ellipsis is measured along with the text, since it takes up width too. The first
    // character always stays, so on a very narrow button the result can still be wider than the
    // limit.
    while (chars.size() > 1 && width(chars + ellipsis) > limit)
        chars.pop_back();
    return QString::fromStdU32String(chars + ellipsis).toStdString();
}

// Rebuilds the records in the order of the text. An item that can't be read or found leaves no
// gap, so the ones after it move up a button; an item listed twice gives two buttons.
void TPointExpertForm::LoadSymbolSets()
{
    shortcutRecords_.clear();
    std::stringstream list(symbolShortcuts_);
    for (std::string item; std::getline(list, item, ',');) {
        // The first dot splits the item, so a code may itself hold dots.
        const std::size_t dot = item.find('.');
        if (dot == std::string::npos || dot == 0)
            continue;
        // The exchange as a number, or the key's first word as "0x" and eight hex digits (the
        // selector's choice), whose low half is the exchange.
        const std::string head = item.substr(0, dot);
        const bool hex = head.size() == 10 && head[0] == '0' && (head[1] == 'x' || head[1] == 'X') &&
            head.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
        if (!hex && head.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string code = item.substr(dot + 1);
        // "0x00010002" gives exchange 2. A decimal head has at most five digits, so it can't
        // overflow: "70000" is read and then refused as above 0xFFFF, while a longer head becomes
        // 0 and is refused as well.
        const unsigned long exchange = hex ? std::strtoul(head.c_str() + 2, nullptr, 16) & 0xFFFF
            : dot <= 5                     ? std::strtoul(head.c_str(), nullptr, 10)
                                           : 0;
        // The key starts zeroed and the code must be shorter than its field, so the copy below is
        // always followed by a zero byte.
        records::TSymbolKey key{};
        // Exchange 0 names nothing; a code longer than a key holds is no symbol, never a cut one.
        if (exchange == 0 || exchange > 0xFFFF || code.empty() || code.size() >= sizeof key.sno)
            continue;
        key.exc = static_cast<std::uint16_t>(exchange);
        key.sexc = 0xFFFF;
        std::memcpy(key.sno, code.data(), code.size());
        if (records::TQuoteSymbolRecord* record = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr)
            shortcutRecords_.push_back(record);
    }
}

// The exchange and code come from each record's own key, not from the text once loaded, so an item
// given in the "0x" form is written back with a decimal exchange.
std::string TPointExpertForm::SymbolSetsText() const
{
    std::string text;
    for (records::TQuoteSymbolRecord* record : shortcutRecords_) {
        if (!record)
            continue;
        const records::TSymbolKey key = TSymbol(record).GetKey();
        text += (text.empty() ? "" : ",") + std::to_string(key.exc) + "." + records::FieldString(key.sno);
    }
    return text;
}

void TPointExpertForm::PanelLeftResize()
{
    if (!PanelSymbolSetup || !ButtonSymbolSetup)
        return;
    const int height = PanelLeft->contentsRect().height() - ButtonSymbolSetup->y() - ButtonSymbolSetup->height();
    // With 400 pixels inside the left panel and the button at 100, 20 high, 280 remain. A button
    // reaching past the bottom gives 0, not a negative height.
    PanelSymbolSetup->SetHeight(std::max(0, height));
}

// Adds buttons when more rows fit and hides the surplus when fewer do, so hidden buttons are used
// again when the panel grows.
void TPointExpertForm::PanelSymbolSetupResize()
{
    if (!buttonListsReady_)
        return;
    const int step = ButtonSymbolSetup->height();
    // Whole rows only: a height of 130 with a step of 25 gives 5 buttons. A step of 0 gives none
    // and avoids the division.
    const std::size_t count = step > 0 ? static_cast<std::size_t>(PanelSymbolSetup->contentsRect().height() / step) : 0;
    while (SymbolButtons.size() < count) {
        auto* button = new TColorButton(this, PanelSymbolSetup);
        button->SetName("ButtonSymbol" + std::to_string(SymbolButtons.size()));
        button->SetBackColor(clSkyBlue);
        button->SetHoverColor(clMoneyGreen);
        button->setFocusPolicy(Qt::NoFocus);
        button->OnClick = [this](TColorButton* sender) { SymbolButtonClick(sender); };
        SymbolButtons.push_back(button);
    }
    for (std::size_t i = 0; i < SymbolButtons.size(); ++i) {
        TColorButton* button = SymbolButtons[i];
        if (i < count) {
            button->setGeometry(0, static_cast<int>(i) * step, ButtonSymbolSetup->width(), step);
            button->SetTag(-1);
            button->show();
        } else {
            button->hide();
        }
    }
    // Only the shown buttons name shortcuts; the records themselves stay whole.
    ShowSymbolButtons();
}

// Button i stands for shortcutRecords_[i]. Each button is first set back to "--" and tag -1, so
// one that is hidden or has no record keeps nothing from an earlier shortcut.
void TPointExpertForm::ShowSymbolButtons()
{
    std::string shown;
    for (std::size_t i = 0; i < SymbolButtons.size(); ++i) {
        TColorButton* button = SymbolButtons[i];
        button->SetCaption("--");
        button->setToolTip("--");
        button->SetTag(-1);
        records::TQuoteSymbolRecord* record = i < shortcutRecords_.size() ? shortcutRecords_[i] : nullptr;
        // isHidden tells whether the button itself was hidden, so buttons are filled even while
        // the window around them is not yet on screen.
        if (!record || button->isHidden())
            continue;
        TSymbol symbol(record);
        const std::string code = records::FieldString(symbol.GetKey().sno);
        std::string name = plat::Cp950ToUtf8(symbol.GetText(fields::NAME).bytes);
        if (name.empty())
            name = code;
        button->setToolTip(QString::fromStdString(symbol.GetKey().exc == 1 ? code + "\r\n" + name : name));
        button->SetCaption(FitText(button->font(), button->contentsRect().width(), name));
        // The tag is the index into shortcutRecords_; -1 means the button has no shortcut.
        button->SetTag(static_cast<std::intptr_t>(i));
        shown += " " + code + "@" + std::to_string(button->mapToGlobal(button->rect().center()).x()) + "," +
            std::to_string(button->mapToGlobal(button->rect().center()).y());
    }
    Trace("symbol buttons" + shown);
}
