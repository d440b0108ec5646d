// TFormCommonData: what every band of the library shares, one invisible form a process made at
// the library's first entry call: the band settings ("CommandStrip_System.ini"), the menu font
// and the owner-drawn menu items, the icon lists, the store of menu definitions, the open pop-up
// windows with the menu that lists them, the host's view groups, the live bands and the band's
// texts in the current language.
#pragma once

#include "platform/ui/form.h"

#include <QtCore/QPointer>

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QColor;
class QFont;
class QPixmap;
class QString;
class QStyle;
class TFormCommandStrip;
class TMenuCollectionItem;
class TMenuImageList;
class TMenuStore;
class TMultiViewData;
class TTongueBoxInterface;
class TVantoroPlatform;

class TFormCommonData : public TForm {
public:
    explicit TFormCommonData(TComponent* owner);
    ~TFormCommonData() override;

    // The one instance; made on first use.
    static TFormCommonData* Instance();
    static void DestroyInstance();

    QLabel* LabelSample = nullptr;
    std::unique_ptr<TMenuImageList> ImageListViews;
    std::unique_ptr<TMenuImageList> ImageListCommon;
    std::unique_ptr<TMenuImageList> ImageListControl;
    TMenuStore* MenuStore = nullptr;
    QMenu* MenuPopupWindow = nullptr;

    // Band settings, read once.
    void LoadSystemSettings();
    bool UseChildFormCaption = false;
    bool MenuFontApplies = false;
    double MenuScale = 1.0;
    int MenuFontSize = 14;
    std::string MenuFontName = "微軟正黑體";
    bool CanSetToolBar = false;
    // The menu definition the bands' main menu shows (file in the band folder), empty for none.
    std::string MenuFileName;

    // Position of the category in the icon strip + 2; 1 for an unlisted (or empty) category.
    int PopupWindowImageIndex(const std::string& category) const;
    // The store's definition of that file, added on first use; null for an empty name.
    TMenuCollectionItem* FindMenuDefinition(const std::string& fileName);

    int EnumPopupWindows();
    void AddPopupWindowItem(TForm* form);
    // A closing window's notice comes after the window is gone: its pointer is only compared,
    // never followed.
    void PopupWindowNotice(TComponent* component, int code);
    // The open pop-up windows, in notice order.
    std::vector<TForm*> PopupWindows() const;
    // The open pop-up window a component pointer names, or null once it is gone.
    TForm* PopupWindow(std::intptr_t key) const;
    static std::intptr_t PopupKey(const TComponent* component) { return reinterpret_cast<std::intptr_t>(component); }

    void BuildLanguageTexts();
    std::string LanguageText(int number, const std::string& defaultText) const;
    void LanguageChanged();

    // Owner-draw of menu items: sizes scaled by the menu font, the menu font on every item.
    void MeasureMenuItem(int& width, int& height) const;
    // Gives a menu and its sub-menus the menu font, their items sized by MeasureMenuItem
    // (owner-draw in Qt's terms: the menus' own font and a style that measures their items).
    void ApplyMenuFont(QMenu* menu) const;

    const std::vector<TMultiViewData*>& MultiViews() const { return multiViews_; }
    int ViewNumberCount() const { return viewNumbers_; }
    std::vector<TFormCommandStrip*>& Bands() { return bands_; }
    std::string BandFolder() const;

    void MenuPopupWindowPopup();
    void ShowAllSingleWindowClick();
    void CloseAllSingleWindowClick();
    void PopupWindowItemClick(QAction* item);

    // Pictures: 0 a view number's background, 1 the first view icon, 2 and 3 the FullScreen and
    // SingleWindow icons (Icons/CommandStrip.bmp, else drawn here).
    static QPixmap ViewIcon(const QPixmap& background, const QString& text, const QColor& colour, const QFont& font);

private:
    void FormCreate();
    void FormDestroy();
    void LoadCommonImages();
    void ResetPopupMenu();
    QAction* NewCommand(const std::string& text, void (TFormCommonData::*handler)());

    std::unique_ptr<QStyle> menuStyle_;
    std::unique_ptr<TVantoroPlatform> platform_;
    std::unique_ptr<TTongueBoxInterface> tongue_;
    std::vector<std::string> categories_;
    std::vector<std::pair<int, std::string>> texts_;
    std::vector<TMultiViewData*> multiViews_;
    std::vector<TFormCommandStrip*> bands_;
    struct TPopupEntry {
        QPointer<TForm> Form;
        std::intptr_t Key;
    };
    void AddPopupWindow(TForm* form);
    void RemovePopupWindow(std::intptr_t key);
    QAction* ItemOf(std::intptr_t key) const;
    TForm* WindowOf(const QAction* item) const;
    std::vector<TPopupEntry> popupWindows_;
    int viewNumbers_ = 0;
    int designFontHeight_ = 12;
};

// The catalogue's class name of a module window, from the window's name.
std::string FormClassName(const TForm* form);
// The window's category key (its library's category as the host's catalogue has it), or empty.
std::string CategoryOf(const TForm* form);

// Band text numbers with their built-in texts.
inline constexpr int TextShowAll = 34219;
inline constexpr int TextCloseAll = 34138;
inline constexpr int TextFullScreen = 34079;
inline constexpr int TextSingleHint = 33818;
inline constexpr int TextSingleWindow = 32542;
inline constexpr int TextLoadView = 32003;
