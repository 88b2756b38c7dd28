/*
 * Sorts a template's controls by window class and style bits, and turns dialog units into pixels
 * from font metrics alone, with no widget made. ImageControlSize ties the parts together: it looks
 * the template up in ParsedScript, picks the white rectangle with KindOf, scales it by the
 * BaseUnits of the template's font and takes off the frame with ImageSize. ParsedScript parses on
 * first use and may throw, so ImageControlSize may too.
 */
#include "platform/qt/template_qt.h"

#include <algorithm>
#include <string_view>

#include <QFontMetrics>
#include <QString>

#include "platform/qt/resources_qt.h"

namespace plat::qt {

namespace {

bool IsClass(const rc::Control& control, const char* name) {
    return QString::fromStdString(control.windowClass)
               .compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Windows' MulDiv: a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    const std::int64_t product = std::int64_t{a} * b;
    // Division truncates toward zero, so half takes the product's sign: 5 * 6 / 4 gives (30 + 2) /
    // 4 = 8, and -5 * 6 / 4 gives -8. This needs a positive c.
    const std::int64_t half = c / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / c);
}

}  // namespace

std::optional<ControlKind> KindOf(const rc::Control& control) {
    if (IsClass(control, "Edit")) {
        return ControlKind::Edit;
    }
    if (IsClass(control, "Button")) {
        // The type is a number in the low bits, not a set of flags, so it is masked out before the
        // comparison.
        const std::uint32_t type = control.style & kBsTypeMask;
        if (type == kBsPushButton || type == kBsDefPushButton) {
            return ControlKind::PushButton;
        }
        return std::nullopt;
    }
    if (IsClass(control, "Static")) {
        switch (control.style & kSsTypeMask) {
            case kSsLeft:
            case kSsCenter:
            case kSsRight:
                return ControlKind::Text;
            case kSsIcon:
                return ControlKind::Icon;
            case kSsWhiteRect:
                return ControlKind::WhiteRect;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

BaseUnits::BaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing 52 letters by 26 gives twice the average width, and (n + 1) / 2 rounds the half up:
    // 338 pixels give 13, then 7.
    x = (letters / 26 + 1) / 2;
    y = metrics.height();
}

QRect BaseUnits::ToPixels(int left, int top, int width, int height) const {
    return QRect(MulDiv(left, x, 4), MulDiv(top, y, 8), MulDiv(width, x, 4), MulDiv(height, y, 8));
}

QSize ImageSize(const QRect& geometry, std::uint32_t style) {
    const int frame = ((style & kWsBorder) ? 1 : 0) + ((style & kSsSunken) ? 1 : 0);
    return QSize(std::max(geometry.width() - 2 * frame, 0),
                 std::max(geometry.height() - 2 * frame, 0));
}

std::optional<QSize> ImageControlSize(int templateId, int controlId) {
    const auto& dialogs = ParsedScript().dialogs;
    const auto dialog = dialogs.find(templateId);
    if (dialog == dialogs.end()) {
        return std::nullopt;
    }
    for (const rc::Control& control : dialog->second.controls) {
        // A control that has the id but is of another kind is passed over, and the search goes on.
        if (control.id == controlId && KindOf(control) == ControlKind::WhiteRect) {
            const BaseUnits units(TemplateFont(dialog->second));
            return ImageSize(units.ToPixels(control.x, control.y, control.cx, control.cy),
                             control.style);
        }
    }
    return std::nullopt;
}

}  // namespace plat::qt
