// Resources on Qt: the program hands over the resource script and the files it names, which
// it carries as bytes; the script is parsed once, and each icon is made once and kept for
// the process: from the pixels the program carries for it where it carries them, which
// spares the start-up Qt's image plugins (finding and loading them costs more than all the
// rest of the icon), or else decoded from its file by Qt's ico plugin. The larger pictures
// of its drawing join the file's, so that a screen scaled up shows them rather than a
// stretched small picture; the window's icon is the one the program carries for windows,
// its pictures handed to the window system as they are, or the file's.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QSizeF>

#include "platform/qt/resources_qt.h"
#include "platform/resources.h"

namespace plat {

namespace {

// The script the program handed over, and what it parses into once it is first needed.
struct HandedScript {
    ResourceScript files;
    std::optional<rc::Script> parsed;
};

HandedScript& Handed() {
    static HandedScript handed;
    return handed;
}

// The script names its files relative to itself; the program carries them by their base
// names.
std::string_view Named(std::string_view name) {
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    return name;
}

std::optional<std::string_view> CarriedFile(std::string_view name) {
    const ResourceScript& files = Handed().files;
    return files.file != nullptr ? files.file(Named(name)) : std::nullopt;
}

std::optional<std::string> ReadInclude(std::string_view name) {
    if (const std::optional<std::string_view> text = CarriedFile(name)) {
        return std::string(*text);
    }
    return std::nullopt;
}

// The pictures of an icon file that one of the program's readers carries as pixels, in the
// reader's order.
std::vector<QPixmap> CarriedPictures(ResourceScript::IconPixels reader, std::string_view file) {
    std::vector<QPixmap> pictures;
    for (std::size_t i = 0; reader != nullptr; ++i) {
        const std::span<const std::uint32_t> pixels = reader(file, i);
        const auto side = static_cast<int>(std::sqrt(static_cast<double>(pixels.size())));
        if (side == 0 ||
            static_cast<std::size_t>(side) * static_cast<std::size_t>(side) != pixels.size()) {
            break;
        }
        QImage image(side, side, QImage::Format_ARGB32);
        for (int y = 0; y < side; ++y) {
            std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y * side),
                        static_cast<std::size_t>(side) * sizeof(std::uint32_t));
        }
        pictures.push_back(QPixmap::fromImage(image));
    }
    return pictures;
}

void AddCarriedPictures(QIcon& icon, ResourceScript::IconPixels reader, std::string_view file) {
    for (const QPixmap& picture : CarriedPictures(reader, file)) {
        icon.addPixmap(picture);
    }
}

// An icon of pictures that are never resampled: asked for a size, it gives the largest
// picture that fits in it, or the smallest where none fits, as a QIcon's pixmap may be
// smaller than asked. So a window system gets the program's own pictures on a screen of any
// scale, where Qt's own icon would make copies at the scaled sizes (20 pixels for 16 at
// 1.25), blurred. Drawn into a rectangle (as Qt's title bar on Wayland draws it), the
// smallest picture that covers the rectangle is scaled down into it.
class WholePictures final : public QIconEngine {
public:
    explicit WholePictures(std::vector<QPixmap> pictures) : pictures_(std::move(pictures)) {
        std::sort(pictures_.begin(), pictures_.end(),
                  [](const QPixmap& a, const QPixmap& b) { return a.width() < b.width(); });
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1;
        const QSize pixels = (QSizeF(rect.size()) * ratio).toSize();
        // Scaled into the rectangle, a picture reads best made smaller, not larger.
        QPixmap covering = pictures_.back();
        for (auto picture = pictures_.rbegin(); picture != pictures_.rend(); ++picture) {
            if (picture->width() >= pixels.width() && picture->height() >= pixels.height()) {
                covering = *picture;
            }
        }
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(rect, covering);
        painter->restore();
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return Fitting(size).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override { return Fitting(size); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal) override {
        return Fitting(size);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const QPixmap& picture : pictures_) {
            sizes.push_back(picture.size());
        }
        return sizes;
    }
    QIconEngine* clone() const override { return new WholePictures(pictures_); }
    QString key() const override { return QStringLiteral("WholePictures"); }

private:
    QPixmap Fitting(const QSize& size) const {
        QPixmap fitting = pictures_.front();
        for (const QPixmap& picture : pictures_) {
            if (picture.width() <= size.width() && picture.height() <= size.height()) {
                fitting = picture;
            }
        }
        return fitting;
    }

    std::vector<QPixmap> pictures_;  // smallest first, never empty
};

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
std::map<int, qt::IconImages>& Icons() {
    static std::map<int, qt::IconImages> icons;
    return icons;
}

void ReleaseIcons() {
    Icons().clear();
}

}  // namespace

void UseResourceScript(const ResourceScript& script) {
    HandedScript& handed = Handed();
    if (handed.files.name != script.name || handed.files.file != script.file ||
        handed.files.iconPixels != script.iconPixels ||
        handed.files.largeIconPixels != script.largeIconPixels ||
        handed.files.windowIconPixels != script.windowIconPixels) {
        handed = HandedScript{script, std::nullopt};
    }
}

const rc::Script& qt::ParsedScript() {
    HandedScript& handed = Handed();
    if (!handed.parsed) {
        const std::string name(handed.files.name);
        const std::optional<std::string_view> text = CarriedFile(name);
        if (!text) {
            throw rc::ParseError(name, 0, "the program carries no such resource script");
        }
        handed.parsed = rc::ParseScript(*text, name, ReadInclude);
    }
    return *handed.parsed;
}

QFont qt::TemplateFont(const rc::DialogTemplate& dialog) {
    if (dialog.fontName.empty()) {
        return QGuiApplication::font();
    }
    QFont font(QString::fromStdString(dialog.fontName), dialog.fontSize);
    // A DIALOGEX font's weight is Windows' 1 to 1000, which Qt's weights share; 0 is the
    // normal weight.
    if (dialog.fontWeight > 0) {
        font.setWeight(static_cast<QFont::Weight>(std::clamp(dialog.fontWeight, 1, 1000)));
    }
    if (dialog.fontItalic) {
        font.setItalic(true);
    }
    return font;
}

QFont qt::DialogFont(int templateId) {
    const auto& dialogs = ParsedScript().dialogs;
    const auto found = dialogs.find(templateId);
    return found != dialogs.end() ? TemplateFont(found->second) : QGuiApplication::font();
}

std::string LoadResourceString(int id) {
    const auto& strings = qt::ParsedScript().strings;
    const auto found = strings.find(id);
    return found != strings.end() ? found->second : std::string();
}

Icon LoadIconResource(int id) {
    std::map<int, qt::IconImages>& icons = Icons();
    if (const auto cached = icons.find(id); cached != icons.end()) {
        return Icon(&cached->second);
    }
    const auto& files = qt::ParsedScript().icons;
    const auto file = files.find(id);
    if (file == files.end()) {
        return {};
    }
    const ResourceScript& script = Handed().files;
    const std::string_view name = Named(file->second);
    qt::IconImages images;
    AddCarriedPictures(images.shown, script.iconPixels, name);
    if (images.shown.isNull()) {
        const std::optional<std::string_view> data = CarriedFile(file->second);
        if (!data) {
            return {};
        }
        images.shown = DecodeIcon(*data);
    }
    // A QIcon without the image plugin is not null, yet it has no sizes and draws nothing.
    if (images.shown.availableSizes().isEmpty()) {
        return {};
    }
    AddCarriedPictures(images.shown, script.largeIconPixels, name);
    std::vector<QPixmap> window = CarriedPictures(script.windowIconPixels, name);
    images.window = window.empty() ? images.shown : QIcon(new WholePictures(std::move(window)));
    if (icons.empty()) {
        qAddPostRoutine(ReleaseIcons);
    }
    return Icon(&icons.emplace(id, std::move(images)).first->second);
}

Size IconMetrics() {
    return Size{32, 32};
}

}  // namespace plat
