// Resources on Qt: the resource script and the files it names are embedded in the program;
// the script is parsed once, and each icon is decoded once and kept for the process.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "platform/qt/resources_qt.h"
#include "platform/resources.h"
#include "res/embedded.h"

namespace plat {

namespace {

constexpr std::string_view kScriptName = "kalvinty.rc";

// The script names its files relative to itself; they are embedded by their base names.
std::optional<std::string_view> Embedded(std::string_view name) {
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    return kalvinty::res::EmbeddedFile(name);
}

std::optional<std::string> ReadInclude(std::string_view name) {
    if (const std::optional<std::string_view> text = Embedded(name)) {
        return std::string(*text);
    }
    return std::nullopt;
}

// Every image of an .ico file, one size each; Qt's ico plugin reads them.
QIcon DecodeIcon(std::string_view data) {
    QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QIcon icon;
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QImage image = reader.read();
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

// The decoded icons, whose addresses the icon handles are. Their pixmaps must go before
// the application does, so they are released when it is destroyed.
std::map<int, QIcon>& Icons() {
    static std::map<int, QIcon> icons;
    return icons;
}

void ReleaseIcons() {
    Icons().clear();
}

}  // namespace

const rc::Script& qt::ResourceScript() {
    static const rc::Script script = [] {
        const std::optional<std::string_view> text = Embedded(kScriptName);
        if (!text) {
            throw rc::ParseError(std::string(kScriptName), 0, "not embedded in the program");
        }
        return rc::ParseScript(*text, kScriptName, ReadInclude);
    }();
    return script;
}

QFont qt::TemplateFont(const rc::DialogTemplate& dialog) {
    if (dialog.fontName.empty()) {
        return QGuiApplication::font();
    }
    return QFont(QString::fromStdString(dialog.fontName), dialog.fontSize);
}

QFont qt::DialogFont(int templateId) {
    const auto& dialogs = ResourceScript().dialogs;
    const auto found = dialogs.find(templateId);
    return found != dialogs.end() ? TemplateFont(found->second) : QGuiApplication::font();
}

std::string LoadResourceString(int id) {
    const auto& strings = qt::ResourceScript().strings;
    const auto found = strings.find(id);
    return found != strings.end() ? found->second : std::string();
}

Icon LoadIconResource(int id) {
    std::map<int, QIcon>& icons = Icons();
    if (const auto cached = icons.find(id); cached != icons.end()) {
        return Icon(&cached->second);
    }
    const auto& files = qt::ResourceScript().icons;
    const auto file = files.find(id);
    if (file == files.end()) {
        return {};
    }
    const std::optional<std::string_view> data = Embedded(file->second);
    if (!data) {
        return {};
    }
    // A QIcon without the image plugin is not null, yet it has no sizes and draws nothing.
    QIcon icon = DecodeIcon(*data);
    if (icon.availableSizes().isEmpty()) {
        return {};
    }
    if (icons.empty()) {
        qAddPostRoutine(ReleaseIcons);
    }
    return Icon(&icons.emplace(id, std::move(icon)).first->second);
}

Size IconMetrics() {
    return Size{32, 32};
}

}  // namespace plat
