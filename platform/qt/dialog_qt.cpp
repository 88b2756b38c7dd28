// Dialogs on Qt: the backend's half of plat::Dialog over a running dialog's window
// (dialog_window_qt.cpp) and its controls (controls_qt.cpp), the drawing contexts on the
// dialog and on its chart frame, and the message boxes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPointer>

#include "platform/dialog.h"
#include "platform/platform_strings.h"
#include "platform/qt/dialog_impl_qt.h"
#include "platform/qt/drawing_qt.h"
#include "platform/qt/fixed_size_qt.h"
#include "platform/qt/resources_qt.h"
#include "platform/qt/session_qt.h"
#include "platform/resources.h"

namespace plat {

using namespace qt;

namespace {

constexpr unsigned kScCommandMask = 0xFFF0;

Color ToColor(const QColor& color) {
    return Color{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                 static_cast<std::uint8_t>(color.blue())};
}

struct PainterOwner {
    QPainter ownPainter;
};

// A drawing context with a painter of its own, begun on the device when the context first
// draws (with no device it draws nothing), and ended when the context is released. A chart
// control's image is made only then: a paint that only measures the chart makes none.
class OwnedPainterDC final : private PainterOwner, public PainterContext {
public:
    OwnedPainterDC(std::function<QPaintDevice*()> device, const QFont& font,
                   TextCache* texts = nullptr, std::function<void()> released = {})
        : PainterContext(ownPainter, kScreenDotsPerInch, texts),
          device_(std::move(device)),
          font_(font),
          released_(std::move(released)) {}

    ~OwnedPainterDC() override {
        if (ownPainter.isActive()) {
            ownPainter.end();
        }
        if (released_) {
            released_();
        }
    }

protected:
    bool PainterReady() override {
        if (device_) {
            QPaintDevice* device = std::exchange(device_, nullptr)();
            if (device != nullptr && ownPainter.begin(device)) {
                ownPainter.setFont(font_);
            }
        }
        return ownPainter.isActive();
    }

private:
    std::function<QPaintDevice*()> device_;  // until the painter has begun
    QFont font_;
    std::function<void()> released_;
};

}  // namespace

Dialog::Dialog(int templateId, Dialog* parent)
    : templateId_(templateId), parent_(parent), impl_(std::make_unique<DialogImpl>(*this)) {}

Dialog::~Dialog() = default;

int Dialog::DoModal() {
    return impl_->Run();
}

void Dialog::EndDialog(int result) {
    impl_->End(result);
}

void Dialog::DefaultSysCommand(unsigned id) {
    if (!impl_->window) {
        return;
    }
    switch (id & kScCommandMask) {
        case kScClose:
            impl_->Command(kIdCancel);
            break;
        case kScMinimize:
            DialogImpl::WindowOf(this)->showMinimized();
            break;
        default:
            // Moving and the rest are the window manager's.
            break;
    }
}

// Qt has erased the background before the paint event; nothing is left to do.
void Dialog::DefaultPaint() {}

// Nothing of the window needs undoing before Qt deletes it.
void Dialog::DefaultDestroy() {}

Menu* Dialog::GetSystemMenu() {
    return impl_->SystemMenuOfWindow();
}

void Dialog::SetIcon(const Icon& icon, bool) {
    // One QIcon carries every size, so the big and the small icon are the same: the one the
    // desktop shows for windows.
    if (QWidget* window = DialogImpl::WindowOf(this); window != nullptr && !icon.IsNull()) {
        window->setWindowIcon(*ToWindowQIcon(icon));
    }
}

bool Dialog::IsIconic() const {
    const QWidget* window = DialogImpl::WindowOf(this);
    return window != nullptr && window->isMinimized();
}

Rect Dialog::GetClientRect() const {
    const QWidget* window = DialogImpl::WindowOf(this);
    if (window == nullptr) {
        return {};
    }
    return Rect{0, 0, window->width(), window->height()};
}

std::unique_ptr<DrawContext> Dialog::BeginPaint() {
    // Outside a paint event there is nothing to paint, as with GDI's BeginPaint outside
    // WM_PAINT: the context draws nothing.
    QWidget* device = impl_->painting ? DialogImpl::WindowOf(this) : nullptr;
    return std::make_unique<OwnedPainterDC>([device] { return device; }, impl_->font);
}

void Dialog::SendIconEraseBackground(DrawContext& dc) {
    if (const QWidget* window = DialogImpl::WindowOf(this)) {
        dc.FillRect(GetClientRect(), ToColor(window->palette().color(QPalette::Window)));
    }
}

std::string Dialog::GetItemText(int id) const {
    const ControlSlot* slot = impl_->Find(id);
    return slot != nullptr ? ControlText(*slot) : std::string();
}

void Dialog::SetItemText(int id, std::string_view utf8) {
    if (ControlSlot* slot = impl_->Find(id)) {
        SetControlText(*slot, utf8);
    }
}

void Dialog::FocusItem(int id) {
    if (const ControlSlot* slot = impl_->Find(id)) {
        impl_->Focus(*slot);
    }
}

void Dialog::ShowMessage(std::string_view utf8) {
    // The desktop is going away: nobody is left to answer a box.
    if (SessionHasEnded()) {
        return;
    }
    // Over the dialog, or over the window it would be modal over while it is not running.
    QWidget* owner = DialogImpl::WindowOf(impl_->window ? this : OwnerFor(this));
    KeepFixedSizeWindowsAtTheirSize();
    QMessageBox box(QMessageBox::Warning, FromUtf8(PlatformText(IDS_PLAT_MESSAGE_TITLE)),
                    FromUtf8(utf8), QMessageBox::Ok, owner);
    box.exec();
    // As on Windows, the owner is active again when the box has gone, so the focus that
    // the caller sets next is the keyboard's, even where no window manager hands it back.
    if (owner != nullptr) {
        owner->activateWindow();
    }
}

void Dialog::SetItemAccessibleName(int id, std::string_view utf8) {
    if (const ControlSlot* slot = impl_->Find(id)) {
        slot->widget->setAccessibleName(FromUtf8(utf8));
    }
}

void Dialog::SetItemAccessibleDescription(int id, std::string_view utf8) {
    if (const ControlSlot* slot = impl_->Find(id)) {
        slot->widget->setAccessibleDescription(FromUtf8(utf8));
    }
}

Rect Dialog::ControlClientRect(int id) const {
    const ControlSlot* slot = impl_->Find(id);
    if (slot == nullptr) {
        return {};
    }
    const QSize size =
        slot->Image() != nullptr ? slot->Image()->imageSize() : slot->widget->contentsRect().size();
    return Rect{0, 0, size.width(), size.height()};
}

int Dialog::ControlDotsPerInch(int id) const {
    const ControlSlot* slot = impl_->Find(id);
    return slot != nullptr ? DotsPerInchOf(*slot->widget) : kScreenDotsPerInch;
}

std::unique_ptr<DrawContext> Dialog::ControlDC(int id) {
    const ControlSlot* slot = impl_->Find(id);
    if (slot == nullptr || slot->Image() == nullptr) {
        return nullptr;
    }
    QPointer<ImageControl> control = slot->Image();
    auto released = [control] {
        if (control) {
            control->update();
        }
    };
    auto image = [control]() -> QPaintDevice* { return control ? &control->image() : nullptr; };
    return std::make_unique<OwnedPainterDC>(image, impl_->font, &control->texts(),
                                            std::move(released));
}

}  // namespace plat
