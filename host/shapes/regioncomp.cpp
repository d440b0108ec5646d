/*
 * Turns region scripts into regions, keeps them up to date and lets window hooks be taken off a
 * form and put back. SetRegion is the centre: loading, a size change, a changed or renamed outside
 * shape and Activate all lead to it, and it evaluates the script against the form's geometry and
 * the chain of outside shapes. TFormRegion then makes the result the form's mask. TFRManager wraps
 * a change of the form's style in Deactivate and Activate, which must be called in pairs.
 */
#include "host/shapes/regioncomp.h"

#include "host/shapes/captiontext.h"
#include "host/shapes/externalregion.h"
#include "host/shapes/regionmetrics.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <exception>

namespace {

// Handles a message, then passes it on even when the handling failed, so that the older
// procedures still see it; the failure is raised afterwards.
template <class F>
void HandleThenPassOn(TMessage& m, F&& handle, const std::function<void(TMessage&)>& callDefault)
{
    try {
        handle();
    } catch (...) {
        callDefault(m);
        throw;
    }
    // Stands outside the try, so that an exception from callDefault itself doesn't pass the
    // message on twice.
    callDefault(m);
}

// Every occurrence of `from` (found without regard to case) replaced by `to`, left to right,
// going on after each inserted text.
std::string ReplaceIgnoringCase(const std::string& text, const std::string& from, const std::string& to)
{
    // Positions found in the upper-case copy are used in the original text, so RegionUpperCase
    // must keep each character in its place. The searched text must not be empty: it would be
    // found at pos again and again without end, which ExternalRenamed rules out. Replacing "a" by
    // "aa" turns "a,A" into "aa,aa".
    const std::string upperText = RegionUpperCase(text);
    const std::string upperFrom = RegionUpperCase(from);
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = upperText.find(upperFrom, pos);
        if (hit == std::string::npos) {
            out.append(text, pos, std::string::npos);
            return out;
        }
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
}

} // namespace

// Returns the owner so that it can be checked inside an initialiser list, before any hook is set.
// A null owner fails the cast and throws too.
TComponent* RequireFormOwner(TComponent* owner, const char* className)
{
    if (!dynamic_cast<TForm*>(owner))
        throw EOwnerMustBeForm(std::string("The owner of ") + className + " component must be the TForm descendant");
    return owner;
}

void NotifyRegionComponents(TComponent* owner, TComponent* component, TOperation operation)
{
    if (!owner)
        return;
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (auto* rc = dynamic_cast<TRegionComp*>(c))
            rc->ChainNotification(component, operation);
        else if (auto* shape = dynamic_cast<TExternalRegion*>(c))
            shape->ChainNotification(component, operation);
    }
}

// ---- TRegionComp ----

TRegionComp::TRegionComp(TComponent* owner, const char* className)
    : TComponent(RequireFormOwner(owner, className)), hook_(this, [this](TMessage& m) { HookWndProc(m); })
{
    HookOwner();
    NotifyRegionComponents(Owner(), this, opInsert);
}

TRegionComp::~TRegionComp()
{
    UnhookOwner();
}

void TRegionComp::Loaded()
{
    SetRegion(region_);
}

void TRegionComp::SetRegion(const std::string& script)
{
    // The script is kept even when its evaluation fails, so a later size or shape change tries it
    // again.
    region_ = script;
    try {
        if (CreateRegion())
            RegionCreated();
    } catch (...) {
        // Shapes found missing before the error are still reported, then the error goes on to the
        // caller.
        ReportMissingShapes();
        throw;
    }
    ReportMissingShapes();
}

bool TRegionComp::CreateRegion()
{
    // The old region goes first, so neither an empty script nor a failed evaluation leaves it
    // behind. An empty script counts as success with no region; failure leaves this method as an
    // exception.
    rgn_.reset();
    missing_.clear();
    if (region_.empty())
        return true;
    const TForm* form = OwnerForm();
    const TRegionGeometry geometry = RegionGeometryOf(form, DesignOriginOf(FormBorderStyleOf(form), Designing()));
    const auto lookup = [this](const std::string& upperName) {
        TExternalShape found;
        // The first shape in the chain with the name wins. The script's name arrives in upper
        // case, so only the shape's own name is converted.
        for (TExternalRegion* shape = firstExternal_; shape; shape = shape->Next()) {
            if (RegionUpperCase(shape->Name()) != upperName)
                continue;
            found.found = true;
            found.region = shape->GetRgn();
            const QPoint size = shape->RgnSize();
            found.width = size.x();
            found.height = size.y();
            break;
        }
        return found;
    };
    const auto missing = [this](const std::string& upperName) {
        // A name used several times in the script is reported once.
        if (std::find(missing_.begin(), missing_.end(), upperName) == missing_.end())
            missing_.push_back(upperName);
    };
    // A failed evaluation leaves the component without a region.
    rgn_ = EvaluateRegionScript(region_, geometry, lookup, missing);
    return true;
}

void TRegionComp::ReportMissingShapes()
{
    // The message box handles events while it is open, and these can lead to SetRegion again;
    // reporting_ keeps that inner call from opening a second box.
    if (missing_.empty() || reporting_)
        return;
    std::string text;
    for (const std::string& name : missing_) {
        if (!text.empty())
            text += "\n";
        text += "External region " + name + " not found";
    }
    // Emptied before the box opens, because an inner evaluation may collect names of its own
    // meanwhile.
    missing_.clear();
    reporting_ = true;
    const TForm* form = OwnerForm();
    MessageBox(form ? form->Handle() : 0, text.c_str(), Application->Title().c_str(), MB_OK);
    reporting_ = false;
}

TExternalRegion* TRegionComp::FormShape(LPARAM lParam) const
{
    // Only a shape of this form says so; any other sender of these numbers is not one.
    const TComponent* form = Owner();
    // The number is only compared with the addresses of the form's own components and is not used
    // as a pointer, so any value can be passed in.
    for (int i = 0; form && i < form->ComponentCount(); ++i) {
        auto* shape = dynamic_cast<TExternalRegion*>(form->Components(i));
        if (shape && reinterpret_cast<LPARAM>(shape) == lParam)
            return shape;
    }
    return nullptr;
}

void TRegionComp::HookWndProc(TMessage& m)
{
    TExternalRegion* shape =
        m.Msg == WM_EXTREGION_CHANGED || m.Msg == WM_EXTREGION_NEWNAME ? FormShape(m.LParam) : nullptr;
    switch (m.Msg) {
    case WM_EXTREGION_CHANGED:
        HandleThenPassOn(
            m, [&] { ExternalChanged(shape); }, [this](TMessage& msg) { CallDefault(msg); });
        return;
    case WM_EXTREGION_NEWNAME:
        HandleThenPassOn(
            m, [&] { ExternalRenamed(shape); }, [this](TMessage& msg) { CallDefault(msg); });
        return;
    default:
        CallDefault(m);
        return;
    }
}

void TRegionComp::ExternalChanged(TExternalRegion* shape)
{
    // A plain text search: a name that is part of a longer word also matches, which costs no more
    // than an extra evaluation.
    if (shape && RegionUpperCase(region_).find(RegionUpperCase(shape->Name())) != std::string::npos)
        SetRegion(region_);
}

void TRegionComp::ExternalRenamed(TExternalRegion* shape)
{
    if (!shape || shape->PreviousName().empty())
        return;
    // Relies on the shape already having its new name and still knowing the previous one. The
    // script is evaluated even if the name did not occur in it.
    SetRegion(ReplaceIgnoringCase(region_, shape->PreviousName(), shape->Name()));
}

void TRegionComp::Activate()
{
    HookOwner();
    // Messages that came while the hook was off were missed, so the region is built afresh from
    // the form's present geometry.
    SetRegion(region_);
}

void TRegionComp::Deactivate()
{
    UnhookOwner();
}

int TRegionComp::GetXOrigin() const
{
    // Worked out from the form's present border style at each call, like the three getters below,
    // so no stored value can go stale.
    return DesignOriginOf(FormBorderStyleOf(OwnerForm()), Designing()).XOrigin;
}

int TRegionComp::GetYOrigin() const
{
    return DesignOriginOf(FormBorderStyleOf(OwnerForm()), Designing()).YOrigin;
}

int TRegionComp::DesignWidth() const
{
    return DesignOriginOf(FormBorderStyleOf(OwnerForm()), Designing()).Width;
}

int TRegionComp::DesignHeight() const
{
    return DesignOriginOf(FormBorderStyleOf(OwnerForm()), Designing()).Height;
}

// Only the head of the chain is kept here; the shapes link themselves through Next. On removal the
// shape's Next must still be valid: with A before B, removing A makes B the head, while removing B
// changes nothing here.
void TRegionComp::ChainNotification(TComponent* component, TOperation operation)
{
    auto* shape = dynamic_cast<TExternalRegion*>(component);
    if (!shape)
        return;
    if (operation == opInsert) {
        if (!firstExternal_)
            firstExternal_ = shape;
    } else if (shape == firstExternal_) {
        firstExternal_ = shape->Next();
    }
}

// ---- TFormRegion ----

TFormRegion::TFormRegion(TComponent* owner)
    : TRegionComp(RequireNoOther<TFormRegion>(owner, "Only one TFormRegion component on a form is allowed"),
                  "TFormRegion")
{
}

TFormRegion::~TFormRegion()
{
    // Unhooks while this class's HookWndProc is still in place. The base destructor calls
    // UnhookOwner again, so a second call must do no harm.
    UnhookOwner();
    DoDestroy();
}

void TFormRegion::RegionCreated()
{
    TForm* form = OwnerForm();
    // In design mode the form gets no mask and keeps its full outline.
    if (Designing() || !form || !RegionData())
        return;
    const QRegion& region = *RegionData();
    // An empty region leaves nothing of the window to see, as the window system has it; an
    // empty mask would show all of it instead.
    form->setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region.translated(WindowToClientOffset(form)));
}

void TFormRegion::DoDestroy()
{
    // The hatch of design mode is all there is to take away.
}

void TFormRegion::HookWndProc(TMessage& m)
{
    if (!Owner())
        return;
    switch (m.Msg) {
    case WM_SIZE: {
        // The handler gets a copy that it may change, and SetRegion stores the outcome. Even an
        // unchanged script is evaluated again, since its coordinates depend on the form's size.
        std::string script = Region();
        HandleThenPassOn(
            m,
            [&] {
                if (OnSizeChanged)
                    OnSizeChanged(this, script);
                SetRegion(script);
            },
            [this](TMessage& msg) { TRegionComp::HookWndProc(msg); });
        return;
    }
    case WM_NCHITTEST:
        // The older procedures answer first, as only their HTCLIENT is turned into HTCAPTION. A
        // press inside the form then counts as one on the caption and moves the window; other
        // answers stay as they are.
        CallDefault(m);
        if (!Designing() && clientDrag_ && m.Result == 1 /* HTCLIENT */)
            m.Result = 2; // HTCAPTION
        return;
    default:
        TRegionComp::HookWndProc(m);
        return;
    }
}

// ---- THandlingControl ----

THandlingControl::THandlingControl(TComponent* owner, QWidget* parent, const char* className)
    : QWidget(parent ? parent : dynamic_cast<TForm*>(owner)),
      TComponent(RequireFormOwner(owner, className)),
      hook_(this, [this](TMessage& m) { HookWndProc(m); })
{
    // Visible unless hidden, as controls placed on a form are.
    show();
    HookOwner();
}

THandlingControl::~THandlingControl()
{
    UnhookOwner();
}

void THandlingControl::HookWndProc(TMessage& m)
{
    // An override has to call CallDefault itself, or the older procedures don't get the message.
    CallDefault(m);
}

void THandlingControl::Activate()
{
    HookOwner();
}

void THandlingControl::Deactivate()
{
    UnhookOwner();
}

// ---- TFRManager ----

TFRManager::TFRManager(TComponent* owner)
    : TComponent(RequireNoOther<TFRManager>(RequireFormOwner(owner, "TFRManager"),
                                            "Only one TFRManager component on a form is allowed"))
{
}

void TFRManager::Deactivate()
{
    // Calls nest, and only the outermost pair acts: two Deactivate calls raise depth_ to 2 and
    // unhook once, and the second Activate, back at 0, hooks again.
    if (depth_++ != 0)
        return;
    TComponent* form = Owner();
    // Runs from the last component to the first, the reverse of Activate, so hooks set in
    // component order come off newest first.
    for (int i = form ? form->ComponentCount() - 1 : -1; i >= 0; --i) {
        TComponent* c = form->Components(i);
        if (auto* rc = dynamic_cast<TRegionComp*>(c))
            rc->Deactivate();
        else if (auto* hc = dynamic_cast<THandlingControl*>(c))
            hc->Deactivate();
        else if (auto* ct = dynamic_cast<TCaptionText*>(c))
            ct->Deactivate();
    }
}

void TFRManager::Activate()
{
    // An Activate without a matching Deactivate is ignored and leaves the count at zero.
    if (depth_ <= 0 || --depth_ != 0)
        return;
    std::exception_ptr first;
    TComponent* form = Owner();
    for (int i = 0; form && i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        try {
            if (auto* rc = dynamic_cast<TRegionComp*>(c))
                rc->Activate();
            else if (auto* hc = dynamic_cast<THandlingControl*>(c))
                hc->Activate();
            else if (auto* ct = dynamic_cast<TCaptionText*>(c))
                ct->Activate();
        } catch (...) {
            // One failing script must not leave the remaining components unhooked, so the loop
            // goes on and the first error is raised at the end; later ones are dropped.
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void TFRManager::StayOnTop(bool on)
{
    auto* form = dynamic_cast<TForm*>(Owner());
    Deactivate();
    try {
        if (form)
            form->SetFormStyle(on ? fsStayOnTop : fsNormal);
    } catch (...) {
        // Keeps the depth count balanced when the style change fails. The normal call stands
        // outside the try, so that its own exception doesn't lead to a second Activate.
        Activate();
        throw;
    }
    Activate();
}
