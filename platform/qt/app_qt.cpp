#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include "platform/app.h"

namespace plat {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Qt's styles draw every control in their own three-dimensional look; there is nothing to
// switch on.
void Application::Enable3dControls() {}

// Qt hands the name to the window system: the Wayland application id, and on X11 the
// properties by which desktops find a window's entry.
void Application::SetDesktopEntry(std::string_view id) {
    QGuiApplication::setDesktopFileName(FromUtf8(id));
}

// Qt's own texts come from its translation of qtbase, where the distribution installs it
// (on Debian the package qt6-translations-l10n). The translator lives as long as the
// application, which owns it.
void Application::SetInterfaceLanguage(std::string_view language) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_") + FromUtf8(language),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace plat
