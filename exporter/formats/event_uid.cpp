// Qt Core computes the SHA-1 and lays out the UUID's bits: the one file of the formats that
// needs more than the standard library.
#include "exporter/formats/event_uid.h"

#include <QByteArray>
#include <QUuid>

namespace kalvinty::exporter {

std::string NameBasedUuid(std::string_view text) {
    // Kalvinty's namespace: a random UUID, chosen once and never to change, since every
    // identifier an export has given depends on it.
    static const QUuid kNamespace(QStringLiteral("74d794f0-fb74-4fbc-b35c-a2a860bb7ad2"));
    const QUuid uuid = QUuid::createUuidV5(
        kNamespace, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    return uuid.toString(QUuid::WithoutBraces).toStdString();
}

}  // namespace kalvinty::exporter
