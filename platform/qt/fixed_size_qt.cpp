// A window of a fixed size never stays maximised.
//
// On X11 the window manager reads the fixed size from the window's size hints (minimum =
// maximum), and Qt's hints offer no maximise button; a maximised state that a window
// manager sets all the same is simply taken back.
//
// On Wayland without a compositor's own title bar (weston, GNOME), Qt 6.4 draws the title
// bar itself, with a maximise button on every window. Its click asks the compositor for the
// maximised state at once (xdg_toplevel.set_maximized); the compositor then configures the
// window at the screen's size, Qt acknowledges that state while it keeps the fixed size,
// and the compositor ends the connection with a protocol error. Qt's own way to take the
// state back sends nothing, since it compares with the state last configured. So the
// backend sends xdg_toplevel.unset_maximized itself, through the window's xdg_toplevel that
// Qt's native interface hands out, in the same batch of requests as Qt's set_maximized:
// the compositor reads both before it configures and has nothing to change. This is the one
// place where the backend uses Qt's platform interface (QPA) and speaks Wayland itself. It
// finds the Wayland client library's functions where Qt's Wayland plugin has loaded the
// library, rather than linking it: the program starts without loading it on X11, and a
// Wayland window is there only with the plugin.
#include "platform/qt/fixed_size_qt.h"

#include <cstdint>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QString>
#include <QWindow>

#include <dlfcn.h>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>

namespace plat::qt {

namespace {

// The request's number in the xdg_toplevel interface of the xdg-shell protocol (version 1
// and every later one).
constexpr std::uint32_t kXdgToplevelUnsetMaximized = 10;

// Returns the function of the Wayland client library with the name, as Qt's Wayland plugin
// has loaded the library, or null where it has not. (The plugin's libraries are its own,
// out of the process's global scope, so the library is asked for by its name.)
// The function is named by its type alone, so that nothing links to it.
template <class Function>
Function* Loaded(const char* name) {
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return nullptr;
    }
    void* function = dlsym(library, name);
    // The plugin keeps the library loaded; this handle only counted once more.
    dlclose(library);
    return reinterpret_cast<Function*>(function);
}

// Tells a Wayland compositor that the window is not to be maximised; elsewhere nothing.
void UnsetMaximizedOnWayland(QWindow& window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return;
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    void* toplevel =
        native != nullptr ? native->nativeResourceForWindow("xdg_toplevel", &window) : nullptr;
    auto* marshal = Loaded<decltype(wl_proxy_marshal_flags)>("wl_proxy_marshal_flags");
    auto* version = Loaded<decltype(wl_proxy_get_version)>("wl_proxy_get_version");
    if (toplevel == nullptr || marshal == nullptr || version == nullptr) {
        return;
    }
    auto* proxy = static_cast<wl_proxy*>(toplevel);
    marshal(proxy, kXdgToplevelUnsetMaximized, nullptr, version(proxy), 0);
}

// Whether nothing can resize the window.
bool HasFixedSize(const QWindow& window) {
    return window.minimumSize() == window.maximumSize();
}

void TakeBackMaximised(QWindow& window, Qt::WindowState state) {
    if (state != Qt::WindowMaximized || !HasFixedSize(window)) {
        return;
    }
    UnsetMaximizedOnWayland(window);
    window.setWindowStates(window.windowStates() & ~Qt::WindowMaximized);
}

// Watches every top-level window from the moment the window system has it. A window's size
// may be fixed only later (a message box fixes it as it shows), so the size is looked at
// when the maximised state comes.
class FixedSizeWindows final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto* window = qobject_cast<QWindow*>(object); window && window->isTopLevel()) {
                connect(window, &QWindow::windowStateChanged, window,
                        [window](Qt::WindowState state) { TakeBackMaximised(*window, state); });
            }
        }
        return false;
    }
};

}  // namespace

void KeepFixedSizeWindowsAtTheirSize() {
    QCoreApplication* application = QCoreApplication::instance();
    const QString name = QStringLiteral("fixedSizeWindows");
    if (application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    // Owned by the application, and gone with it.
    auto* filter = new FixedSizeWindows(application);
    filter->setObjectName(name);
    application->installEventFilter(filter);
}

}  // namespace plat::qt
