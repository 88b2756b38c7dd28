// Dialogs on the Win32 dialog manager. DialogBoxParamW builds the dialog from its template
// and runs the modal loop; one dialog procedure turns the messages that dialogs handle into
// the neutral messages of the map, and lets the dialog manager do the rest, as a dialog
// procedure returning FALSE does.
//
// A control that is drawn on outside painting (the chart) gets a canvas: a bitmap of its
// client size that every drawing context of the control paints into, and that the control
// shows for WM_PAINT and WM_PRINTCLIENT in place of its own face. Without it, the next
// repaint of the control would wipe out whatever was drawn on it. A canvas is made again
// when its control's size changes, as it does when the dialog goes to a screen of another
// resolution (WM_DPICHANGED); the dialog then tells its controls' drawing that resolution.
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/win32/dialog_win32.h"

#include "platform/platform_strings.h"
#include "platform/resources.h"
#include "platform/win32/dpi_win32.h"
#include "platform/win32/gdi_context_win32.h"
#include "platform/win32/gdi_guards_win32.h"
#include "platform/win32/unicode_win32.h"

namespace plat {

namespace {

using win32::GdiContext;
using win32::ScopedDC;
using win32::ScopedGdiObj;
using win32::ScopedGetDC;
using win32::ScopedPaintDC;
using win32::ScopedSelectObject;

constexpr wchar_t kCanvasProperty[] = L"plat.Canvas";

struct Canvas {
    HWND control = nullptr;  // null once the control is gone
    WNDPROC original = nullptr;
    ScopedGdiObj<HBITMAP> bitmap;
    SIZE size{};
};

void BlitCanvas(const Canvas& canvas, HDC target) {
    const ScopedDC memory(CreateCompatibleDC(target));
    if (!memory) {
        return;
    }
    const ScopedSelectObject bitmap(memory.get(), canvas.bitmap.get());
    BitBlt(target, 0, 0, canvas.size.cx, canvas.size.cy, memory.get(), 0, 0, SRCCOPY);
}

// Returns a white bitmap of the client's size for the control's canvas, compatible with the
// control's DC; null when GDI cannot make it (out of memory, or of GDI objects).
ScopedGdiObj<HBITMAP> WhiteBitmap(HWND control, const RECT& client) {
    const ScopedGetDC screen(control);
    ScopedGdiObj<HBITMAP> bitmap(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    const ScopedDC memory(CreateCompatibleDC(screen.get()));
    if (!bitmap || !memory) {
        return {};
    }
    const ScopedSelectObject selected(memory.get(), bitmap.get());
    ::FillRect(memory.get(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return bitmap;
}

LRESULT CALLBACK CanvasProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& canvas = *static_cast<Canvas*>(GetPropW(control, kCanvasProperty));
    switch (message) {
        case WM_ERASEBKGND:
            // The bitmap covers the whole client area.
            return 1;
        case WM_PAINT:
            if (wParam != 0) {
                BlitCanvas(canvas, reinterpret_cast<HDC>(wParam));
            } else {
                const ScopedPaintDC paint(control);
                BlitCanvas(canvas, paint.get());
            }
            return 0;
        case WM_PRINTCLIENT:
            BlitCanvas(canvas, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_NCDESTROY: {
            const WNDPROC original = canvas.original;
            SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            RemovePropW(control, kCanvasProperty);
            canvas.control = nullptr;
            return CallWindowProcW(original, control, message, wParam, lParam);
        }
        default:
            return CallWindowProcW(canvas.original, control, message, wParam, lParam);
    }
}

// A memory DC over a control's canvas, with the dialog's font selected, as a fresh window
// DC would have it; releasing it shows the result in the control at once.
class CanvasDC {
protected:
    CanvasDC(Canvas& canvas, HFONT font)
        : canvas_(canvas),
          memory_(CreateCompatibleDC(ScopedGetDC(canvas.control).get())),
          bitmap_(memory_.get(), canvas.bitmap.get()) {
        if (font != nullptr) {
            font_.emplace(memory_.get(), font);
        }
    }
    ~CanvasDC() {
        if (canvas_.control != nullptr && memory_) {
            const ScopedGetDC screen(canvas_.control);
            BitBlt(screen.get(), 0, 0, canvas_.size.cx, canvas_.size.cy, memory_.get(), 0, 0,
                   SRCCOPY);
        }
    }
    CanvasDC(const CanvasDC&) = delete;
    CanvasDC& operator=(const CanvasDC&) = delete;

    HDC memory() const { return memory_.get(); }

private:
    Canvas& canvas_;
    ScopedDC memory_;
    ScopedSelectObject bitmap_;
    std::optional<ScopedSelectObject> font_;
};

class CanvasContext final : private CanvasDC, public GdiContext {
public:
    CanvasContext(Canvas& canvas, HFONT font)
        : CanvasDC(canvas, font), GdiContext(memory(), win32::DashScale::Device) {}
};

class PaintContext final : private ScopedPaintDC, public GdiContext {
public:
    explicit PaintContext(HWND window)
        : ScopedPaintDC(window), GdiContext(ScopedPaintDC::get(), win32::DashScale::Device) {}
};

class SystemMenu final : public Menu {
public:
    explicit SystemMenu(HMENU menu) : menu_(menu) {}

    HMENU handle() const { return menu_; }
    void AppendSeparator() override { AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr); }
    void AppendItem(unsigned id, std::string_view utf8Text) override {
        AppendMenuW(menu_, MF_STRING, id, win32::Widen(utf8Text).c_str());
    }

private:
    HMENU menu_;
};

Rect ToRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Lifts an edit field's limit on typed and pasted text from the default 30 000 characters
// to the most an edit control holds, so that a field takes as long a text as on Linux.
BOOL CALLBACK LiftTextLimit(HWND child, LPARAM) {
    wchar_t className[8] = {};
    if (GetClassNameW(child, className, 8) > 0 && lstrcmpiW(className, L"Edit") == 0) {
        SendMessageW(child, EM_SETLIMITTEXT, 0, 0);
    }
    return TRUE;
}

}  // namespace

struct DialogImpl {
    DialogImpl() = default;
    DialogImpl(const DialogImpl&) = delete;
    DialogImpl& operator=(const DialogImpl&) = delete;

    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static HWND WindowOf(const Dialog& dialog) { return dialog.impl_->window; }

    INT_PTR Handle(Dialog& dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // Answers a message taken by the map: TRUE, with 0 as the message's result.
    INT_PTR Handled() const;
    Canvas* CanvasFor(int id);
    void ReleaseCanvases();
    // Returns the resolution the dialog is shown at.
    int DotsPerInch() const;
    // Takes the resolution of a screen the dialog went to (WM_DPICHANGED) and the rectangle
    // the system suggests for it; the chart is drawn again at it.
    void DotsPerInchChanged(int dotsPerInch, const RECT& suggested);

    HWND window = nullptr;
    // What the last WM_DPICHANGED said; until one comes, the window's own is asked for.
    std::optional<int> changedDotsPerInch;
    // Where the last system command came from, for its default handling.
    LPARAM sysCommandPosition = 0;
    std::unique_ptr<SystemMenu> systemMenu;
    std::map<int, Canvas> canvases;
};

INT_PTR CALLBACK DialogImpl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
    }
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (dialog == nullptr) {
        return FALSE;
    }
    DialogImpl& impl = *dialog->impl_;
    if (message == WM_INITDIALOG) {
        impl.window = window;
    }
    return impl.Handle(*dialog, message, wParam, lParam);
}

INT_PTR DialogImpl::Handle(Dialog& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageResult result;
    switch (message) {
        case WM_INITDIALOG:
            EnumChildWindows(window, &LiftTextLimit, 0);
            return dialog.OnInitDialog() ? TRUE : FALSE;
        case WM_SYSCOMMAND:
            sysCommandPosition = lParam;
            if (!dialog.Dispatch({MessageKind::SysCommand, static_cast<unsigned>(wParam)},
                                 result)) {
                return FALSE;
            }
            return Handled();
        case WM_PAINT:
            if (!dialog.Dispatch({MessageKind::Paint, 0}, result)) {
                return FALSE;
            }
            // A handler that painted nothing would otherwise get WM_PAINT again at once. Only
            // the dialog itself: without WS_CLIPCHILDREN a plain validation would take the
            // controls' areas too, and they would never paint.
            RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
            return Handled();
        case WM_QUERYDRAGICON:
            if (!dialog.Dispatch({MessageKind::QueryDragIcon, 0}, result)) {
                return FALSE;
            }
            return reinterpret_cast<INT_PTR>(result.icon.handle());
        case WM_ENDSESSION:
            // The session ends for certain only when wParam says so; the system ends the
            // process once every window has answered.
            if (wParam == FALSE || !dialog.Dispatch({MessageKind::EndSession, 0}, result)) {
                return FALSE;
            }
            return Handled();
        case WM_DESTROY:
            dialog.Dispatch({MessageKind::Destroy, 0}, result);
            // The dialog manager's own clean-up follows in any case.
            return FALSE;
        case win32::kWmDpiChanged:
            if (lParam != 0) {
                DotsPerInchChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            }
            // The dialog manager's own scaling, where the system has it, follows: the
            // controls laid out and their font made again for the new resolution.
            return FALSE;
        case WM_NCDESTROY:
            ReleaseCanvases();
            changedDotsPerInch.reset();
            systemMenu.reset();
            window = nullptr;
            return FALSE;
        case WM_COMMAND:
            // A click, or a menu or accelerator command; the notifications of edits and the
            // like are not commands.
            if (HIWORD(wParam) != BN_CLICKED && lParam != 0) {
                return FALSE;
            }
            if (!dialog.Dispatch({MessageKind::Command, LOWORD(wParam)}, result)) {
                return FALSE;
            }
            return Handled();
        default:
            return FALSE;
    }
}

INT_PTR DialogImpl::Handled() const {
    if (window != nullptr) {
        SetWindowLongPtrW(window, DWLP_MSGRESULT, 0);
    }
    return TRUE;
}

Canvas* DialogImpl::CanvasFor(int id) {
    const HWND control = GetDlgItem(window, id);
    if (control == nullptr) {
        return nullptr;
    }
    RECT client{};
    ::GetClientRect(control, &client);
    const auto found = canvases.find(id);
    Canvas* const kept =
        found != canvases.end() && found->second.control == control ? &found->second : nullptr;
    if (kept != nullptr && kept->size.cx == client.right && kept->size.cy == client.bottom) {
        return kept;
    }

    // Without a canvas the control keeps its own face, and there is no context to draw on;
    // a canvas whose control has changed size (a new resolution) keeps the old one until a
    // new one can be made.
    ScopedGdiObj<HBITMAP> bitmap = WhiteBitmap(control, client);
    if (!bitmap) {
        return kept;
    }
    Canvas& canvas = kept != nullptr ? *kept : canvases[id];
    canvas.bitmap = std::move(bitmap);
    canvas.size = {client.right, client.bottom};
    if (kept == nullptr) {
        canvas.control = control;
        canvas.original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
        SetPropW(control, kCanvasProperty, &canvas);
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CanvasProcedure));
    }
    InvalidateRect(control, nullptr, FALSE);
    return &canvas;
}

int DialogImpl::DotsPerInch() const {
    return changedDotsPerInch.value_or(window != nullptr ? win32::WindowDotsPerInch(window)
                                                         : kScreenDotsPerInch);
}

void DialogImpl::DotsPerInchChanged(int dotsPerInch, const RECT& suggested) {
    changedDotsPerInch = dotsPerInch;
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The paint that follows measures the chart again and draws it at the new resolution.
    InvalidateRect(window, nullptr, TRUE);
}

void DialogImpl::ReleaseCanvases() {
    canvases.clear();
}

Dialog::Dialog(int templateId, Dialog* parent)
    : templateId_(templateId), parent_(parent), impl_(std::make_unique<DialogImpl>()) {}

Dialog::~Dialog() = default;

int Dialog::DoModal() {
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_),
                                           win32::DialogWindow(OwnerFor(this)),
                                           &DialogImpl::Procedure, reinterpret_cast<LPARAM>(this));
    if (result != -1) {
        PostNcDestroy();
    }
    return static_cast<int>(result);
}

void Dialog::EndDialog(int result) {
    if (impl_->window != nullptr) {
        ::EndDialog(impl_->window, result);
    }
}

void Dialog::DefaultSysCommand(unsigned id) {
    DefWindowProcW(impl_->window, WM_SYSCOMMAND, id, impl_->sysCommandPosition);
}

// Validates what needs painting and paints nothing, as a window without painting of its own.
void Dialog::DefaultPaint() {
    const ScopedPaintDC paint(impl_->window);
}

// The dialog manager cleans up after the handler returns.
void Dialog::DefaultDestroy() {}

Menu* Dialog::GetSystemMenu() {
    const HMENU menu = ::GetSystemMenu(impl_->window, FALSE);
    if (menu == nullptr) {
        return nullptr;
    }
    if (!impl_->systemMenu || impl_->systemMenu->handle() != menu) {
        impl_->systemMenu = std::make_unique<SystemMenu>(menu);
    }
    return impl_->systemMenu.get();
}

void Dialog::SetIcon(const Icon& icon, bool big) {
    SendMessageW(impl_->window, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                 reinterpret_cast<LPARAM>(icon.handle()));
}

bool Dialog::IsIconic() const {
    return impl_->window != nullptr && ::IsIconic(impl_->window);
}

Rect Dialog::GetClientRect() const {
    RECT client{};
    ::GetClientRect(impl_->window, &client);
    return ToRect(client);
}

std::unique_ptr<DrawContext> Dialog::BeginPaint() {
    return std::make_unique<PaintContext>(impl_->window);
}

void Dialog::SendIconEraseBackground(DrawContext& dc) {
    SendMessageW(impl_->window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(win32::HandleOf(dc)),
                 0);
}

std::string Dialog::GetItemText(int id) const {
    const HWND item = GetDlgItem(impl_->window, id);
    if (item == nullptr) {
        return {};
    }
    const int length = GetWindowTextLengthW(item);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const UINT copied = GetDlgItemTextW(impl_->window, id, text.data(), length + 1);
    text.resize(copied);
    return win32::Narrow(text);
}

void Dialog::SetItemText(int id, std::string_view utf8) {
    SetDlgItemTextW(impl_->window, id, win32::Widen(utf8).c_str());
}

void Dialog::FocusItem(int id) {
    const HWND item = GetDlgItem(impl_->window, id);
    if (item == nullptr) {
        return;
    }
    SetFocus(item);
    if (SendMessageW(item, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageW(item, EM_SETSEL, 0, -1);
    }
}

void Dialog::ShowMessage(std::string_view utf8) {
    MessageBoxW(impl_->window, win32::Widen(utf8).c_str(),
                win32::Widen(PlatformText(IDS_PLAT_MESSAGE_TITLE)).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

// Windows' screen readers name a control from the dialog itself: its own text, or for a
// field the static text just before it in the template. Setting a name or a description
// of the program's own takes the accessibility COM interfaces (IAccPropServices), which
// this backend does not bring in.
void Dialog::SetItemAccessibleName(int, std::string_view) {}
void Dialog::SetItemAccessibleDescription(int, std::string_view) {}

Rect Dialog::ControlClientRect(int id) const {
    RECT client{};
    if (const HWND control = GetDlgItem(impl_->window, id)) {
        ::GetClientRect(control, &client);
    }
    return ToRect(client);
}

int Dialog::ControlDotsPerInch(int) const {
    // A dialog's controls are shown at the dialog's resolution.
    return impl_->DotsPerInch();
}

std::unique_ptr<DrawContext> Dialog::ControlDC(int id) {
    Canvas* canvas = impl_->CanvasFor(id);
    if (canvas == nullptr) {
        return nullptr;
    }
    const auto font = reinterpret_cast<HFONT>(SendMessageW(impl_->window, WM_GETFONT, 0, 0));
    auto context = std::make_unique<CanvasContext>(*canvas, font);
    if (context->Handle() == nullptr) {
        return nullptr;
    }
    return context;
}

HWND win32::DialogWindow(const Dialog& dialog) {
    return DialogImpl::WindowOf(dialog);
}

}  // namespace plat
