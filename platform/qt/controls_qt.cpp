// The controls of a dialog template on Qt: each becomes the nearest Qt widget. An edit is a
// QLineEdit (a read-only one in the window's colour, as Windows shows it, and read-only to
// screen readers), a push button a QPushButton (never Qt's automatic default button), a
// text a QLabel showing its text as Windows shows it, an icon a QLabel with the 32 x 32
// image, and a white rectangle (the chart frame) a widget that shows an image, which
// drawing contexts paint on at any time.
#include <algorithm>
#include <charconv>
#include <limits>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPointF>
#include <QPushButton>
#include <QTransform>

#include "platform/qt/accessible_qt.h"
#include "platform/qt/dialog_impl_qt.h"
#include "platform/qt/drawing_qt.h"
#include "platform/qt/resources_qt.h"
#include "platform/resources.h"

namespace plat::qt {

namespace {

// What a static text shows: "&&" stands for "&", and a single "&" marks the next letter as
// the mnemonic, which Windows underlines only while the keyboard is in use.
QString WithoutPrefixes(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// An icon control names its icon by number or by a name that resource.h defines.
std::optional<int> IconId(const std::string& nameOrId) {
    int id = 0;
    const char* end = nameOrId.data() + nameOrId.size();
    if (const auto [ptr, ec] = std::from_chars(nameOrId.data(), end, id);
        ec == std::errc{} && ptr == end) {
        return id;
    }
    const auto& defines = ParsedScript().defines;
    if (const auto found = defines.find(nameOrId); found != defines.end()) {
        return static_cast<int>(found->second);
    }
    return std::nullopt;
}

// An edit field. A read-only one fills its face with the window's colour rather than with
// the base colour of the fields one types into, in whatever palette the desktop sets, and
// is reported read-only from its start, before Qt makes its accessible interface.
class EditField final : public QLineEdit {
public:
    EditField(QWidget* window, bool readOnly) : QLineEdit(window) {
        if (readOnly) {
            ReportAsReadOnly(*this);
            setReadOnly(true);
        }
    }

protected:
    void changeEvent(QEvent* event) override {
        QLineEdit::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ReadOnlyChange) {
            ShowWhetherReadOnly();
        }
    }

private:
    void ShowWhetherReadOnly() {
        QPalette shown = palette();
        const QColor face = shown.color(QPalette::Window);
        if (isReadOnly() && shown.color(QPalette::Base) != face) {
            shown.setColor(QPalette::Base, face);
            setPalette(shown);
        }
    }
};

QWidget* MakeEdit(QWidget* window, const rc::Control& control, const QString& text) {
    auto* edit = new EditField(window, (control.style & kEsReadOnly) != 0);
    // An edit field holds whatever the program puts in it, as on Windows; Qt's default
    // limit of 32767 characters would cut a longer text short.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(text);
    edit->setFrame((control.style & kWsBorder) != 0);
    return edit;
}

QWidget* MakeButton(QWidget* window, const rc::Control& control, const QString& text,
                    const std::function<void(unsigned)>& click) {
    auto* button = new QPushButton(text, window);
    button->setAutoDefault(false);
    button->setDefault((control.style & kBsTypeMask) == kBsDefPushButton);
    const unsigned id = static_cast<unsigned>(control.id);
    QObject::connect(button, &QPushButton::clicked, button, [click, id] { click(id); });
    return button;
}

QWidget* MakeText(QWidget* window, const rc::Control& control, const QString& text) {
    auto* label = new QLabel(window);
    label->setTextFormat(Qt::PlainText);
    const std::uint32_t type = control.style & kSsTypeMask;
    const Qt::Alignment across = type == kSsCenter  ? Qt::AlignHCenter
                                 : type == kSsRight ? Qt::AlignRight
                                                    : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    label->setWordWrap(true);
    label->setText(control.style & kSsNoPrefix ? text : WithoutPrefixes(text));
    return label;
}

// As on Windows, an icon control takes the icon's size.
QWidget* MakeIcon(QWidget* window, const rc::Control& control, const QRect& geometry) {
    auto* label = new QLabel(window);
    const Size size = IconMetrics();
    if (const std::optional<int> id = IconId(control.text)) {
        if (const Icon icon = LoadIconResource(*id); !icon.IsNull()) {
            label->setPixmap(ToQIcon(icon)->pixmap(QSize(size.cx, size.cy)));
        }
    }
    label->setGeometry(QRect(geometry.topLeft(), QSize(size.cx, size.cy)));
    return label;
}

constexpr qreal kMetresPerInch = 0.0254;

}  // namespace

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int DotsPerInchOf(const QWidget& widget) {
    return qRound(kScreenDotsPerInch * widget.devicePixelRatioF());
}

ImageControl::ImageControl(QWidget* parent, const QRect& geometry, std::uint32_t style)
    : QWidget(parent), border_((style & kWsBorder) != 0), sunken_((style & kSsSunken) != 0) {
    setGeometry(geometry);
    // The image covers the whole client area, so the dialog need not paint beneath it;
    // that also keeps an update of the chart from repainting the dialog.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int ImageControl::FrameLines() const {
    return (border_ ? 1 : 0) + (sunken_ ? 1 : 0);
}

int ImageControl::FrameLineWidth() const {
    return std::max(1, qRound(devicePixelRatioF()));
}

QPointF ImageControl::OriginInWindow() const {
    return QPointF(mapTo(window(), QPoint())) * devicePixelRatioF();
}

QRect ImageControl::DeviceRect(QPointF origin) const {
    const qreal ratio = devicePixelRatioF();
    const QPoint first(qRound(origin.x()), qRound(origin.y()));
    const QPoint past(qRound(origin.x() + width() * ratio), qRound(origin.y() + height() * ratio));
    return QRect(first, QSize(past.x() - first.x(), past.y() - first.y()));
}

QRect ImageControl::DeviceClient(QPointF origin) const {
    const int inset = FrameLines() * FrameLineWidth();
    const QRect client = DeviceRect(origin).adjusted(inset, inset, -inset, -inset);
    return QRect(client.topLeft(), client.size().expandedTo(QSize(0, 0)));
}

QSize ImageControl::imageSize() const {
    return DeviceClient(OriginInWindow()).size();
}

int ImageControl::dotsPerInch() const {
    return DotsPerInchOf(*this);
}

void ImageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The painter counts in the device's own pixels, so that the frame's lines and the image
    // fall on whole pixels whatever the scale: the widget's origin may lie between two of
    // them (on the window's surface, where the window's pixels round it as the image's size
    // does; or at the origin of a picture of the widget alone).
    const QTransform toDevice = painter.deviceTransform();
    const QPointF origin = toDevice.map(QPointF(0, 0));
    painter.setWorldTransform(toDevice.inverted());
    const int line = FrameLineWidth();
    QRect r = DeviceRect(origin);
    // Windows' frames: the sunken edge's shadow above and left, its highlight below and
    // right, then the black border inside it.
    if (sunken_) {
        const QColor dark = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        painter.fillRect(QRect(r.left(), r.top(), r.width(), line), dark);
        painter.fillRect(QRect(r.left(), r.top(), line, r.height()), dark);
        painter.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), light);
        painter.fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), light);
        r.adjust(line, line, -line, -line);
    }
    if (border_) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), line), Qt::black);
        painter.fillRect(QRect(r.left(), r.top(), line, r.height()), Qt::black);
        painter.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), Qt::black);
        painter.fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), Qt::black);
    }
    const QRect client = DeviceClient(origin);
    if (image_.isNull()) {
        painter.fillRect(client, Qt::white);
    } else {
        painter.drawImage(client.topLeft(), image_);
    }
}

QImage& ImageControl::image() {
    const QSize size = imageSize();
    if (image_.isNull() || image_.size() != size) {
        image_ = ClientAreaImage(size.width(), size.height());
        // At scale one the image keeps Qt's own resolution, which is the screen's.
        if (const int dpi = dotsPerInch(); dpi != kScreenDotsPerInch) {
            const int perMetre = qRound(dpi / kMetresPerInch);
            image_.setDotsPerMeterX(perMetre);
            image_.setDotsPerMeterY(perMetre);
        }
    }
    return image_;
}

ImageControl* ControlSlot::Image() const {
    return kind == ControlKind::WhiteRect ? static_cast<ImageControl*>(widget) : nullptr;
}

std::optional<ControlSlot> MakeControl(QWidget* window, const rc::Control& control,
                                       const BaseUnits& units,
                                       const std::function<void(unsigned)>& click) {
    const std::optional<ControlKind> kind = KindOf(control);
    if (!kind) {
        return std::nullopt;
    }
    const QRect geometry = units.ToPixels(control.x, control.y, control.cx, control.cy);
    const QString text = FromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (*kind) {
        case ControlKind::Edit:
            widget = MakeEdit(window, control, text);
            break;
        case ControlKind::PushButton:
            widget = MakeButton(window, control, text, click);
            break;
        case ControlKind::Text:
            widget = MakeText(window, control, text);
            break;
        case ControlKind::Icon:
            widget = MakeIcon(window, control, geometry);
            break;
        case ControlKind::WhiteRect:
            widget = new ImageControl(window, geometry, control.style);
            break;
    }
    if (*kind == ControlKind::Edit || *kind == ControlKind::PushButton) {
        widget->setFocusPolicy(control.style & kWsTabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (*kind != ControlKind::Icon) {
        widget->setGeometry(geometry);
    }
    if ((control.style & kWsVisible) == 0) {
        widget->hide();
    }
    widget->setEnabled((control.style & kWsDisabled) == 0);
    const bool isDefault =
        *kind == ControlKind::PushButton && (control.style & kBsTypeMask) == kBsDefPushButton;
    return ControlSlot{control.id, *kind, widget, text, (control.style & kSsNoPrefix) != 0,
                       isDefault};
}

void LabelFields(const std::vector<ControlSlot>& controls) {
    for (const ControlSlot& text : controls) {
        auto* label = qobject_cast<QLabel*>(text.widget);
        // A label whose text shows an ampersand would take the letter after it as a
        // shortcut to its field.
        if (text.kind != ControlKind::Text || label == nullptr || label->text().contains(u'&')) {
            continue;
        }
        const QRect over = text.widget->geometry();
        QWidget* field = nullptr;
        for (const ControlSlot& edit : controls) {
            const QRect under = edit.widget->geometry();
            if (edit.kind == ControlKind::Edit && under.top() > over.bottom() &&
                under.left() <= over.left() && over.left() <= under.right() &&
                (field == nullptr || under.top() < field->geometry().top())) {
                field = edit.widget;
            }
        }
        if (field != nullptr) {
            label->setBuddy(field);
        }
    }
}

std::string ControlText(const ControlSlot& slot) {
    switch (slot.kind) {
        case ControlKind::Edit:
            return static_cast<QLineEdit*>(slot.widget)->text().toStdString();
        case ControlKind::PushButton:
            return static_cast<QPushButton*>(slot.widget)->text().toStdString();
        case ControlKind::Text:
        case ControlKind::Icon:
        case ControlKind::WhiteRect:
            return slot.text.toStdString();
    }
    return {};
}

void SetControlText(ControlSlot& slot, std::string_view utf8) {
    slot.text = FromUtf8(utf8);
    switch (slot.kind) {
        case ControlKind::Edit:
            static_cast<QLineEdit*>(slot.widget)->setText(slot.text);
            break;
        case ControlKind::PushButton:
            static_cast<QPushButton*>(slot.widget)->setText(slot.text);
            break;
        case ControlKind::Text:
            static_cast<QLabel*>(slot.widget)
                ->setText(slot.noPrefix ? slot.text : WithoutPrefixes(slot.text));
            break;
        case ControlKind::Icon:
        case ControlKind::WhiteRect:
            break;
    }
}

}  // namespace plat::qt
