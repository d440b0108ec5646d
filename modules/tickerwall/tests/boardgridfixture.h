// The board grid form in a fixture: a temporary application root with the field dictionary's
// column sets, a frame form that owns the grid form, one title per board kind the test names,
// and a recorder that answers the message boxes of the outside libraries that are not there.
#pragma once

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/shared/tickerwalltitle.h"

#include "platform/core/list.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace boardgrid {

inline std::filesystem::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return std::filesystem::path(libs ? libs : "libs").parent_path();
}

inline const char* kFieldDefine = "[PROFILE]\nYItemCount=3\nYItem000=NAME\nYItem001=LAST\nYItem002=VOLUME\n"
                                  "[INDUSTRY]\nYItemCount=6\nYItem000=NAME\nYItem001=LAST\nYItem002=NET\n"
                                  "YItem003=VOLUME\nYItem004=SIZE\nYItem005=BID\n";

// A frame stand-in that keeps what the grid form sends it.
struct FrameStandIn : TForm {
    std::vector<std::pair<UINT, WPARAM>> got;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        got.emplace_back(msg, wParam);
        return TForm::WndProc(msg, wParam, lParam);
    }
};

inline TBoardTitle MakeTitle(const char* name, const char* kindName, int kind, int index)
{
    TBoardTitle t;
    std::strncpy(t.BoardName, name, sizeof t.BoardName - 1);
    std::strncpy(t.cName, name, sizeof t.cName - 1);
    std::strncpy(t.cWhichKind, kindName, sizeof t.cWhichKind - 1);
    t.Kind = kind;
    t.iIndex = index;
    return t;
}

struct GridForm {
    std::unique_ptr<FrameStandIn> frame;
    TFormCateData* form = nullptr;
    TList titleList;
    std::vector<std::unique_ptr<TBoardTitle>> titles;

    // Creates the frame and the form (the form's creation runs at once).
    template <typename Form = TFormCateData>
    Form* Create(int width = 640, int height = 300)
    {
        frame = std::make_unique<FrameStandIn>();
        frame->resize(width, height);
        auto* f = new Form(frame.get());
        f->SetParent(frame.get());
        f->SetBounds(0, 0, width, height);
        f->MDIChildCreate();
        frame->show();
        form = f;
        return f;
    }
    TBoardTitle* AddTitle(const char* name, const char* kindName, int kind)
    {
        titles.push_back(std::make_unique<TBoardTitle>(MakeTitle(name, kindName, kind, int(titles.size()))));
        titleList.Add(titles.back().get());
        form->SetUserColumnSets(&titleList);
        return titles.back().get();
    }
    void Build(TBoardTitle* title)
    {
        form->AdvColumnGrid1->SetTag(title->Kind);
        form->BuildBoard(title);
    }
    // The form and its frame go (before the quote library does).
    void Reset()
    {
        delete form;
        form = nullptr;
        frame.reset();
    }
    ~GridForm() { Reset(); }
};

} // namespace boardgrid
