// TFormAbout "關於": the terminal's about box. Product title, version and icon as the host reports
// them (GetAppProperty), the quotes' data sources (System/About.Ini [Config], one line a key) and
// the maker's company, telephone, copyright and web address (About.Ini [Maker]). One at a time,
// centred in the work area, closed when it loses the focus.
#pragma once

#include "platform/ui/form.h"

#include <memory>
#include <string>

class TBitBtn;
class TLabel;
class TPanel;
class TTongueBoxInterface;

class TFormAbout : public TForm {
public:
    explicit TFormAbout(TComponent* owner);
    ~TFormAbout() override;

    TPanel* PanelTop = nullptr;
    TLabel* Image1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label10 = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label5 = nullptr;
    TBitBtn* BitBtn1 = nullptr;

    void Label7Click(TComponent* sender);
    void BitBtn1Click(TComponent* sender);

    // Title, version and icon from the host; the caption from the title and the base caption.
    void ApplyAppProperty();
    void ApplyLanguage();
    void LoadAboutIni();
    // The web address the company name and the copyright line open (About.Ini [Maker] WebAddress).
    const std::string& WebAddress() const { return webAddress_; }

    // The data-source text: each line ended by a line feed, a tab and a blank.
    const std::string& SourcesText() const { return sources_; }

    // Centred in the desktop's work area and shown.
    void ShowCentred();

private:
    void FormCreate();
    void FormDestroy();
    void LayOut();
    void ShowSources(const std::string& text);

    std::unique_ptr<TTongueBoxInterface> tongue_;
    std::string baseCaption_;
    std::string webAddress_;
    std::string sources_;
};
