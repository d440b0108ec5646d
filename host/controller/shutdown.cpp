/*
 * Settles what happens to the frames when one of them, or the whole program, is to close.
 * FrameCloseRequest deletes a frame while others remain, and for the last one asks the user before
 * it closes the controller. BringOpenDialogsForward blocks that question while a dialog is open,
 * and SaveAndCloseFrames does the saving and deleting. Message boxes run in the middle of this, so
 * state is guarded against changes made while they wait.
 */
#include "host/controller/shutdown.h"

#include "host/base/hostmessages.h"
#include "host/base/langtext.h"
#include "host/base/savereport.h"
#include "host/base/systemparam.h"
#include "host/controller/formcontroller.h"
#include "host/frames/hostframes.h"
#include "host/services/messageinterface.h"
#include "host/services/popupviews.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <vector>

bool BringOpenDialogsForward(TFormController& controller)
{
    const HWND app = Application->Handle();
    const HWND main = controller.Handle();
    // A dialog may be deleted while the warning below is up; its QPointer then turns null and the
    // dialog is skipped.
    std::vector<QPointer<QWidget>> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
            const QWidget* owner = dialog->parentWidget();
            // Dialogs without a parent count as the application's own. One that belongs to another
            // window is left out and does not hold up the close.
            if (!owner || owner == &controller)
                dialogs.push_back(dialog);
        }
    std::vector<int> boxes;
    for (const plat::MessageBoxInfo& box : plat::OpenMessageBoxes())
        if (box.owner == app || box.owner == main)
            boxes.push_back(box.id);
    if (dialogs.empty() && boxes.empty())
        return false;
    const std::string text = FillText(LangText(shutdowntext::DialogsOpen), {Application->Title()});
    const std::string caption = LangText(shutdowntext::CloseTitle);
    ::MessageBox(0, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
    for (const QPointer<QWidget>& dialog : dialogs)
        if (dialog) {
            dialog->raise();
            dialog->activateWindow();
        }
    for (int id : boxes)
        plat::RaiseMessageBox(id);
    return true;
}

void FrameCloseRequest(TFormController& controller, THostFrames& frames, TForm* frame)
{
    if (!frame || !frames.IsFrame(frame))
        return;
    // With this setting, closing any frame means closing the program, however many frames are
    // open.
    if (controller.SystemParam().ExitWhenAnyMDIFormClose != 0) {
        controller.Close(); // asks the program's close question when ConfirmOnClose is set
        return;
    }
    // Of three frames, one goes without a question; only the last gets as far as the question
    // below.
    if (frames.FrameCount() > 1) {
        frames.DeleteFrame(frame);
        return;
    }
    if (controller.CloseQueryBusy)
        return; // the question is already open: this request gets no answer
    // Stays set while the warning or the question is up, because another close request can arrive
    // during that time.
    controller.CloseQueryBusy = true;
    bool accepted = false;
    // An open dialog counts as a no: accepted stays false and the frame is told so with a last
    // parameter of 0, against 1 for a yes.
    if (!BringOpenDialogsForward(controller)) {
        const std::string question = FillText(LangText(shutdowntext::CloseQuestion), {Application->Title()});
        const std::string caption = LangText(shutdowntext::CloseTitle);
        accepted = ::MessageBox(0, question.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) == IDYES;
    }
    controller.CloseQueryBusy = false;
    if (!accepted) {
        ::SendMessage(frame->Handle(), HM_FRAMECLOSE, 0, 0);
        return;
    }
    ::SendMessage(frame->Handle(), HM_FRAMECLOSE, 0, 1);
    // The user has just agreed, so Close must not ask a second time.
    controller.ConfirmOnClose = false;
    controller.Close();
}

void SaveAndCloseFrames(TFormController& controller, THostFrames& frames, bool saveFrames, bool savePopupViews)
{
    // A file that cannot be read or written is told and the close goes on: every frame goes.
    controller.ShowStatus(LangText(shutdowntext::SavingFrames));
    const std::string frameInfo = controller.SystemParam().RootPath("MultiFrame/FrameInfo.ini");
    // This has to come before the loop, which leaves no frames to save.
    if (saveFrames)
        SaveHostFile(frameInfo, [&frames] { frames.SaveFrames(); });
    // The first frame is taken each time because the list shrinks with every deletion. The loop
    // relies on DeleteFrame lowering the count.
    while (frames.FrameCount() > 0) {
        TForm* frame = frames.Frame(0);
        SaveHostFile(frameInfo, [&frames, frame] { frames.DeleteFrame(frame); });
    }
    controller.ShowStatus(LangText(shutdowntext::SavingPopupViews));
    if (!savePopupViews)
        return;
    // Without the services or their runner there is nothing to save from, and the step is left
    // out.
    if (TMessageInterface* services = controller.Services(); services && services->Runner())
        SaveHostFile(controller.PopupViewsFile(),
                     [&] { SavePopupViews(*services->Runner(), controller.PopupViewsFile(), &controller); });
}
