// A test host for the order settings dialog: the shared order root with TicketPrefs held, the
// real BookKeep and BrokerLink, the module frame attached; order forms that record the change
// notices BookKeep passes on to them.
#pragma once

#include "common/bindings/bookkeepinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/moduleframe.h"
#include "components/controls/pages.h"
#include "modules/ticketsetup/ordercfgsetup.h"
#include "platform/ui/application.h"
#include "testsupport/orderlinkfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace setuptest {

// A set-up file that shows every page, with more lines after it.
inline std::string AllPages(const std::string& more = std::string())
{
    std::string text = "[APLAYOUT]\n";
    for (int i = 1; i <= 15; ++i)
        text += "TabSheetShow" + std::to_string(i) + "=1\n";
    return text + more;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : std::string("<missing>");
}

// An order form registered with BookKeep that notes each change notice as
// "<wParam>:<kind>" with "/<grid>" when the record carries a number.
class NoticeForm {
public:
    explicit NoticeForm(const std::string& name)
    {
        form_ = CreateForm<TForm>();
        form_->SetName(name);
        form_->HookWindowProc([this](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
            if (msg == WM_BOOKKEEPSETUP && l) {
                const auto* record = reinterpret_cast<const TAG_MYCOPYDATA*>(l);
                std::string note = std::to_string(w) + ":" + std::to_string(record->Kind);
                if (record->ValueType == 3)
                    note += "/" + std::to_string(record->Number);
                heard.push_back(note);
            }
            result = 0;
            return false;
        });
        binding_ = std::make_unique<TBookKeepInterface>(form_, Application);
    }
    ~NoticeForm()
    {
        binding_->RemoveFormPtr(form_);
        binding_.reset();
        delete form_;
    }
    NoticeForm(const NoticeForm&) = delete;
    NoticeForm& operator=(const NoticeForm&) = delete;

    std::vector<std::string> heard;

private:
    TForm* form_ = nullptr;
    std::unique_ptr<TBookKeepInterface> binding_;
};

class SetupHost : public plat::test::OrderRootFixture {
protected:
    // The set-up file (none when empty), then the root with the order libraries and their
    // shipped defaults; withPrefs false leaves TicketPrefs out.
    void Open(const std::string& setupCfg, bool withPrefs = true)
    {
        if (!setupCfg.empty())
            Root.Write("CommonLib/OrderInitialSetup/SetupCfg.ini", setupCfg);
        setenv("XDG_CONFIG_HOME", (Root.Path() + "userconfig").c_str(), 1);
        for (const char* part :
             {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so", "CommonLib/TongueBox.so",
              "CommonLib/OrderInitialSetup/OrdConfig_d.ini", "CommonLib/OrderInitialSetup/OrderSetupList_d.ini",
              "CommonLib/OrderInitialSetup/OrderSetupItem_d.ini"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        if (withPrefs) {
            ASSERT_NO_FATAL_FAILURE(OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so"}));
        } else {
            ASSERT_NO_FATAL_FAILURE(OpenDeskHost({"CommonLib/DeskApi.so"}));
        }
        moduleframe::Attach();
        if (withPrefs) {
            ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        }
    }

    void TearDown() override
    {
        CloseDialog();
        Forms.clear();
        moduleframe::Detach();
        CloseDeskHost();
    }

    TOrderCfgSetup* NewDialog()
    {
        CloseDialog();
        Dialog = CreateForm<TOrderCfgSetup>(nullptr);
        return Dialog;
    }
    void CloseDialog()
    {
        if (Dialog)
            Dialog->Free();
        Dialog = nullptr;
    }

    // The page made active as a click on its tab makes it.
    void ShowPage(int page)
    {
        Dialog->PageControl1->SetActivePage(Dialog->Page(page));
        Dialog->PageControl1Change(Dialog->PageControl1);
    }

    std::string SetupFile(const char* name) const { return Root.Path() + "CommonLib/OrderInitialSetup/" + name; }

    TOrderCfgSetup* Dialog = nullptr;
    std::vector<std::unique_ptr<NoticeForm>> Forms;
};

} // namespace setuptest
